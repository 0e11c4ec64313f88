// The main window: its bars, the web command, the program messages and the
// filter-window lookup.
#include "app/MainFrame.h"
#include "MessageBoxRecorder.h"
#include "app/FilterDocument.h"
#include "app/TarvoApp.h"
#include "platform/CommandRouter.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/MdiChildWnd.h"
#include "platform/MenuMnemonics.h"
#include "platform/ProgramMessage.h"
#include "platform/ResourceString.h"
#include "platform/Shell.h"
#include "platform/WndView.h"
#include "resources/Menus.h"
#include "resources/ResourceIds.h"

#include "ScopedSettings.h"
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Stands in for a filter document and counts what the main window tells it. groupGone makes
// CurrentElement return -1, the answer on which the window closes the document when groups change.
class FakeFilterDoc : public CDocument, public IFilterDocument {
public:
    int syncs = 0;
    int updates = 0;
    int changed = 0;
    int reordered = 0;
    bool groupGone = false;
    void SyncWithGroup() override { ++syncs; }
    int CurrentElement() const override { return groupGone ? -1 : 0; }
    // The increment applies to whichever counter the condition picks: changed for a rebuild,
    // reordered otherwise.
    void OnResultChanged(bool rebuild) override { ++(rebuild ? changed : reordered); }
};

// A view that adds to a counter kept in its document, and just for updates whose hint is the main
// window, so updates sent for other reasons don't disturb the test's count.
class CountingView : public QWidget, public CWndView {
public:
    int* updates;
    explicit CountingView(int* counter) : CWndView(this), updates(counter) {}
    void OnInitialUpdate() override {}
    void OnUpdate(CView*, qintptr, QObject* hint) override
    {
        if (qobject_cast<CMainFrame*>(hint))
            ++*updates;
    }
};

// A real program object and main window, with the fake documents opened through a real template.
// Open makes the template on first use; closing and deleting everything in TearDown leaves the
// shared document manager empty for the next test.
class MainFrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear();
        ASSERT_TRUE(frame.LoadFrame(128));
        app.m_pMainWnd = &frame;
        frame.resize(800, 600);
        frame.show();
    }
    void TearDown() override
    {
        CDocManager::Instance().CloseAllDocuments();
        CDocManager::Instance().RemoveAllTemplates();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.m_pMainWnd = nullptr;
    }

    FakeFilterDoc* Open(const QString& title, bool modified = false)
    {
        if (!tmpl)
            tmpl = CDocManager::Instance().AddDocTemplate(std::make_unique<CDocTemplate>(
                129, []() -> std::unique_ptr<CDocument> { return std::make_unique<FakeFilterDoc>(); },
                [](CDocument* doc) {
                    // The view counts into the document it shows, hence the cast; this template
                    // makes no other document type.
                    auto* w = new CMDIChildWnd(doc);
                    auto* fake = static_cast<FakeFilterDoc*>(doc);
                    auto* view = new CountingView(&fake->updates);
                    view->SetDocument(doc);
                    w->setWidget(view);
                    return w;
                }));
        auto* doc = static_cast<FakeFilterDoc*>(tmpl->OpenDocumentFile(QString()));
        doc->SetTitle(title);
        // Set last, so that the flag ends as the caller asked whatever opening and titling did to
        // it.
        doc->SetModifiedFlag(modified);
        return doc;
    }

    // Members are destroyed in reverse order, so the frame goes before the program and the
    // settings scope ends last.
    ScopedSettings settings;
    CTarvoApp app{QStringLiteral("/nonexistent")};
    CMainFrame frame;
    CDocTemplate* tmpl = nullptr;
};
} // namespace

TEST_F(MainFrameFixture, ToolbarButtonsInOrder)
{
    std::vector<unsigned> ids;
    // Each button's object name is its command number in decimal; a separator is recorded as 0, so
    // the groups are checked along with the order.
    for (QAction* a : frame.ToolBar()->actions())
        ids.push_back(a->isSeparator() ? 0u : a->objectName().toUInt());
    EXPECT_EQ(ids, (std::vector<unsigned>{57600, 57601, 57603, 0, 32771, 0, 32828, 32859, 32816, 32786, 0, 57669}));
    EXPECT_EQ(frame.ToolBar()->objectName(), QStringLiteral("128"));
    for (QAction* a : frame.ToolBar()->actions())
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
}

