#pragma once

#include "identify/IdentifyStore.h"
#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

class ILinesContext;
class QLabel;
class QListWidget;
class QPushButton;

// "Saved Identifications": the user's saved identifications by name, with
// the time each was saved. "Open" (or a double click, or Enter) takes the
// chosen one; "Delete" removes it after a question.
class COpenIdentificationDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_OPEN_IDENTIFICATION;

    explicit COpenIdentificationDlg(ILinesContext& context, QWidget* parent = nullptr);

    // The chosen name, once the dialog closed with OK.
    QString m_strName;

    void OnOK() override;
    void OnDelete();
    QListWidget* List() const { return m_pList; }

protected:
    bool OnInitDialog() override;

private:
    void Fill();
    void SyncButtons();

    ILinesContext& m_context;
    std::vector<CIdentifyStore::Entry> m_entries;
    QListWidget* m_pList = nullptr;
    QLabel* m_pMessage = nullptr;
    QPushButton* m_pOpen = nullptr;
    QPushButton* m_pDelete = nullptr;
};
