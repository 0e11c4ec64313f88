#pragma once

#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

class CDaoWorkspace;
class QLineEdit;

// "New User Creation" (dialog 146): registers an account of the workgroup
// file and makes it a member of the program's group "Tarvo users"; on a
// database server, a login role of the program's users.
class CNewUserDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_NEW_USER;
    static constexpr int kMaxChars = 14;
    // The characters a name or password may not hold, as the messages show
    // them: each followed by a blank but the last.
    static const QString kForbiddenText;
    static constexpr const char* kUsersGroup = "Tarvo users";

    // workspace: the logged-on user's, which registers the account (not
    // owned); null while nobody is logged on, when OK shows message 61252.
    explicit CNewUserDlg(CDaoWorkspace* workspace, QWidget* parent = nullptr);

    void OnOK() override;
    // The group "Tarvo users" exists in the workgroup file (made when it does
    // not); false with message 61252 when the user may not manage groups.
    bool EnsureUsersGroup();
    // Registers the account and its membership; false with the message when
    // the engine refuses it.
    bool CreateUserAccount();
    // The account on the server of a server workspace, which makes it a
    // member of the program's users there; false with message 61252 when the
    // user may not create accounts, 61283 when the name is taken.
    bool CreateServerAccount();

    static bool HasForbiddenChar(const QString& text);

    QString m_strNewUser;
    QString m_strNewPassword;
    QString m_strConfirm;

private:
    CDaoWorkspace* m_pWorkspace;
    QLineEdit* m_pNewUser;
    QLineEdit* m_pNewPassword;
    QLineEdit* m_pConfirm;
};
