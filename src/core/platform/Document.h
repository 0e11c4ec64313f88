#pragma once

#include "platform/CmdTarget.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class CView;
class CDocumentList;
class IDocFrame;

// The base of the program's documents: title, path, modified flag, the list
// of views in the order they were attached, and the save question on close.
// A document routes commands to its own map (views route to their document).
class CDocument : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    CDocument();
    ~CDocument() override;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const QString& path) { m_strPathName = path; }

    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true);

    // Views in the order they were attached.
    const std::vector<CView*>& GetViews() const { return m_views; }
    CView* GetView(int index) const;
    void AddView(CView* view);
    void RemoveView(CView* view);
    // Calls OnUpdate of every view except sender.
    void UpdateAllViews(CView* sender, qintptr hint = 0, QObject* hintObject = nullptr);
    // The frames showing this document's views, each once.
    std::vector<IDocFrame*> GetFrames() const;

    // Frames made for the document that have no view of it (yet). A frame
    // unregisters itself before it goes.
    void RegisterFrame(IDocFrame* frame);
    void UnregisterFrame(IDocFrame* frame);

    // The list (the document template) the document belongs to.
    CDocumentList* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocumentList* tmpl) { m_pDocTemplate = tmpl; }

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Asks whether to save a modified document: Yes saves (DoFileSave), No
    // discards, Cancel answers false. An unmodified document answers true.
    virtual bool SaveModified();
    virtual bool DoFileSave();
    // A frame may close when it is not the document's last one, or when the
    // document agrees to be closed (SaveModified).
    virtual bool CanCloseFrame(IDocFrame* frame);
    // Closes every frame of the document without questions, leaves its
    // template and deletes the document (this object) at once.
    virtual void OnCloseDocument();
    bool IsClosing() const { return m_bClosing; }

signals:
    void titleChanged(const QString& title);
    void modifiedChanged(bool modified);

private:
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    bool m_bClosing = false;
    std::vector<CView*> m_views;
    std::vector<IDocFrame*> m_frames;
    CDocumentList* m_pDocTemplate = nullptr;
};
