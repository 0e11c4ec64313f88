// Command routing along view, document, frame, main frame and application,
// the enabling rule and the action set.
#include "platform/CmdTarget.h"
#include "platform/CommandRouter.h"
#include "platform/Document.h"
#include "platform/FrameWnd.h"
#include "platform/WndView.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Each handler appends its tag here, so the contents show who ran a command and in what order. The
// global outlives the fixture, hence the clear in SetUp.
std::vector<std::string> g_trace;

// A target with a configurable map.
class Target : public CCmdTarget {
public:
    explicit Target(std::string name) : m_name(std::move(name)) {}
    void Handle(unsigned id)
    {
        OnCommand(id, [this] { g_trace.push_back(m_name); });
    }
    void HandleRange(unsigned first, unsigned last)
    {
        OnCommandRange(first, last, [this](unsigned id) { g_trace.push_back(m_name + std::to_string(id)); });
    }
    void Update(unsigned id, std::function<void(CCmdUI&)> fn) { OnUpdateCommandUI(id, std::move(fn)); }

private:
    std::string m_name;
};

class Doc : public CDocument {
public:
    void Handle(unsigned id)
    {
        OnCommand(id, [] { g_trace.push_back("doc"); });
    }
};

class ViewWidget : public QWidget, public CWndView {
public:
    // QWidget is the first base, so it is already constructed when CWndView receives the pointer
    // to it.
    explicit ViewWidget(QWidget* parent = nullptr) : QWidget(parent), CWndView(this) {}
    void Handle(unsigned id)
    {
        OnCommand(id, [] { g_trace.push_back("view"); });
    }
};

class FrameWidget : public QWidget, public CFrameWnd {
public:
    void Handle(unsigned id)
    {
        OnCommand(id, [] { g_trace.push_back("frame"); });
    }
};

// The main frame's route: the child frame, itself, the application.
class Root : public CCmdTarget {
public:
    CFrameWnd* child = nullptr;
    Target* app = nullptr;
    void Handle(unsigned id)
    {
        OnCommand(id, [] { g_trace.push_back("main"); });
    }
    // Stops at the first taker; a null child or app is skipped. The root's own step uses
    // OnOwnCmdMsg, since calling OnCmdMsg on itself would re-enter this override without end.
    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) override
    {
        if (child && child->OnCmdMsg(id, code, ui))
            return true;
        if (OnOwnCmdMsg(id, code, ui))
            return true;
        return app && app->OnCmdMsg(id, code, ui);
    }
};

class CommandRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_trace.clear();
        view = new ViewWidget(&frame);
        view->SetDocument(&doc);
        frame.SetActiveView(view, false);
        root.child = &frame;
        root.app = &app;
        SetCommandRoot(&root);
    }
    // The root dies with the fixture, so the global pointer to it is cleared first.
    void TearDown() override { SetCommandRoot(nullptr); }

    // Members are destroyed in reverse order, so doc outlives the view that frame deletes as its
    // child.
    Doc doc;
    FrameWidget frame;
    ViewWidget* view = nullptr;
    Target app{"app"};
    Root root;
};
} // namespace

// Command 1 has a handler on all five targets and the view wins; 2 is shared by document and
// frame, 3 by frame and main frame, 4 by main frame and application.
TEST_F(CommandRouting, FirstTargetOnTheRouteRunsTheCommand)
{
    // Each step removes the earlier handler by using a new command number.
    view->Handle(1);
    doc.Handle(1);
    frame.Handle(1);
    root.Handle(1);
    app.Handle(1);
    doc.Handle(2);
    frame.Handle(2);
    frame.Handle(3);
    root.Handle(3);
    root.Handle(4);
    app.Handle(4);
    app.Handle(5);
    for (unsigned id : {1u, 2u, 3u, 4u, 5u})
        EXPECT_TRUE(ExecuteCommand(id));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"view", "doc", "frame", "main", "app"}));
}

TEST_F(CommandRouting, FrameWithoutActiveViewAsksItsDocument)
{
    FrameWidget bare;
    // With no active view, bare can reach doc only through this link.
    bare.SetFrameDocument(&doc);
    root.child = &bare;
    doc.Handle(7);
    EXPECT_TRUE(ExecuteCommand(7));
    EXPECT_EQ(g_trace, std::vector<std::string>{"doc"});
}

