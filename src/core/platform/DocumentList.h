#pragma once

#include <vector>

class CDocument;

// The open documents of one kind, in order of opening (a document template
// of the window layer is one). It owns them: those still open when it goes
// are closed. A document leaves its list when it closes.
class CDocumentList {
public:
    CDocumentList() = default;
    virtual ~CDocumentList();
    CDocumentList(const CDocumentList&) = delete;
    CDocumentList& operator=(const CDocumentList&) = delete;

    const std::vector<CDocument*>& GetDocuments() const { return m_documents; }
    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);
    // Asks every modified document in turn; false at the first Cancel.
    bool SaveAllModified();
    void CloseAllDocuments();

private:
    std::vector<CDocument*> m_documents;
};
