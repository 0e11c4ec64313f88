// The main window: its bars, the web command, the program messages and the
// filter-window lookup.
#include "app/MainFrame.h"
#include "Dao.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "app/TarvoApp.h"
#include "data/LinesInfo.h"
#include "filter/TarvoDoc.h"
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
#include <QAccessible>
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
// Tests the main window with real MDI children, documents and templates, but with plain views that
// count updates. The fixture loads and shows the frame, then opens two kinds of window on request:
// filter documents over small temporary databases, and documents of another class that stand for
// report windows, which the frame must pass over. Commands, posted messages and close requests act
// on the frame, and the tests read its menus, panes and window list afterwards. Deferred deletions
// are flushed by hand, because the tests do not return to an event loop between steps.
class FakeFilterDoc : public CDocument {
public:
    int updates = 0;
};

// A filter document made without the creation dialog: the test sets its
// group and title.
class PlainFilterDoc : public CTarvoDoc {
public:
    using CTarvoDoc::CTarvoDoc;
    bool OnNewDocument() override { return true; }
};

// Filter documents over a lines database of the standard elements and a
// filters database with the groups a test adds.
struct FilterDatabases {
    explicit FilterDatabases(CTarvoApp& app) : m_app(app)
    {
        m_folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), {}, QString())->AddStandardElements();
        m_filters = m_folder.MakeFiltersDb();
        m_lines = std::make_unique<CDaoDatabase>(nullptr);
        m_lines->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)), false, true);
        m_filtersDao = std::make_unique<CDaoDatabase>(nullptr);
        m_filtersDao->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)));
        // The application gets bare pointers; this object keeps ownership and takes them back in
        // its destructor.
        app.m_pLinesDB = m_lines.get();
        app.m_pFiltersDB = m_filtersDao.get();
        app.m_strUser = QStringLiteral("Admin");
        LoadElementTable(*m_lines, app.m_aElements);
    }
    ~FilterDatabases()
    {
        // Runs before the members are destroyed, so the application is not left pointing at
        // databases that are gone.
        m_app.m_pLinesDB = nullptr;
        m_app.m_pFiltersDB = nullptr;
    }
    CTarvoApp& m_app;
    // Declared ahead of the databases and so destroyed after them: the files go once these objects
    // no longer hold them.
    fixture::TestFolder m_folder;
    std::unique_ptr<fixture::FiltersDb> m_filters;
    std::unique_ptr<CDaoDatabase> m_lines;
    std::unique_ptr<CDaoDatabase> m_filtersDao;
};

// A view that raises a counter owned by someone else. The main frame as hint marks the update sent
// when groups change, and updates with another hint are not counted.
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

class MainFrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an earlier run stored, such as the window placement written on closing.
        QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear();
        ASSERT_TRUE(frame.LoadFrame(128));
        app.m_pMainWnd = &frame;
        frame.resize(800, 600);
        frame.show();
    }
    void TearDown() override
    {
        // Documents close while the application and databases are still there. The templates go
        // next, then the windows waiting for deletion, and the databases after them, since filter
        // documents work on them.
        CDocManager::Instance().CloseAllDocuments();
        CDocManager::Instance().RemoveAllTemplates();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dbs.reset();
        // The frame is a member declared after app and is destroyed first, so app must not keep
        // its address.
        app.m_pMainWnd = nullptr;
    }

    // A filter document of the group in a plain child window; a group ID
    // without a row stands for a deleted group.
    CTarvoDoc* OpenFilter(const QString& name, int groupId, const QString& groupName, int* updates,
                          bool modified = false)
    {
        // Made on the first filter, so tests without filters need no database.
        if (!dbs)
            dbs = std::make_unique<FilterDatabases>(app);
        if (!filterTmpl)
            filterTmpl = CDocManager::Instance().AddDocTemplate(std::make_unique<CDocTemplate>(
                129, [this]() -> std::unique_ptr<CDocument> { return std::make_unique<PlainFilterDoc>(app); },
                [this](CDocument* doc) {
                    auto* w = new CMDIChildWnd(doc);
                    auto* view = new CountingView(nextUpdates);
                    view->SetDocument(doc);
                    w->setWidget(view);
                    return w;
                }));
        // Has to be set before OpenDocumentFile(), which calls the window factory and hands this
        // pointer to the new view.
        nextUpdates = updates;
        auto* doc = static_cast<CTarvoDoc*>(filterTmpl->OpenDocumentFile(QString()));
        doc->SetGroupID(groupId);
        QString filterName = name;
        doc->SetFilterTitle(filterName, groupName);
        // Comes last, so that the flag holds the wanted value whatever the calls above did to it.
        doc->SetModifiedFlag(modified);
        return doc;
    }

    // Opens a window whose document is not a CTarvoDoc. Its title may equal that of a filter
    // window, which is how a test shows that the frame goes by the kind of document and not by
    // title alone.
    FakeFilterDoc* Open(const QString& title, bool modified = false)
    {
        if (!tmpl)
            tmpl = CDocManager::Instance().AddDocTemplate(std::make_unique<CDocTemplate>(
                129, []() -> std::unique_ptr<CDocument> { return std::make_unique<FakeFilterDoc>(); },
                [](CDocument* doc) {
                    auto* w = new CMDIChildWnd(doc);
                    auto* fake = static_cast<FakeFilterDoc*>(doc);
                    auto* view = new CountingView(&fake->updates);
                    view->SetDocument(doc);
                    w->setWidget(view);
                    return w;
                }));
        auto* doc = static_cast<FakeFilterDoc*>(tmpl->OpenDocumentFile(QString()));
        doc->SetTitle(title);
        doc->SetModifiedFlag(modified);
        return doc;
    }

    ScopedSettings settings;
    CTarvoApp app{QStringLiteral("/nonexistent")};
    CMainFrame frame;
    CDocTemplate* tmpl = nullptr;
    CDocTemplate* filterTmpl = nullptr;
    int* nextUpdates = nullptr;
    std::unique_ptr<FilterDatabases> dbs;
};
} // namespace