TEST_F(MainFrameFixture, ThreePaneStatusBar)
{
    EXPECT_EQ(frame.Pane(0)->text(), QStringLiteral("Ready"));
    EXPECT_EQ(frame.Pane(2)->text(), QStringLiteral("              Empty                "));
    app.SetUserPane(QStringLiteral("Outside the system"));
    EXPECT_EQ(frame.Pane(1)->text(), QStringLiteral(" Outside the system"));
    // The pane is sized to its text: the short name must leave it narrower than the long one did.
    const int wide = frame.Pane(1)->width();
    app.SetUserPane(QStringLiteral("Al"));
    EXPECT_LT(frame.Pane(1)->width(), wide);
    app.BeginBusy();
    EXPECT_EQ(frame.Pane(0)->text(), QStringLiteral("Processing..."));
    app.EndBusy();
    EXPECT_EQ(frame.Pane(0)->text(), QStringLiteral("Done"));
}

TEST_F(MainFrameFixture, FileMenuHoldsTheReportSubmenuAtPosition11)
{
    QMenu* file = frame.SubMenu(0);
    ASSERT_NE(file, nullptr);
    const QList<QAction*> entries = file->actions();
    // Guards the index below, which would otherwise run past the end of a shorter menu.
    ASSERT_GT(entries.size(), kReportSubmenuPosition);
    QAction* report = entries[kReportSubmenuPosition];
    ASSERT_NE(report->menu(), nullptr);
    EXPECT_EQ(report->menu(), frame.ReportMenu());
    EXPECT_EQ(report->menu()->actions().size(), 10);
    EXPECT_EQ(report->menu()->actions()[5]->objectName(), QStringLiteral("32853"));
    EXPECT_EQ(entries[6]->objectName(), QStringLiteral("32812"));
}

TEST_F(MainFrameFixture, FileMenuItemsSharingTheirLetterAreReachedInTurn)
{
    // The File menu as it is in the system: "Exit the system" in the log-on
    // place; it shares its letter with "Save a Filter" and "Printer Settings".
    app.m_bInSystem = true;
    frame.ReplaceMenuCommand(0, ID_LOG_ON, ID_LOG_OFF, LoadResString(IDS_EXIT_SYSTEM));
    QMenu* file = frame.SubMenu(0);
    ASSERT_NE(file, nullptr);
    file->popup(frame.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QAction* save = frame.CommandAction(ID_FILE_SAVE);
    QAction* exitSystem = frame.CommandAction(ID_LOG_OFF);
    QAction* printer = frame.CommandAction(ID_FILE_PRINT_SETUP);
    ASSERT_TRUE(save && exitSystem && printer);
    EXPECT_EQ(save->text(), QStringLiteral("&Save a Filter")) << "the captions stay";
    EXPECT_EQ(exitSystem->text(), QStringLiteral("Exit the &system"));
    EXPECT_EQ(printer->text(), QStringLiteral("Printer &Settings"));
    // Disabled items count too: three have the letter S although Save is disabled here, as checked
    // further down.
    EXPECT_EQ(CMenuMnemonics::ItemsWithLetter(*file, QLatin1Char('s')), 3);
    // Records triggered commands; a letter that several items share must only move the highlight,
    // so the count stays 0 to the end.
    QSignalSpy triggered(file, &QMenu::triggered);

    // Without a filter window "Save a Filter" is disabled and passed over.
    ASSERT_FALSE(save->isEnabled());
    ASSERT_TRUE(exitSystem->isEnabled());
    ASSERT_TRUE(printer->isEnabled());
    std::vector<QAction*> seen;
    // Two items are enabled, so four presses go round twice and show that the search wraps from
    // the last back to the first.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(file, Qt::Key_S);
        seen.push_back(file->activeAction());
    }
    EXPECT_EQ(seen, (std::vector<QAction*>{exitSystem, printer, exitSystem, printer}));

    // With all three enabled each is reached in menu order.
    save->setEnabled(true);
    // The highlight is still on Printer Settings from the last press, so the next one wraps round
    // to Save, the first of the three.
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(file, Qt::Key_S);
        seen.push_back(file->activeAction());
    }
    EXPECT_EQ(seen, (std::vector<QAction*>{save, exitSystem, printer}));
    EXPECT_EQ(triggered.count(), 0);
    file->hide();
    app.m_bInSystem = false;
}

