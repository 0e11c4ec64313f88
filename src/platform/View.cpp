#include "platform/View.h"

#include "platform/Document.h"
#include "platform/FrameWnd.h"

#include <QWidget>

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::SetDocument(CDocument* doc)
{
    if (m_pDocument == doc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    if (doc)
        doc->AddView(this);
}

QWidget* CView::GetWidget()
{
    return dynamic_cast<QWidget*>(this);
}

CFrameWnd* CView::GetParentFrame()
{
    QWidget* w = GetWidget();
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    return nullptr;
}

void CView::OnUpdate(CView*, qintptr, QObject*)
{
    if (QWidget* w = GetWidget())
        w->update();
}

void CView::OnActivateView(bool, CView*, CView*) {}

bool CView::OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui)
{
    if (OnOwnCmdMsg(id, code, ui))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, ui);
}