TEST_F(MainFrameFixture, ToolbarButtonsInOrder)
{
    std::vector<unsigned> ids;
    for (QAction* a : frame.ToolBar()->actions())
        ids.push_back(a->isSeparator() ? 0u : a->objectName().toUInt());
    EXPECT_EQ(ids,
              (std::vector<unsigned>{57600, 57601, 57603, 0, 32771, 32900, 0, 32828, 32859, 32816, 32786, 0, 57669}));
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
    const int wide = frame.Pane(1)->width();
    app.SetUserPane(QStringLiteral("Al"));
    // The pane's width follows its text, so a short name makes it narrower than the long notice
    // did.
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
    // Setting m_bInSystem does not touch the menu, so the exchange of log-on for log-off is made
    // here.
    frame.ReplaceMenuCommand(0, ID_LOG_ON, ID_LOG_OFF, LoadResString(IDS_EXIT_SYSTEM));
    QMenu* file = frame.SubMenu(0);
    ASSERT_NE(file, nullptr);
    // popup() returns at once, unlike exec(), so the test can go on to send keys once the menu is
    // shown.
    file->popup(frame.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QAction* save = frame.CommandAction(ID_FILE_SAVE);
    QAction* exitSystem = frame.CommandAction(ID_LOG_OFF);
    QAction* printer = frame.CommandAction(ID_FILE_PRINT_SETUP);
    ASSERT_TRUE(save && exitSystem && printer);
    EXPECT_EQ(save->text(), QStringLiteral("&Save a Filter")) << "the captions stay";
    EXPECT_EQ(exitSystem->text(), QStringLiteral("Exit the &System (Log Off)"));
    EXPECT_EQ(printer->text(), QStringLiteral("Printer &Settings"));
    EXPECT_EQ(CMenuMnemonics::ItemsWithLetter(*file, QLatin1Char('s')), 3);
    QSignalSpy triggered(file, &QMenu::triggered);

    // Without a filter window "Save a Filter" is disabled and passed over.
    ASSERT_FALSE(save->isEnabled());
    ASSERT_TRUE(exitSystem->isEnabled());
    ASSERT_TRUE(printer->isEnabled());
    std::vector<QAction*> seen;
    // Four presses over two enabled items show that the search wraps: from Printer Settings it
    // goes back to Exit the System.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(file, Qt::Key_S);
        seen.push_back(file->activeAction());
    }
    EXPECT_EQ(seen, (std::vector<QAction*>{exitSystem, printer, exitSystem, printer}));

    // With all three enabled each is reached in menu order.
    save->setEnabled(true);
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(file, Qt::Key_S);
        seen.push_back(file->activeAction());
    }
    EXPECT_EQ(seen, (std::vector<QAction*>{save, exitSystem, printer}));
    // A letter shared by several items moves the highlight and starts nothing.
    EXPECT_EQ(triggered.count(), 0);
    file->hide();
    app.m_bInSystem = false;
}

