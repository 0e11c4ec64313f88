// The log-on dialog's fields.
#include "users/LogOnDlg.h"
#include "MessageBoxRecorder.h"
#include "data/LogOnPlace.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"

#include "ScopedSettings.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>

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

namespace {
// The controls of the place: the two choices and the server's fields.
struct PlaceControls {
    explicit PlaceControls(CLogOnDlg& dlg)
        : thisComputer(dlg.Control<QRadioButton>(1260)), server(dlg.Control<QRadioButton>(1261)),
          host(dlg.Control<QLineEdit>(1262)), port(dlg.Control<QLineEdit>(1263)),
          database(dlg.Control<QLineEdit>(1264)), ok(dlg.GetDlgItem(1))
    {
    }
    bool AllPresent() const { return thisComputer && server && host && port && database && ok; }
    bool FieldsEnabled() const { return host->isEnabled() && port->isEnabled() && database->isEnabled(); }
    bool FieldsDisabled() const { return !host->isEnabled() && !port->isEnabled() && !database->isEnabled(); }
    QRadioButton* thisComputer;
    QRadioButton* server;
    QLineEdit* host;
    QLineEdit* port;
    QLineEdit* database;
    QWidget* ok;
};
} // namespace

TEST_F(LogOnDlgFields, ThisComputerIsTheFirstChoiceAndTheServerFieldsWaitForTheOther)
{
    CLogOnDlg dlg(nullptr);
    dlg.show();
    QApplication::processEvents();
    PlaceControls c(dlg);
    ASSERT_TRUE(c.AllPresent());
    EXPECT_TRUE(c.thisComputer->isChecked());
    EXPECT_FALSE(c.server->isChecked());
    EXPECT_TRUE(c.FieldsDisabled());
    EXPECT_EQ(c.port->text(), QStringLiteral("5432"));
    EXPECT_TRUE(c.host->text().isEmpty());
    EXPECT_TRUE(c.ok->isEnabled());

    // The server chosen: its fields open, and OK waits for all three.
    c.server->click();
    EXPECT_TRUE(c.FieldsEnabled());
    EXPECT_FALSE(c.ok->isEnabled());
    c.host->setText(QStringLiteral("lab-server"));
    EXPECT_FALSE(c.ok->isEnabled());
    c.database->setText(QStringLiteral("tarvolin"));
    EXPECT_TRUE(c.ok->isEnabled());
    c.port->setText(QString());
    EXPECT_FALSE(c.ok->isEnabled());
    c.port->setText(QStringLiteral("5433"));
    EXPECT_TRUE(c.ok->isEnabled());
    // Back to this computer: OK needs no server, the fields keep their text.
    c.database->clear();
    c.thisComputer->click();
    EXPECT_TRUE(c.ok->isEnabled());
    EXPECT_TRUE(c.FieldsDisabled());
    EXPECT_EQ(c.host->text(), QStringLiteral("lab-server"));
    // The port takes digits only, at most five.
    EXPECT_NE(c.port->validator(), nullptr);
    EXPECT_EQ(c.port->maxLength(), 5);
}

