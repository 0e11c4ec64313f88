#pragma once

#include "platform/DocumentList.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CDocument;
class CMDIChildWnd;
class QMdiArea;

// Makes documents of one kind with their windows in the MDI area (the
// framework's multi-document template, by resource number).
class CDocTemplate : public CDocumentList {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    // Builds the window with its views for a new document; null on failure.
    using FrameFactory = std::function<CMDIChildWnd*(CDocument*)>;

    // offerNew: the template appears in File New (a template without a
    // new-document name does not).
    CDocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame, bool offerNew = true);
    ~CDocTemplate() override;
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    unsigned GetResourceId() const { return m_nResourceId; }
    // The name of the document type: a new document is titled with it and
    // its number ("Tarvolin1", "Tarvolin2", ...) before it is initialised.
    // Without a name new documents start untitled.
    void SetDocName(const QString& name) { m_strDocName = name; }
    const QString& GetDocName() const { return m_strDocName; }
    bool IsOfferedForNew() const { return m_bOfferNew; }

    // Empty path: a new document (OnNewDocument), else OnOpenDocument(path).
    // The window is made, the document initialised, the views get their
    // initial update and the window is shown and activated when visible.
    // Returns null, with nothing left behind, when any step fails.
    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);

    // The MDI area new windows go into (the main frame's).
    static void SetMdiArea(QMdiArea* area);
    static QMdiArea* MdiArea();

private:
    unsigned m_nResourceId;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    bool m_bOfferNew;
    QString m_strDocName;
    // New documents made so far; one that failed to initialise counts not.
    int m_nUntitledCount = 0;
};
