/*
 * Finds a view's frame by climbing the window's parents, starting above the window itself; without
 * a window it yields null and updates do nothing.
 */
#include "platform/WndView.h"

#include "platform/FrameWnd.h"

#include <QWidget>

CFrameWnd* CWndView::GetParentFrame()
{
    for (QWidget* p = m_pWindow ? m_pWindow->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    return nullptr;
}

IDocFrame* CWndView::GetDocFrame()
{
    return GetParentFrame();
}

void CWndView::OnUpdate(CView*, qintptr, QObject*)
{
    if (m_pWindow)
        m_pWindow->update();
}
