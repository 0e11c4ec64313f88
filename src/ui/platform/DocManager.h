#pragma once

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;

// The registered document templates, in order of registration.
class CDocManager {
public:
    static CDocManager& Instance();

    CDocTemplate* AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl);
    void RemoveAllTemplates();
    const std::vector<std::unique_ptr<CDocTemplate>>& Templates() const { return m_templates; }
    CDocTemplate* GetFirstDocTemplate() const;

    std::vector<CDocument*> Documents() const;
    // Asks every modified document of every template; false at the first Cancel.
    bool SaveAllModified();
    void CloseAllDocuments();

private:
    CDocManager() = default;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};
