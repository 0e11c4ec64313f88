// The application's commands in both states, and the guards behind them.
#include "AppTestFolder.h"
#include "app/MainFrame.h"
#include "platform/CommandRouter.h"
#include "platform/ResourceString.h"

#include <QAction>

namespace {
// One command with its expected enabled state, before and after logging on.
struct CommandState {
    unsigned id;
    bool outside;
    bool inside;
};
// Log on and exit the system exclude each other, while About and closing the application are
// available in both states.
const CommandState kCommands[] = {
    {57664, true, true},  // About
    {32808, false, true}, // Information
    {32812, true, false}, // Log on
    {32813, false, true}, // Exit the system
    {32814, false, true}, // New user
    {57600, false, true}, // Create a filter
    {57601, false, true}, // Open a filter
    {32771, false, true}, // Groups
    {57665, true, true},  // Exit the application
};
} // namespace

class AppCommands : public AppTestFolder {
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, as the frame and the assignment below rely on its
        // application object.
        AppTestFolder::SetUp();
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->LoadFrame(128));
        app->m_pMainWnd = frame.get();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the plain pointer is cleared before the frame it refers to is
        // destroyed, and the base fixture goes last.
        app->m_pMainWnd = nullptr;
        frame.reset();
        AppTestFolder::TearDown();
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(AppCommands, EnabledStatesOutsideAndInsideTheSystem)
{
    for (const CommandState& c : kCommands) {
        // Sets the flag by hand, which needs no database. IsCommandEnabled is asked directly; the
        // menu action is checked after Refresh has carried the state over to it.
        app->m_bInSystem = false;
        EXPECT_EQ(IsCommandEnabled(c.id), c.outside) << c.id << " outside";
        frame->Commands()->Refresh();
        EXPECT_EQ(frame->CommandAction(c.id)->isEnabled(), c.outside) << c.id << " action outside";
        app->m_bInSystem = true;
        EXPECT_EQ(IsCommandEnabled(c.id), c.inside) << c.id << " inside";
        frame->Commands()->Refresh();
        EXPECT_EQ(frame->CommandAction(c.id)->isEnabled(), c.inside) << c.id << " action inside";
    }
    // No real log on stands behind the flag, so it is put back before TearDown runs.
    app->m_bInSystem = false;
}

TEST_F(AppCommands, StatesFollowARealLogOnAndLogOff)
{
    ASSERT_TRUE(LogOnAsAdmin());
    // There is no Refresh here on purpose of the check: logging on must itself bring the actions
    // up to date. After the direct call of OnLogOff the test refreshes them explicitly.
    for (const CommandState& c : kCommands)
        EXPECT_EQ(frame->CommandAction(c.id)->isEnabled(), c.inside) << c.id;
    app->OnLogOff();
    frame->Commands()->Refresh();
    for (const CommandState& c : kCommands)
        EXPECT_EQ(frame->CommandAction(c.id)->isEnabled(), c.outside) << c.id;
}

TEST_F(AppCommands, OpenFilterOutsideTheSystemRefusesWith61247)
{
    MessageBoxRecorder boxes;
    app->m_bInSystem = false;
    // Calls the handler directly, past the disabled menu entry, so the handler's own guard is what
    // gets tested.
    app->OnOpenFilter();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Please enter the database"));
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
}

TEST_F(AppCommands, AboutRunsFromTheCommandOutsideTheSystem)
{
    MessageBoxRecorder boxes;
    QString shown;
    // Stands in for the user: it notes which dialog opened and closes it as accepted. If none
    // opened, the name would stay empty and the comparison would fail.
    SetModalScript([&](QDialog& d) {
        shown = d.objectName();
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_TRUE(ExecuteCommand(57664));
    EXPECT_EQ(shown, QStringLiteral("100"));
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(AppCommands, LogOnCommandFromTheMenu)
{
    // The answers must be in place before the trigger, because the log on runs to its end within
    // that call.
    ScriptLogOn({{QStringLiteral("Admin"), QString()}});
    frame->CommandAction(32812)->trigger();
    EXPECT_TRUE(app->m_bInSystem);
    EXPECT_TRUE(frame->CommandAction(32813)->isEnabled());
    EXPECT_FALSE(frame->CommandAction(32812)->isEnabled());
}
