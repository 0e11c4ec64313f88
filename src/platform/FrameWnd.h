#pragma once

#include "platform/CmdTarget.h"

#include <QPointer>

class CDocument;
class CView;
class QWidget;

// A frame of views: knows its active view and its document and routes a
// command to the active view (and through it to the document), then to its
// own map. Mixed into the frame's widget class.
class CFrameWnd : public CCmdTarget {
public:
    CFrameWnd() = default;
    ~CFrameWnd() override = default;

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
    virtual void CloseFrameWithoutQuestion();

private:
    QPointer<QWidget> m_pActiveView;
    QPointer<CDocument> m_pDocument;
};
