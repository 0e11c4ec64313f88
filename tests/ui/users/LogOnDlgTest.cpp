// The log-on dialog's fields.
#include "users/LogOnDlg.h"
#include "MessageBoxRecorder.h"
#include "platform/Settings.h"

#include "ScopedSettings.h"
#include <QApplication>
#include <QLineEdit>

#include <QSettings>
#include <gtest/gtest.h>

// The settings are cleared on both sides of the test, so no remembered user name fills the first
// field and nothing is left for later tests.
class LogOnDlgFields : public ::testing::Test {
protected:
    ScopedSettings settings;
    void SetUp() override { QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear(); }
    void TearDown() override { QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear(); }
};

TEST_F(LogOnDlgFields, FirstStartOffersAdminWithEmptyPassword)
{
    CLogOnDlg dlg(nullptr);
    dlg.show();
    // Showing the dialog posts events; they are handled here so that the fields are read in their
    // settled state.
    QApplication::processEvents();
    auto* user = dlg.Control<QLineEdit>(1005);
    auto* password = dlg.Control<QLineEdit>(1006);
    ASSERT_NE(user, nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(user->text(), QStringLiteral("Admin"));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(user->maxLength(), 14);
    EXPECT_EQ(password->maxLength(), 14);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Log on to Tarvolin"));
    // The password is first in the tab order and has the focus.
    EXPECT_EQ(dlg.focusWidget(), password);
    // Checks the direct neighbour in the focus chain, so one Tab from the password reaches the
    // user name.
    EXPECT_EQ(password->nextInFocusChain(), user);
}
