// Start-up: main window, workgroup file and log-on in their order.
#include "AppTestFolder.h"
#include "app/MainFrame.h"
#include "platform/Help.h"
#include "platform/Settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>

// Runs the program's start-up with scripted dialogs and checks what the user would see at the
// log-on and after it. Script() must be called before InitInstance(), because the log-on runs
// inside that call; the script notes dialog names, window visibility and the offered user in the
// fixture's fields, which the tests read afterwards. The last test sends help requests to a
// recording responder instead.
class Startup : public AppTestFolder {
protected:
    void SetUp() override
    {
        AppTestFolder::SetUp();
        // Start-up sets the workgroup file itself.
        CDaoEngine::Instance().Reset();
    }
    // Records which dialogs start-up runs and whether the main window was
    // visible then; logs on as Admin, or cancels.
    void Script(bool logOn)
    {
        SetModalScript([this, logOn](QDialog& d) {
            dialogs.push_back(d.objectName());
            // The main window may not exist yet when a dialog runs; that counts as not visible.
            mainVisibleAtLogOn = app->m_pMainWnd && app->m_pMainWnd->isVisible();
            auto* dlg = dynamic_cast<CLogOnDlg*>(&d);
            if (!dlg || !logOn)
                return static_cast<int>(QDialog::Rejected);
            // Read before OnOK(), so this is the name start-up filled in, not one typed here.
            offered = dlg->Control<QLineEdit>(1005)->text();
            dlg->OnOK();
            return dlg->result();
        });
    }
    std::vector<QString> dialogs;
    bool mainVisibleAtLogOn = false;
    QString offered;
};

TEST_F(Startup, FirstRunLogsOnBeforeShowingTheMainWindow)
{
    MessageBoxRecorder boxes;
    Script(true);
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(dialogs, std::vector<QString>{QStringLiteral("141")});
    EXPECT_EQ(offered, QStringLiteral("Admin"));
    EXPECT_FALSE(mainVisibleAtLogOn);
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_TRUE(app->m_bInSystem);
    EXPECT_EQ(app->MainFrame()->Pane(1)->text(), QStringLiteral(" Admin"));
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Quorvex"));
    app->ExitInstance();
    EXPECT_EQ(app->m_pFiltersDB, nullptr);
}

TEST_F(Startup, StoredPlacementShowsTheWindowBeforeTheLogOn)
{
    // Has to be stored before InitInstance(), which goes by it in showing the window ahead of the
    // log-on.
    TarvoSettings::WriteProfileString(QStringLiteral("WindowPos"), QStringLiteral("0,1,-1,-1,-8,-8,10,10,710,510"));
    Script(false);
    // A cancelled log-on is no start-up failure: InitInstance() still returns true, and
    // m_bInSystem tells the difference.
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(mainVisibleAtLogOn);
    // Cancelled: outside the system, with only the log-on among the system's commands.
    EXPECT_FALSE(app->m_bInSystem);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_EQ(app->MainFrame()->Pane(1)->text(), QStringLiteral(" Outside the system"));
    EXPECT_TRUE(app->MainFrame()->CommandAction(32812)->isEnabled());
    EXPECT_FALSE(app->MainFrame()->CommandAction(32813)->isEnabled());
}

TEST_F(Startup, HelpRequestsArePopupsInWhatsThisMode)
{
    std::vector<std::pair<unsigned, unsigned>> requests;
    SetHelpResponder([&](unsigned ctx, unsigned cmd) { requests.emplace_back(ctx, cmd); });
    app->WinHelp(0x20080, HELP_CONTEXT);
    app->m_bHelpMode = true;
    // The caller passes HELP_CONTEXT both times; the help mode turns the second request into
    // HELP_CONTEXTPOPUP.
    app->WinHelp(0x50000 + 1005, HELP_CONTEXT);
    app->m_bHelpMode = false;
    // The responder holds a reference to the local vector, so it is removed before the test ends.
    SetHelpResponder(nullptr);
    EXPECT_EQ(requests, (std::vector<std::pair<unsigned, unsigned>>{{0x20080, HELP_CONTEXT},
                                                                    {0x50000 + 1005, HELP_CONTEXTPOPUP}}));
}
