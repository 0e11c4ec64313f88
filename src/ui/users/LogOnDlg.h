#pragma once

#include "data/LogOnPlace.h"
#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Log on to Tarvolin" (dialog 141): user name (the last user's, "Admin" at
// first), password, and where the accounts and the filters are: "This
// computer" (the files next to the program, the default) or a database
// server (host, port, database), as the last successful log-on chose. OK
// makes the log-on attempt and closes only when it succeeds.
class CLogOnDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_LOGON;
    static constexpr int kMaxChars = 14;
    // The longest name a database server gives a host or a database.
    static constexpr int kMaxHostChars = 253;
    static constexpr int kMaxDatabaseChars = 63;

    // Creates the user's workspace for the name and password at the place;
    // false (after its own message) keeps the dialog open.
    using LogOnAttempt = std::function<bool(const QString& user, const QString& password, const LogOnPlace& place)>;

    // Without an attempt, OK keeps the dialog open.
    explicit CLogOnDlg(LogOnAttempt attempt, QWidget* parent = nullptr);

    void OnOK() override;

    QString m_strUserName;
    QString m_strPassword;
    LogOnPlace m_place;

protected:
    bool OnInitDialog() override;

private:
    // The server's fields follow the choice; OK waits for a complete address.
    void UpdateControls();
    // The place as the controls show it.
    LogOnPlace PlaceFromControls() const;

    LogOnAttempt m_attempt;
    QLineEdit* m_pUserName;
    QLineEdit* m_pPassword;
    QRadioButton* m_pThisComputer;
    QRadioButton* m_pServer;
    QLineEdit* m_pHost;
    QLineEdit* m_pPort;
    QLineEdit* m_pDatabase;
    QList<QLabel*> m_serverLabels;
};
