#pragma once

#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

class QLineEdit;

// "Log on to Tarvolin" (dialog 141): user name (the last user's, "Admin" at
// first) and password; OK creates the user's workspace and closes only when
// that succeeds.
class CLogOnDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_LOGON;
    static constexpr int kMaxChars = 14;

    explicit CLogOnDlg(QWidget* parent = nullptr);

    void OnOK() override;

    QString m_strUserName;
    QString m_strPassword;

protected:
    bool OnInitDialog() override;

private:
    QLineEdit* m_pUserName;
    QLineEdit* m_pPassword;
};
