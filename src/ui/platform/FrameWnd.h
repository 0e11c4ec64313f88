#pragma once

#include "platform/CmdTarget.h"
#include "platform/DocFrame.h"
#include "platform/Document.h"

#include <QPointer>

class CDocument;
class CView;
class QWidget;

// A frame of views: knows its active view and its document and routes a
// command to the active view (and through it to the document), then to its
// own map. Mixed into the frame's widget class.
class CFrameWnd : public CCmdTarget, public IDocFrame {
public:
    CFrameWnd() = default;
    // Leaves the list of frames of the document it was made for.
    ~CFrameWnd() override;

    CView* GetActiveView() const;
    // Makes the view active: tells the old and the new view, focuses it.
    virtual void SetActiveView(CView* view, bool notify = true);
    // The active view's document, else the document the frame was made for.
    CDocument* GetActiveDocument() const;
    void SetFrameDocument(CDocument* doc) { m_pDocument = doc; }

    QWidget* GetFrameWidget();
    const QWidget* GetFrameWidget() const;

    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) override;

    // Closes the frame without asking its document (the document is
    // closing). The default closes the frame's widget.
    void CloseFrameWithoutQuestion() override;

private:
    QPointer<QWidget> m_pActiveView;
    QPointer<CDocument> m_pDocument;
};