TEST_F(MainFrameFixture, WebCommandFollowsTheShortcutFileInTheCurrentDirectory)
{
    QTemporaryDir dir;
    // The current directory belongs to the whole process, so it is put back at the end.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_FALSE(IsCommandEnabled(32845));
    {
        // The block closes the file, so its contents are on disk before the command reads them.
        QFile f(QStringLiteral("TarvolinSite.url"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[InternetShortcut]\nURL=https://tarvolin.example/\n");
    }
    EXPECT_TRUE(IsCommandEnabled(32845));
    QUrl opened;
    // Takes the place of opening a browser and keeps the address. It refers to a local variable,
    // so it must be removed before the test ends.
    SetShellOpenHandler([&](const QUrl& u) {
        opened = u;
        return true;
    });
    EXPECT_TRUE(ExecuteCommand(32845));
    SetShellOpenHandler(nullptr);
    EXPECT_EQ(opened, QUrl(QStringLiteral("https://tarvolin.example/")));
    QDir::setCurrent(old);
}

TEST_F(MainFrameFixture, GroupsChangedClosesFiltersOfGoneGroupsAndVisitsEachOnce)
{
    MessageBoxRecorder boxes;
    FakeFilterDoc* keep = Open(QStringLiteral("Keep"), true);
    FakeFilterDoc* gone1 = Open(QStringLiteral("Gone 1"), true);
    FakeFilterDoc* gone2 = Open(QStringLiteral("Gone 2"), true);
    gone1->groupGone = true;
    gone2->groupGone = true;
    // These become null when a document is destroyed, which lets the test see the deletion without
    // touching the plain pointers, by then dangling.
    QPointer<CDocument> k(keep), g1(gone1), g2(gone2);
    // The active window is one of those that close.
    ASSERT_EQ(frame.MdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("Gone 2"));

    PostProgramMessage(&frame, UM_GROUPSCHANGED);
    EXPECT_TRUE(k); // posted: nothing yet
    // First the posted message is delivered and the windows close, then the deferred deletions
    // run; only after both are the documents gone.
    QCoreApplication::sendPostedEvents(&frame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The closed documents were marked modified, and still no question about saving came up.
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(g1);
    EXPECT_FALSE(g2);
    ASSERT_TRUE(k);
    // One each, although windows closed while the list was being worked through.
    EXPECT_EQ(keep->syncs, 1);
    EXPECT_EQ(keep->updates, 1);
    EXPECT_TRUE(keep->IsModified());
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 1);
}

TEST_F(MainFrameFixture, ResultMessagesGoToTheActiveFilter)
{
    FakeFilterDoc* a = Open(QStringLiteral("A"));
    FakeFilterDoc* b = Open(QStringLiteral("B"));
    // Sent, not posted: the handler has run when the call returns. B was opened last and is the
    // active one.
    EXPECT_EQ(SendProgramMessage(&frame, UM_RESULTCHANGED), 0);
    SendProgramMessage(&frame, UM_RESULTREORDERED);
    EXPECT_EQ(b->changed, 1);
    EXPECT_EQ(b->reordered, 1);
    EXPECT_EQ(a->changed + a->reordered, 0);
}

TEST_F(MainFrameFixture, ActivateFilterWindowByTitle)
{
    EXPECT_FALSE(frame.ActivateFilterWindow(QStringLiteral("Iron")));
    Open(QStringLiteral("Iron"));
    QMdiSubWindow* iron = frame.MdiArea()->currentSubWindow();
    Open(QStringLiteral("Copper"));
    iron->showMinimized();
    // Activation must also restore a minimised window, not just make it current.
    EXPECT_TRUE(frame.ActivateFilterWindow(QStringLiteral("Iron")));
    EXPECT_EQ(frame.MdiArea()->currentSubWindow(), iron);
    EXPECT_FALSE(iron->isMinimized());
    // Titles are compared with case: the window is called Iron.
    EXPECT_FALSE(frame.ActivateFilterWindow(QStringLiteral("iron")));
}

TEST_F(MainFrameFixture, LinesPaneShowsEmptyWhenTheLastWindowCloses)
{
    Open(QStringLiteral("A"));
    app.SetPaneText(2, QStringLiteral("3 lines found"));
    frame.MdiArea()->currentSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.Pane(2)->text(), QStringLiteral("              Empty                "));
}

TEST_F(MainFrameFixture, CloseRequestAsksModifiedDocumentsAndCancelKeepsTheWindow)
{
    MessageBoxRecorder boxes;
    Open(QStringLiteral("A"), true);
    bool closed = false;
    QObject::connect(&frame, &CMainFrame::frameClosed, [&] { closed = true; });
    // The answer is queued first because the question comes up inside close(). Cancel stops the
    // closing; No, further down, drops the changes and lets it go on.
    boxes.Answer(IDCANCEL);
    frame.close();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(boxes.Count(), 1u);
    boxes.Answer(IDNO);
    frame.close();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(CDocManager::Instance().Documents().empty());
    // The placement was written on the close request.
    EXPECT_FALSE(QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin"))
                     .value(QStringLiteral("Settings/WindowPos"))
                     .toString()
                     .isEmpty());
}
