/*
 * Keeps the list and each document's back pointer in step, and closes whatever is still open when
 * the list is destroyed. CloseAllDocuments does not ask about changes, so SaveAllModified has to
 * come before it.
 */
#include "platform/DocumentList.h"

#include "platform/Document.h"

#include <algorithm>

CDocumentList::~CDocumentList()
{
    CloseAllDocuments();
    for (CDocument* doc : m_documents)
        doc->SetDocTemplate(nullptr);
}

void CDocumentList::AddDocument(CDocument* doc)
{
    if (!doc || std::find(m_documents.begin(), m_documents.end(), doc) != m_documents.end())
        return;
    m_documents.push_back(doc);
    doc->SetDocTemplate(this);
}

void CDocumentList::RemoveDocument(CDocument* doc)
{
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), doc), m_documents.end());
}

bool CDocumentList::SaveAllModified()
{
    const std::vector<CDocument*> docs = m_documents;
    for (CDocument* doc : docs)
        if (!doc->SaveModified())
            return false;
    return true;
}

void CDocumentList::CloseAllDocuments()
{
    // A copy, because each closing document removes itself from m_documents.
    const std::vector<CDocument*> docs = m_documents;
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
}