TEST_F(CommandRouting, RangeHandlerGetsTheCommandNumber)
{
    app.HandleRange(32832, 32836);
    EXPECT_TRUE(ExecuteCommand(32834));
    // One past the end of the range, so nobody takes it.
    EXPECT_FALSE(ExecuteCommand(32837));
    EXPECT_EQ(g_trace, std::vector<std::string>{"app32834"});
}

TEST_F(CommandRouting, EnablingRule)
{
    app.Handle(10);                                       // handler only: enabled
    app.Update(11, [](CCmdUI& ui) { ui.Enable(false); }); // update handler decides
    app.Handle(11);
    app.Update(12, [](CCmdUI&) {}); // leaves it alone, no handler
    app.Update(13, [](CCmdUI&) {}); // leaves it alone, has a handler
    app.Handle(13);
    // Commands 12 and 13 have the same idle update handler, so the presence of a command handler
    // decides: 12 is off, 13 is on. For 11, Enable(false) overrules the handler, and 14 is known
    // to nobody.
    struct Case {
        unsigned id;
        bool enabled;
    } cases[] = {{10, true}, {11, false}, {12, false}, {13, true}, {14, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsCommandEnabled(c.id), c.enabled) << c.id;
}

TEST_F(CommandRouting, UpdateHandlerNearerTheViewWins)
{
    app.Handle(20);
    app.Update(20, [](CCmdUI& ui) { ui.Enable(true); });
    frame.Handle(20);
    EXPECT_TRUE(IsCommandEnabled(20));
    // A view-level update handler comes first on the route.
    class Disabling : public ViewWidget {
    public:
        Disabling()
        {
            OnUpdateCommandUI(20, [](CCmdUI& ui) { ui.Enable(false); });
        }
    };
    auto* v2 = new Disabling;
    v2->setParent(&frame);
    frame.SetActiveView(v2, false);
    // The view's update handler is met before the application's Enable(true), and the command
    // handlers on frame and application do not outweigh it.
    EXPECT_FALSE(IsCommandEnabled(20));
}

TEST_F(CommandRouting, DisabledCommandIsNotRun)
{
    app.Handle(30);
    app.Update(30, [](CCmdUI& ui) { ui.Enable(false); });
    // A handler exists, but the enabling state is checked before it could run, so the call reports
    // false.
    EXPECT_FALSE(ExecuteCommand(30));
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(CommandRouting, ActionsFollowTheUpdateHandlers)
{
    bool on = false;
    app.Handle(40);
    // The flag is captured by reference, so a change to it shows at the next refresh without
    // registering again.
    app.Update(40, [&](CCmdUI& ui) {
        ui.Enable(on);
        ui.SetCheck(on ? 1 : 0);
        ui.SetText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    });
    CCommandActions actions;
    // The prompt is split at the line break: the first part becomes the status tip, the second the
    // tool tip.
    QAction* a = actions.Add(40, QStringLiteral("Start"), QKeySequence(), QStringLiteral("Prompt\nTip"));
    EXPECT_EQ(a->objectName(), QStringLiteral("40"));
    EXPECT_EQ(a->statusTip(), QStringLiteral("Prompt"));
    EXPECT_EQ(a->toolTip(), QStringLiteral("Tip"));
    actions.Refresh();
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(a->text(), QStringLiteral("Off"));

    on = true;
    QMenu menu;
    menu.addAction(a);
    actions.TrackMenu(&menu);
    emit menu.aboutToShow();
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(a->text(), QStringLiteral("On"));

    // Triggering runs the command and refreshes the states.
    on = false;
    // The action is enabled while its update handler would now disable it, so the trigger gets
    // through QAction and is stopped by the command's own check.
    a->setEnabled(true);
    a->trigger();
    EXPECT_TRUE(g_trace.empty()); // disabled by its handler at the time of the trigger
    on = true;
    // QAction ignores trigger() while disabled, so its state must match the flag again before the
    // next trigger.
    actions.Refresh();
    a->trigger();
    EXPECT_EQ(g_trace, std::vector<std::string>{"app"});
}
