// Registering users: the checks of the New User dialog and the accounts it
// makes in the workgroup file.
#include "AppTestFolder.h"
#include "Dao.h"
#include "Workgroup.h"
#include "platform/ResourceString.h"
#include "users/NewUserDlg.h"

#include <QLineEdit>

namespace {
// The list as shown to the user, with a space between the symbols. The space is only a separator
// and is itself allowed in a name, as "a b" shows below.
const QString kForbidden = QStringLiteral("| = + ' \" \\ / [ ] . , : ; ? ! < >");
}

// Each test starts logged on as the administrator, so the dialogs get a workspace that has the
// right to make accounts.
class NewUser : public AppTestFolder {
protected:
    void SetUp() override
    {
        AppTestFolder::SetUp();
        ASSERT_TRUE(LogOnAsAdmin());
    }

    // Fills the dialog and presses OK; true when it closed.
    bool Submit(CNewUserDlg& dlg, const QString& name, const QString& password, const QString& confirm)
    {
        // Shown first, because a refused dialog is recognized by staying visible. The result alone
        // would not prove that the window had closed.
        dlg.show();
        dlg.Control<QLineEdit>(1106)->setText(name);
        dlg.Control<QLineEdit>(1007)->setText(password);
        dlg.Control<QLineEdit>(1008)->setText(confirm);
        dlg.OnOK();
        return dlg.result() == QDialog::Accepted && !dlg.isVisible();
    }

    // Like the two helpers below, it asks the workgroup file through an object of its own, as
    // Admin, and not through the workspace the dialog uses. The answer therefore does not depend
    // on who is logged on.
    QStringList Users()
    {
        CDaoWorkgroup wg(workgroupPath);
        return wg.UserNames(QStringLiteral("Admin"));
    }
    QStringList GroupsOf(const QString& user)
    {
        CDaoWorkgroup wg(workgroupPath);
        return wg.GroupsOfUser(QStringLiteral("Admin"), user);
    }
    QStringList Groups()
    {
        CDaoWorkgroup wg(workgroupPath);
        return wg.GroupNames(QStringLiteral("Admin"));
    }
};

TEST_F(NewUser, ForbiddenDisplayTextAndCheck)
{
    EXPECT_EQ(CNewUserDlg::kForbiddenText, kForbidden);
    // The symbol is placed last, as in "ab|", so a check that looked at the first character alone
    // would fail.
    for (QChar c : QStringLiteral("|=+'\"\\/[].,:;?!<>"))
        EXPECT_TRUE(CNewUserDlg::HasForbiddenChar(QStringLiteral("ab") + c)) << QString(c).toStdString();
    // The empty string passes too: an empty name is not stopped by this check but later, by the
    // engine.
    for (const char* ok : {"a-b", "a b", "anna_2", ""})
        EXPECT_FALSE(CNewUserDlg::HasForbiddenChar(QString::fromLatin1(ok))) << ok;
}

TEST_F(NewUser, NameWithAForbiddenCharacterIsRefusedBeforeTheEngine)
{
    MessageBoxRecorder boxes;
    CNewUserDlg dlg(app->m_pWorkspace);
    EXPECT_FALSE(Submit(dlg, QStringLiteral("a.b"), QStringLiteral("pw"), QStringLiteral("pw")));
    ASSERT_EQ(boxes.Count(), 1u);
    // The message ends in two spaces before the list, and the comparison is exact.
    EXPECT_EQ(boxes.LastText(), QStringLiteral("User's name cannot contain symbols  ") + kForbidden);
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_EQ(boxes.Calls()[0].caption, QStringLiteral("Tarvolin"));
    EXPECT_EQ(dlg.focusWidget(), dlg.Control<QLineEdit>(1106));
    EXPECT_FALSE(Users().contains(QStringLiteral("a.b")));
    // The group is made along with the first account, so its absence shows that the refusal came
    // before anything was written.
    EXPECT_FALSE(Groups().contains(QStringLiteral("Tarvo users")));
}