TEST_F(LogOnDlgFields, TabOrderRunsFromTheAccountThroughThePlaceToTheButtons)
{
    CLogOnDlg dlg(nullptr);
    dlg.show();
    QApplication::processEvents();
    PlaceControls c(dlg);
    ASSERT_TRUE(c.AllPresent());
    auto* user = dlg.Control<QLineEdit>(1005);
    auto* password = dlg.Control<QLineEdit>(1006);
    const std::vector<QWidget*> order = {password, user,       c.thisComputer, c.server,         c.host,
                                         c.port,   c.database, c.ok,           dlg.GetDlgItem(2)};
    // The next control that takes the focus by Tab, with the server's
    // fields open and filled in.
    c.server->click();
    c.host->setText(QStringLiteral("lab"));
    c.database->setText(QStringLiteral("tarvolin"));
    const auto nextStop = [](QWidget* w) {
        for (QWidget* n = w->nextInFocusChain(); n != w; n = n->nextInFocusChain())
            if ((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisible())
                return n;
        return w;
    };
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(nextStop(order[i]), order[i + 1]) << "after " << order[i]->objectName().toStdString() << " comes "
                                                    << nextStop(order[i])->objectName().toStdString();
    // Every field has its access key.
    QStringList keys;
    for (QLabel* label : dlg.findChildren<QLabel*>())
        if (label->buddy())
            keys << label->text();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(c.thisComputer), static_cast<QAbstractButton*>(c.server)})
        keys << b->text();
    QSet<QChar> letters;
    for (const QString& k : std::as_const(keys)) {
        const int amp = k.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << k.toStdString();
        const QChar letter = k.at(amp + 1).toLower();
        EXPECT_FALSE(letters.contains(letter)) << "access key " << k.toStdString() << " twice";
        letters.insert(letter);
    }
    EXPECT_EQ(letters.size(), 7);
}

TEST_F(LogOnDlgFields, TheRememberedServerIsChosenAgainAndOkHandsItOn)
{
    LogOnPlace kept;
    kept.bServer = true;
    kept.server.host = QStringLiteral("db.lab.example.org");
    kept.server.port = 5433;
    kept.server.database = QStringLiteral("tarvolin");
    LogOnPlaces::Write(kept);

    std::vector<LogOnPlace> attempts;
    CLogOnDlg dlg([&](const QString&, const QString&, const LogOnPlace& place) {
        attempts.push_back(place);
        return false;
    });
    dlg.show();
    QApplication::processEvents();
    PlaceControls c(dlg);
    ASSERT_TRUE(c.AllPresent());
    EXPECT_TRUE(c.server->isChecked());
    EXPECT_TRUE(c.FieldsEnabled());
    EXPECT_EQ(c.host->text(), kept.server.host);
    EXPECT_EQ(c.port->text(), QStringLiteral("5433"));
    EXPECT_EQ(c.database->text(), kept.server.database);
    EXPECT_EQ(dlg.focusWidget(), dlg.Control<QLineEdit>(1006)) << "the password still has the focus";

    // Blanks at the ends and the brackets of an address go.
    c.host->setText(QStringLiteral(" [::1] "));
    c.database->setText(QStringLiteral(" tarvolin "));
    dlg.OnOK();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_TRUE(attempts[0].bServer);
    EXPECT_EQ(attempts[0].server.host, QStringLiteral("::1"));
    EXPECT_EQ(attempts[0].server.port, 5433);
    EXPECT_EQ(attempts[0].server.database, QStringLiteral("tarvolin"));
    EXPECT_TRUE(dlg.isVisible()) << "a failed attempt keeps the dialog open";

    // This computer: the attempt is told so, with the server's fields kept.
    c.thisComputer->click();
    dlg.OnOK();
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_FALSE(attempts[1].bServer);
    EXPECT_EQ(attempts[1].server.host, QStringLiteral("::1"));
}

TEST_F(LogOnDlgFields, AServerNameThatCannotBeOneIsRefusedBeforeAnyAttempt)
{
    int attempts = 0;
    CLogOnDlg dlg([&](const QString&, const QString&, const LogOnPlace&) {
        ++attempts;
        return true;
    });
    dlg.show();
    QApplication::processEvents();
    PlaceControls c(dlg);
    ASSERT_TRUE(c.AllPresent());
    c.server->click();
    c.host->setText(QStringLiteral("lab server"));
    c.database->setText(QStringLiteral("tarvolin"));
    MessageBoxRecorder boxes;
    dlg.OnOK();
    EXPECT_EQ(attempts, 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61464));
    EXPECT_EQ(dlg.focusWidget(), c.host);
    EXPECT_TRUE(dlg.isVisible());

    c.host->setText(QStringLiteral("lab-server"));
    dlg.OnOK();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}
