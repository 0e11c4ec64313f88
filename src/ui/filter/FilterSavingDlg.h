#pragma once

#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

#include <QString>

class QLineEdit;
class QPushButton;

// "Filter Saving" (dialog 180): the name a new filter is saved under.
class CFilterSavingDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_FILTER_SAVING;
    static constexpr int kMaxNameLength = 50;

    // name: the proposed name the edit shows.
    explicit CFilterSavingDlg(const QString& name, QWidget* parent = nullptr);

    // The name typed, without blanks at its ends, once the dialog closed with OK.
    QString m_strName;

    // Refuses a name with a forbidden character (message 61263).
    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void UpdateSave();

    QLineEdit* m_pName = nullptr;
    QPushButton* m_pSave = nullptr;
};
