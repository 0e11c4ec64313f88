/*
 * Keeps one process-wide list of document templates and passes program-wide requests to them from
 * front to back. The list owns the templates: the pointer AddDocTemplate returns stays valid while
 * more are added and dies with RemoveAllTemplates.
 */
#include "platform/DocManager.h"

#include "platform/DocTemplate.h"
#include "platform/Document.h"

CDocManager& CDocManager::Instance()
{
    static CDocManager manager;
    return manager;
}

CDocTemplate* CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl)
{
    m_templates.push_back(std::move(tmpl));
    return m_templates.back().get();
}

void CDocManager::RemoveAllTemplates()
{
    m_templates.clear();
}

CDocTemplate* CDocManager::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

std::vector<CDocument*> CDocManager::Documents() const
{
    std::vector<CDocument*> docs;
    for (const auto& t : m_templates)
        docs.insert(docs.end(), t->GetDocuments().begin(), t->GetDocuments().end());
    return docs;
}

bool CDocManager::SaveAllModified()
{
    // Stopping here leaves earlier templates already asked, and nothing they saved is undone.
    for (const auto& t : m_templates)
        if (!t->SaveAllModified())
            return false;
    return true;
}

void CDocManager::CloseAllDocuments()
{
    for (const auto& t : m_templates)
        t->CloseAllDocuments();
}
