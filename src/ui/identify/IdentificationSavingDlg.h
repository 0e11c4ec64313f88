#pragma once

#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Save the Identification": the name it is kept under (at most 50
// characters). "Save" is enabled while the name is not empty; the saving
// itself is the caller's, and a name it refuses (one already taken, a
// database error) is named in the dialog, which stays open.
class CIdentificationSavingDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_IDENTIFICATION_SAVING;
    // Saves under the name; returns why it could not, or an empty text.
    using Saver = std::function<QString(const QString& name)>;

    CIdentificationSavingDlg(const QString& proposed, Saver save, QWidget* parent = nullptr);

    QString m_strName;
    void OnOK() override;

    QLineEdit* NameField() const { return m_pName; }
    QLabel* MessageLabel() const { return m_pMessage; }

private:
    Saver m_save;
    QLineEdit* m_pName = nullptr;
    QLabel* m_pMessage = nullptr;
    QPushButton* m_pSave = nullptr;
};
