/*
 * Tracks a frame's active view and sends commands to it before the frame's own handlers. View and
 * document are held in QPointers, so one that is destroyed first reads as null here instead of
 * dangling. The class is no widget itself; GetFrameWidget reaches the widget it is mixed into by a
 * cross-cast.
 */
#include "platform/FrameWnd.h"

#include "platform/CommandRouter.h"
#include "platform/Document.h"
#include "platform/View.h"

#include <QWidget>

CFrameWnd::~CFrameWnd()
{
    if (m_pDocument)
        m_pDocument->UnregisterFrame(this);
}

CView* CFrameWnd::GetActiveView() const
{
    return dynamic_cast<CView*>(m_pActiveView.data());
}

void CFrameWnd::SetActiveView(CView* view, bool notify)
{
    CView* old = GetActiveView();
    if (old == view)
        return;
    // Stored before the notifications and the focus change: the focus signal leads an MDI child
    // back to its active view, and it must find this one already set.
    m_pActiveView = view ? view->GetWidget() : nullptr;
    if (notify) {
        if (old)
            old->OnActivateView(false, view, old);
        if (view)
            view->OnActivateView(true, view, old);
    }
    if (view && view->GetWidget() && !view->GetWidget()->hasFocus())
        view->GetWidget()->setFocus(Qt::OtherFocusReason);
    RequestCommandRefresh();
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    if (CView* view = GetActiveView())
        if (CDocument* doc = view->GetDocument())
            return doc;
    return m_pDocument.data();
}

QWidget* CFrameWnd::GetFrameWidget()
{
    return dynamic_cast<QWidget*>(this);
}
const QWidget* CFrameWnd::GetFrameWidget() const
{
    return dynamic_cast<const QWidget*>(this);
}

bool CFrameWnd::OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui)
{
    // The document is asked directly only when no view is active, since a view passes the command
    // on to its document itself.
    if (CView* view = GetActiveView()) {
        if (view->OnCmdMsg(id, code, ui))
            return true;
    } else if (CDocument* doc = m_pDocument.data()) {
        if (doc->OnCmdMsg(id, code, ui))
            return true;
    }
    return OnOwnCmdMsg(id, code, ui);
}

void CFrameWnd::CloseFrameWithoutQuestion()
{
    if (QWidget* w = GetFrameWidget())
        w->close();
}
