/*
 * Ties a view to at most one document and routes commands to the view first, then to that
 * document.
 */
#include "platform/View.h"

#include "platform/Document.h"

CView::~CView()
{
    // The QPointer is null if the document was destroyed first.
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

void CView::OnUpdate(CView*, qintptr, QObject*) {}

void CView::OnActivateView(bool, CView*, CView*) {}

bool CView::OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui)
{
    if (OnOwnCmdMsg(id, code, ui))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, ui);
}