TEST_F(NewUser, PasswordWithAForbiddenCharacter)
{
    MessageBoxRecorder boxes;
    CNewUserDlg dlg(app->m_pWorkspace);
    // The apostrophe is the forbidden symbol. Password and confirmation are equal, so a mismatch
    // cannot be the cause of the refusal.
    EXPECT_FALSE(Submit(dlg, QStringLiteral("anna"), QStringLiteral("it's"), QStringLiteral("it's")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("User's password cannot contain symbols  ") + kForbidden);
    EXPECT_EQ(dlg.focusWidget(), dlg.Control<QLineEdit>(1007));
    EXPECT_FALSE(Users().contains(QStringLiteral("anna")));
}

TEST_F(NewUser, ConfirmationMustMatch)
{
    MessageBoxRecorder boxes;
    CNewUserDlg dlg(app->m_pWorkspace);
    // The two differ only in the case of the first letter, so the comparison must be
    // case-sensitive, unlike that of user names.
    EXPECT_FALSE(Submit(dlg, QStringLiteral("anna"), QStringLiteral("Secret1"), QStringLiteral("secret1")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Please re-enter your password"));
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
}

TEST_F(NewUser, FirstAccountCreatesTheGroupAndJoinsIt)
{
    MessageBoxRecorder boxes;
    // The group must be absent at the start, or finding it later would not prove that the dialog
    // had made it.
    ASSERT_FALSE(Groups().contains(QStringLiteral("Tarvo users")));
    CNewUserDlg dlg(app->m_pWorkspace);
    EXPECT_TRUE(Submit(dlg, QStringLiteral("a b"), QStringLiteral("pw-1"), QStringLiteral("pw-1")));
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_TRUE(Groups().contains(QStringLiteral("Tarvo users")));
    EXPECT_TRUE(Users().contains(QStringLiteral("a b")));
    EXPECT_TRUE(GroupsOf(QStringLiteral("a b")).contains(QStringLiteral("Tarvo users")));

    // The second account meets an existing group: it must join that one without making another,
    // hence the count of 1 below. Its empty password is accepted as long as the confirmation is
    // empty as well.
    CNewUserDlg second(app->m_pWorkspace);
    EXPECT_TRUE(Submit(second, QStringLiteral("a-b"), QString(), QString()));
    EXPECT_TRUE(GroupsOf(QStringLiteral("a-b")).contains(QStringLiteral("Tarvo users")));
    EXPECT_EQ(Groups().count(QStringLiteral("Tarvo users")), 1);
}

TEST_F(NewUser, ExistingNameGets61283AndChangesNothing)
{
    MessageBoxRecorder boxes;
    CNewUserDlg first(app->m_pWorkspace);
    ASSERT_TRUE(Submit(first, QStringLiteral("anna"), QStringLiteral("one"), QStringLiteral("one")));
    const QStringList before = Users();
    CNewUserDlg again(app->m_pWorkspace);
    // "Anna" clashes with "anna", as account names are compared without regard to case. The dialog
    // stays open so that another name can be entered.
    EXPECT_FALSE(Submit(again, QStringLiteral("Anna"), QStringLiteral("two"), QStringLiteral("two")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Sorry, the user with such a name already exists!"));
    EXPECT_EQ(Users(), before);
    EXPECT_TRUE(again.isVisible());
}

TEST_F(NewUser, EmptyNameGetsTheEngineDescription)
{
    MessageBoxRecorder boxes;
    CNewUserDlg dlg(app->m_pWorkspace);
    EXPECT_FALSE(Submit(dlg, QString(), QStringLiteral("pw"), QStringLiteral("pw")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_FALSE(boxes.LastText().isEmpty());
    // The engine's wording is left open; it only has to differ from the message for a name already
    // taken, so that the two causes stay apart.
    EXPECT_NE(boxes.LastText(), LoadResString(61283));
}

TEST_F(NewUser, NewUserCanLogOnAndMayNotRegisterOthers)
{
    MessageBoxRecorder boxes;
    CNewUserDlg dlg(app->m_pWorkspace);
    ASSERT_TRUE(Submit(dlg, QStringLiteral("anna"), QStringLiteral("Pa55"), QStringLiteral("Pa55")));
    // The administrator has to leave first; the new account is then tried through the ordinary
    // log-on, which shows that its password was stored as typed.
    app->OnLogOff();
    ScriptLogOn({{QStringLiteral("anna"), QStringLiteral("Pa55")}});
    app->OnLogOn();
    SetModalScript(nullptr);
    ASSERT_TRUE(app->m_bInSystem);
    EXPECT_EQ(app->m_strUser, QStringLiteral("anna"));
    EXPECT_EQ(app->PaneText(1), QStringLiteral(" anna"));

    // The workspace now belongs to anna's session, so the account is requested with her rights.
    // Name and password are valid, which leaves the missing rights as the cause of the refusal.
    CNewUserDlg other(app->m_pWorkspace);
    EXPECT_FALSE(Submit(other, QStringLiteral("bob"), QStringLiteral("x"), QStringLiteral("x")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("To create a user account you must have administrator rights"));
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_FALSE(Users().contains(QStringLiteral("bob")));
}
