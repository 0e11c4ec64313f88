#pragma once

#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

#include <functional>

class QLineEdit;

// "Log on to Tarvolin" (dialog 141): user name (the last user's, "Admin" at
// first) and password; OK makes the log-on attempt and closes only when it
// succeeds.
class CLogOnDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_LOGON;
    static constexpr int kMaxChars = 14;

    // Creates the user's workspace for the name and password; false (after
    // its own message) keeps the dialog open.
    using LogOnAttempt = std::function<bool(const QString& user, const QString& password)>;

    // Without an attempt, OK keeps the dialog open.
    explicit CLogOnDlg(LogOnAttempt attempt, QWidget* parent = nullptr);

    void OnOK() override;

    QString m_strUserName;
    QString m_strPassword;

protected:
    bool OnInitDialog() override;

private:
    LogOnAttempt m_attempt;
    QLineEdit* m_pUserName;
    QLineEdit* m_pPassword;
};