TEST_F(MainFrameFixture, WebCommandFollowsTheShortcutFileInTheCurrentDirectory)
{
    QTemporaryDir dir;
    // The current directory belongs to the whole process, so it is put back at the end, before the
    // temporary folder is removed.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_FALSE(IsCommandEnabled(32845));
    {
        // The inner block closes the file, which writes its contents out before the command reads
        // it.
        QFile f(QStringLiteral("TarvolinSite.url"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[InternetShortcut]\nURL=https://tarvolin.example/\n");
    }
    EXPECT_TRUE(IsCommandEnabled(32845));
    QUrl opened;
    // Takes the place of the system's browser; the address is kept and true reports success.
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
    int keepUpdates = 0, goneUpdates = 0, reportUpdates = 0;
    // Group 1 has no row yet, since this call makes the databases. AddGroup() below then creates
    // it as Ores, while the window still says Metals, so the document sees a renamed group.
    CTarvoDoc* keep = OpenFilter(QStringLiteral("Keep"), 1, QStringLiteral("Metals"), &keepUpdates, true);
    const int metals =
        dbs->m_filters->AddGroup(QStringLiteral("Ores"), 0, QStringLiteral("Admin"), fixture::StateText({25, 28}));
    ASSERT_EQ(metals, 1);
    // A report window: passed over.
    FakeFilterDoc* report = Open(QStringLiteral("Keep [Metals - Inclusive]  REPORT"));
    // Group 7 has no row, so both filters belong to a deleted group. They are marked modified to
    // show that closing them asks no question.
    CTarvoDoc* gone1 = OpenFilter(QStringLiteral("Gone 1"), 7, QStringLiteral("Old"), &goneUpdates, true);
    CTarvoDoc* gone2 = OpenFilter(QStringLiteral("Gone 2"), 7, QStringLiteral("Old"), &goneUpdates, true);
    // QPointer turns null when its object is deleted, so the documents can be checked without
    // touching freed memory.
    QPointer<CDocument> k(keep), g1(gone1), g2(gone2), r(report);
    // The active window is one of those that close.
    ASSERT_EQ(frame.MdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("Gone 2 [Old - Inclusive]"));

    PostProgramMessage(&frame, UM_GROUPSCHANGED);
    EXPECT_TRUE(k); // posted: nothing yet
    EXPECT_EQ(keep->GetTitle(), QStringLiteral("Keep [Metals - Inclusive]"));
    QCoreApplication::sendPostedEvents(&frame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(g1);
    EXPECT_FALSE(g2);
    ASSERT_TRUE(k);
    ASSERT_TRUE(r);
    // Synchronised once: the renamed group's name and its members (Fe, Cu).
    EXPECT_EQ(keep->GetTitle(), QStringLiteral("Keep [Ores - Inclusive]"));
    // The state text marks slots 25 and 28, and the list is in symbol order: Cu before Fe.
    ASSERT_EQ(keep->FilterElements().GetSize(), 2);
    EXPECT_EQ(keep->GetElementSymbol(0), QStringLiteral("Cu"));
    EXPECT_EQ(keep->GetElementSymbol(1), QStringLiteral("Fe"));
    // One update for the filter that stays and none for those that close, so nothing is
    // synchronised and then thrown away.
    EXPECT_EQ(keepUpdates, 1);
    EXPECT_EQ(goneUpdates, 0);
    EXPECT_EQ(report->updates + reportUpdates, 0);
    EXPECT_TRUE(keep->IsModified());
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 2);
}

TEST_F(MainFrameFixture, ChangesElsewhereCloseOnlyUnchangedFiltersOfGoneGroups)
{
    MessageBoxRecorder boxes;
    int keepUpdates = 0, goneUpdates = 0;
    CTarvoDoc* keep = OpenFilter(QStringLiteral("Keep"), 1, QStringLiteral("Metals"), &keepUpdates);
    ASSERT_EQ(
        dbs->m_filters->AddGroup(QStringLiteral("Ores"), 0, QStringLiteral("Admin"), fixture::StateText({25, 28})), 1);
    CTarvoDoc* unchanged = OpenFilter(QStringLiteral("Unchanged"), 7, QStringLiteral("Old"), &goneUpdates);
    CTarvoDoc* edited = OpenFilter(QStringLiteral("Edited"), 7, QStringLiteral("Old"), &goneUpdates, true);
    QPointer<CDocument> k(keep), u(unchanged), e(edited);

    frame.FollowChangesElsewhere();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_TRUE(k);
    EXPECT_EQ(keep->GetTitle(), QStringLiteral("Keep [Ores - Inclusive]"));
    EXPECT_EQ(keepUpdates, 1);
    EXPECT_FALSE(u) << "nothing of it is lost";
    ASSERT_TRUE(e) << "what was typed here stays until the user decides";
    EXPECT_TRUE(edited->IsModified());
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 2);
}

TEST_F(MainFrameFixture, ActivateFilterWindowByTitle)
{
    int updates = 0;
    EXPECT_FALSE(frame.ActivateFilterWindow(QStringLiteral("Iron [Metals - Inclusive]")));
    CTarvoDoc* ironDoc = OpenFilter(QStringLiteral("Iron"), 1, QStringLiteral("Metals"), &updates);
    QMdiSubWindow* iron = frame.MdiArea()->currentSubWindow();
    OpenFilter(QStringLiteral("Copper"), 1, QStringLiteral("Metals"), &updates);
    // Report windows are passed over, whatever their title.
    Open(QStringLiteral("Iron [Metals - Inclusive]"));
    // Minimised so that the later activation has to restore the window as well as bring it to the
    // front.
    iron->showMinimized();
    // The asking document's own window does not count.
    EXPECT_FALSE(frame.ActivateFilterWindow(QStringLiteral("Iron [Metals - Inclusive]"), ironDoc));
    EXPECT_TRUE(frame.ActivateFilterWindow(QStringLiteral("Iron [Metals - Inclusive]")));
    EXPECT_EQ(frame.MdiArea()->currentSubWindow(), iron);
    EXPECT_FALSE(iron->isMinimized());
    // Titles are compared with their case.
    EXPECT_FALSE(frame.ActivateFilterWindow(QStringLiteral("iron [Metals - Inclusive]")));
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
    // Answers are given ahead: Cancel stops the close and keeps the document, so the second close
    // asks about it again.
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

TEST_F(MainFrameFixture, TheFileMenuSaysWhatEachExitDoesAndTheReportTipsAreSpelt)
{
    app.m_bInSystem = true;
    frame.ReplaceMenuCommand(0, ID_LOG_ON, ID_LOG_OFF, LoadResString(IDS_EXIT_SYSTEM));
    QAction* exitSystem = frame.CommandAction(ID_LOG_OFF);
    QAction* exitApp = frame.CommandAction(ID_APP_EXIT);
    ASSERT_TRUE(exitSystem && exitApp);
    EXPECT_EQ(exitSystem->text(), QStringLiteral("Exit the &System (Log Off)"));
    EXPECT_EQ(exitApp->text(), QStringLiteral("&Exit the Application (Close Tarvolin)"));
    EXPECT_TRUE(exitSystem->statusTip().contains(QLatin1String("Tarvolin stays open")));
    EXPECT_TRUE(exitApp->statusTip().contains(QLatin1String("close Tarvolin")));
    // The ten report commands' tip, in the menu and in the string table.
    for (unsigned id : {ID_REPORT_1, ID_REPORT_5, ID_REPORT_6, ID_REPORT_10}) {
        const CommandInfo* info = FindCommandInfo(id);
        ASSERT_NE(info, nullptr) << id;
        // The part before the newline is the status bar text and the part after it the tool tip.
        EXPECT_EQ(QString::fromUtf8(info->prompt),
                  QStringLiteral("Choose the current report for demonstration\nReport"));
    }
    EXPECT_EQ(LoadResString(ID_REPORT_1), QStringLiteral("Choose the current report for demonstration\nReport"));
    app.m_bInSystem = false;
}

TEST_F(MainFrameFixture, AScreenReaderReadsTheStatusPanesWithoutTheirPadding)
{
    app.SetPaneText(2, LoadResString(ID_INDICATOR_LINES));
    app.SetUserPane(QStringLiteral("Admin"));
    // The visible text keeps its padding; the accessible name is the one that is trimmed.
    EXPECT_EQ(frame.Pane(2)->text(), QStringLiteral("              Empty                "));
    // Reads the name a screen reader gets. With no accessible interface it gives empty text, so
    // the comparison fails instead of the test crashing.
    const auto name = [this](int pane) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(frame.Pane(pane));
        return a ? a->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(name(2), QStringLiteral("Empty"));
    EXPECT_EQ(name(1), QStringLiteral("Admin"));
    app.SetPaneText(2, QStringLiteral("7 lines found"));
    EXPECT_EQ(name(2), QStringLiteral("7 lines found"));
}
