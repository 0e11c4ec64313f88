// The log-on sequence: the dialog, the workspace, the databases, the state
// of the program afterwards and the log-off.
#include "AppTestFolder.h"
#include "Dao.h"
#include "app/MainFrame.h"
#include "data/LogOnPlace.h"
#include "data/NetworkShare.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/MdiChildWnd.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>

namespace {
// Searches the first submenu by the action's object name, the decimal command number. A missing
// entry gives a null string, so the tests can ask isNull() to tell whether an entry is in the menu
// at all.
QString FileMenuText(CMainFrame* frame, unsigned id)
{
    for (QAction* a : frame->SubMenu(0)->actions())
        if (a->objectName() == QString::number(id))
            return a->text();
    return QString();
}
} // namespace

// Adds a loaded main frame to the application folder, so that status panes and the File menu can
// be checked along with the program's state.
class LogOn : public AppTestFolder {
protected:
    void SetUp() override
    {
        // The base class has to run first: the lines below already use app.
        AppTestFolder::SetUp();
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->LoadFrame(128));
        app->m_pMainWnd = frame.get();
    }
    void TearDown() override
    {
        // Documents go before the templates that opened them, and both before the frame that holds
        // their windows. The application's pointer is cleared before the frame is destroyed, so it
        // does not point to a dead window in between.
        CDocManager::Instance().CloseAllDocuments();
        CDocManager::Instance().RemoveAllTemplates();
        if (app)
            app->m_pMainWnd = nullptr;
        frame.reset();
        AppTestFolder::TearDown();
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(LogOn, AdminEntersTheSystem)
{
    MessageBoxRecorder boxes;
    EXPECT_TRUE(LogOnAsAdmin());
    // The text of an unexpected box is streamed out, so a failure says what the program complained
    // about.
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_EQ(app->m_strUser, QStringLiteral("Admin"));
    EXPECT_EQ(app->PaneText(1), QStringLiteral(" Admin"));
    EXPECT_EQ(frame->Pane(1)->text(), QStringLiteral(" Admin"));
    EXPECT_EQ(app->PaneText(0), QStringLiteral("Done"));
    EXPECT_EQ(TarvoSettings::GetProfileString(QStringLiteral("LastUser")), QStringLiteral("Admin"));
    ASSERT_NE(app->m_pLinesDB, nullptr);
    EXPECT_TRUE(app->m_pLinesDB->IsOpen());
    EXPECT_TRUE(app->m_pFiltersDB->IsOpen());
    // The element table and the ranges are loaded.
    EXPECT_EQ(app->m_aElements[25].symbol, QStringLiteral("Fe"));
    // Both limits are whole numbers that a float holds exactly, so plain equality is enough here.
    EXPECT_EQ(app->m_limits.waveMinWaves, 3020.0f);
    EXPECT_EQ(app->m_limits.waveMaxWaves, 3720.0f);
    // The File menu offers leaving the system in the log-on entry's place.
    EXPECT_EQ(FileMenuText(frame.get(), 32813), QStringLiteral("Exit the &System (Log Off)"));
    // The two entries replace each other: when 32813 is present, 32812 must be gone, and the other
    // way round after a log-off.
    EXPECT_TRUE(FileMenuText(frame.get(), 32812).isNull());
}

TEST_F(LogOn, WrongPasswordKeepsTheDialogOpenWith61282)
{
    MessageBoxRecorder boxes;
    // Each pair is one attempt in the dialog: a known user with a wrong password, then an unknown
    // user. Both must give the same message, so the text does not tell which half was wrong.
    ScriptLogOn({{QStringLiteral("Admin"), QStringLiteral("wrong")}, {QStringLiteral("Nobody"), QString()}});
    app->OnLogOn();
    EXPECT_EQ(failedAttempts, 2);
    ASSERT_EQ(boxes.Count(), 2u);
    for (const MessageBoxCall& call : boxes.Calls()) {
        EXPECT_EQ(call.text, QStringLiteral("The user name or password are invalid!"));
        EXPECT_EQ(call.type, static_cast<unsigned>(MB_ICONEXCLAMATION));
    }
    EXPECT_FALSE(app->m_bInSystem);
    EXPECT_EQ(app->m_pWorkspace, nullptr);
    EXPECT_EQ(app->PaneText(1), QStringLiteral(" Outside the system"));
    EXPECT_FALSE(FileMenuText(frame.get(), 32812).isNull());
}

TEST_F(LogOn, RetryAfterAWrongPasswordSucceeds)
{
    MessageBoxRecorder boxes;
    // The second name differs from the account only in case, "admin" for "Admin", and is still
    // accepted. The single box comes from the first pair.
    ScriptLogOn({{QStringLiteral("Admin"), QStringLiteral("x")}, {QStringLiteral("admin"), QString()}});
    app->OnLogOn();
    EXPECT_TRUE(app->m_bInSystem);
    EXPECT_EQ(boxes.Count(), 1u);
    // The account's own spelling is the user name; the setting keeps what was typed.
    EXPECT_EQ(app->m_strUser, QStringLiteral("Admin"));
    EXPECT_EQ(TarvoSettings::GetProfileString(QStringLiteral("LastUser")), QStringLiteral("admin"));
}

TEST_F(LogOn, CancelStaysOutsideWithoutMessage)
{
    MessageBoxRecorder boxes;
    // With no pair to enter, the dialog is left without an attempt, so no box may appear.
    ScriptLogOn({});
    app->OnLogOn();
    EXPECT_FALSE(app->m_bInSystem);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(app->m_pWorkspace, nullptr);
    EXPECT_EQ(frame->Pane(1)->text(), QStringLiteral(" Outside the system"));
    EXPECT_FALSE(FileMenuText(frame.get(), 32812).isNull());
}

TEST_F(LogOn, MissingLinesDatabaseShows61248WithBothPaths)
{
    // The file is removed before the log-on, which is when the databases are opened; the user name
    // and password are still valid, so the failure comes from the missing file.
    QFile::remove(app->LinesDbPath());
    MessageBoxRecorder boxes;
    ScriptLogOn({{QStringLiteral("Admin"), QString()}});
    app->OnLogOn();
    EXPECT_FALSE(app->m_bInSystem);
    ASSERT_EQ(boxes.Count(), 1u);
    const QString text = boxes.LastText();
    // Only the start is compared, because the description after "Error:" comes from the engine and
    // its wording is not fixed here.
    EXPECT_TRUE(text.startsWith(LoadResString(61248) + QStringLiteral("\nDatabase: ") + app->LinesDbPath() +
                                QStringLiteral("\nSetting: ") + app->FiltersDbPath() + QStringLiteral("\nError:\n")))
        << text.toStdString();
    EXPECT_EQ(app->PaneText(0), QStringLiteral("Done"));
    // A depth of zero shows that each wait cursor begun was also ended on the failing path.
    EXPECT_EQ(app->WaitCursorDepth(), 0);
    // The next log-on attempt starts from nothing.
    ScriptLogOn({});
    // This attempt enters nothing, so a database pointer found afterwards could only be a leftover
    // of the failed one.
    app->OnLogOn();
    EXPECT_EQ(app->m_pLinesDB, nullptr);
}

TEST_F(LogOn, DamagedWorkgroupFileShowsTheEngineDescription)
{
    {
        // The inner block closes the file through the destructor, so the text is on disk before
        // the log-on reads it.
        QFile f(workgroupPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a workgroup file at all, just text");
    }
    MessageBoxRecorder boxes;
    ScriptLogOn({{QStringLiteral("Admin"), QString()}});
    app->OnLogOn();
    EXPECT_FALSE(app->m_bInSystem);
    EXPECT_EQ(failedAttempts, 1);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_FALSE(boxes.LastText().isEmpty());
    // A damaged file must not be reported as a wrong password, although it counts as a failed
    // attempt. The engine's wording is left open; the box just has to say something.
    EXPECT_NE(boxes.LastText(), LoadResString(61282));
}

TEST_F(LogOn, EmptyElementsTableStillLogsOn)
{
    {
        // The fixture's own connection ends with the block, before the program opens the same
        // database.
        fixture::LinesDb lines(app->LinesDbPath());
        lines.Exec(QStringLiteral("DELETE FROM Elements"));
    }
    MessageBoxRecorder boxes;
    EXPECT_TRUE(LogOnAsAdmin());
    // With no rows to load, the whole table keeps empty symbols, and the log-on is not refused for
    // it.
    for (const ElementInfo& e : app->m_aElements)
        EXPECT_TRUE(e.symbol.isEmpty());
}

TEST_F(LogOn, LogOffClosesAndCompactsAndSwapsTheMenuBack)
{
    ASSERT_TRUE(LogOnAsAdmin());
    {
        // Leave something to compact away.
        app->m_pFiltersDB->Execute(QStringLiteral("CREATE TABLE Junk (x TEXT)"));
        app->m_pFiltersDB->Execute(QStringLiteral("INSERT INTO Junk VALUES ('") + QString(4000, QLatin1Char('x')) +
                                   QStringLiteral("')"));
        app->m_pFiltersDB->Execute(QStringLiteral("DROP TABLE Junk"));
    }
    // Taken while the database is still open, before the log-off compacts it. The later check
    // allows an equal size, since compacting need not make the file smaller.
    const qint64 before = QFileInfo(app->FiltersDbPath()).size();
    MessageBoxRecorder boxes;
    app->OnLogOff();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(app->m_bInSystem);
    EXPECT_EQ(app->m_pWorkspace, nullptr);
    EXPECT_EQ(app->m_pLinesDB, nullptr);
    EXPECT_EQ(app->PaneText(1), QStringLiteral(" Outside the system"));
    EXPECT_EQ(FileMenuText(frame.get(), 32812), QStringLiteral("Log on to the &system..."));
    EXPECT_TRUE(FileMenuText(frame.get(), 32813).isNull());
    EXPECT_TRUE(QFileInfo::exists(app->FiltersDbPath()));
    // The scratch file must be gone and the database back under its own name, which shows that the
    // compacted copy was put in place completely.
    EXPECT_FALSE(QFileInfo::exists(app->FiltersScratchPath()));
    EXPECT_LE(QFileInfo(app->FiltersDbPath()).size(), before);
    // Opened read-only so that the check itself cannot change the file; finding the table shows
    // that the contents survived compacting.
    fixture::FiltersDb filters(app->FiltersDbPath(), fixture::SqliteDb::Mode::ReadOnly);
    EXPECT_TRUE(filters.HasTable(QStringLiteral("GroupElem")));
}

TEST_F(LogOn, NextStartOffersTheLastUser)
{
    ASSERT_TRUE(LogOnAsAdmin());
    // The name is read from the settings by each new dialog: the first shows the user just logged
    // on, the second the name written in between.
    CLogOnDlg next(nullptr);
    next.EnsureInitialized();
    EXPECT_EQ(next.Control<QLineEdit>(1005)->text(), QStringLiteral("Admin"));
    TarvoSettings::WriteProfileString(QStringLiteral("LastUser"), QStringLiteral("anna"));
    CLogOnDlg later(nullptr);
    later.EnsureInitialized();
    EXPECT_EQ(later.Control<QLineEdit>(1005)->text(), QStringLiteral("anna"));
}

namespace {
// A document that is modified from the moment it is created, so closing it has to ask. Saving
// writes no file and only counts; the counter belongs to the test because the document is deleted
// before the count is read, and it must be set before any save.
class ModifiedDoc : public CDocument {
public:
    int* saves = nullptr;
    bool OnNewDocument() override
    {
        SetTitle(QStringLiteral("Iron lines"));
        SetModifiedFlag(true);
        return true;
    }
    bool OnSaveDocument(const QString&) override
    {
        ++*saves;
        return true;
    }
};
} // namespace

// The parameter is the button with which the save question is answered.
class LogOffWithDocuments : public LogOn, public ::testing::WithParamInterface<int> {};

// Yes and No: the question comes first, then everything closes and the
// program is outside. Cancel: the user stays in the system with the document.
TEST_P(LogOffWithDocuments, SaveQuestionFirst)
{
    ASSERT_TRUE(LogOnAsAdmin());
    int saves = 0;
    CDocTemplate::SetMdiArea(frame->MdiArea());
    CDocTemplate* tmpl = CDocManager::Instance().AddDocTemplate(std::make_unique<CDocTemplate>(
        129,
        [&saves]() -> std::unique_ptr<CDocument> {
            auto d = std::make_unique<ModifiedDoc>();
            d->saves = &saves;
            return d;
        },
        [](CDocument* doc) { return new CMDIChildWnd(doc); }));
    // A QPointer turns null when the document is deleted, which is how the checks below can tell a
    // closed document from an open one.
    QPointer<CDocument> doc = tmpl->OpenDocumentFile(QString());
    ASSERT_TRUE(doc);

    MessageBoxRecorder boxes;
    // The answer has to be set beforehand, because the question is asked and answered inside
    // OnLogOff().
    boxes.Answer(GetParam());
    app->OnLogOff();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Save changes to Iron lines?"));
    if (GetParam() == IDCANCEL) {
        EXPECT_TRUE(doc);
        EXPECT_TRUE(app->m_bInSystem);
        EXPECT_NE(app->m_pFiltersDB, nullptr);
        EXPECT_EQ(saves, 0);
    } else {
        EXPECT_FALSE(doc);
        EXPECT_FALSE(app->m_bInSystem);
        EXPECT_EQ(app->m_pFiltersDB, nullptr);
        // Both Yes and No close the document, but only Yes saves it first: one save for IDYES,
        // none for IDNO.
        EXPECT_EQ(saves, GetParam() == IDYES ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LogOffWithDocuments, ::testing::Values(IDYES, IDNO, IDCANCEL));

TEST_F(LogOn, AFiltersDatabaseOnANetworkShareIsWarnedAboutOnceAndStillUsed)
{
    QStringList probed;
    NetworkShare::SetProbe([&](const QString& path) -> std::optional<qint64> {
        probed << path;
        return 0x6969; // NFS
    });
    MessageBoxRecorder boxes;
    ASSERT_TRUE(LogOnAsAdmin());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Calls().front().type, static_cast<unsigned>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("(NFS)"))) << boxes.LastText().toStdString();
    EXPECT_TRUE(boxes.LastText().contains(app->FiltersDbPath())) << boxes.LastText().toStdString();
    EXPECT_EQ(probed, QStringList{app->FiltersDbPath()});
    EXPECT_EQ(app->PaneText(CMainFrame::kServerPane), QString()) << "no server";
    EXPECT_FALSE(frame->Pane(CMainFrame::kServerPane)->isVisibleTo(frame.get()));

    app->OnLogOff();
    ASSERT_TRUE(LogOnAsAdmin());
    EXPECT_EQ(boxes.Count(), 1u) << "the second log-on says nothing";
    NetworkShare::SetProbe({});
}

TEST_F(LogOn, ThisComputerIsRememberedWithTheLastUser)
{
    LogOnPlace kept;
    kept.server.host = QStringLiteral("lab-server");
    kept.server.database = QStringLiteral("tarvolin");
    LogOnPlaces::Write(kept);
    ASSERT_TRUE(LogOnAsAdmin());
    EXPECT_FALSE(app->IsServer());
    EXPECT_EQ(app->ScratchDatabase(), app->m_pFiltersDB) << "the search stays in the filters database";
    const LogOnPlace place = LogOnPlaces::Read();
    EXPECT_FALSE(place.bServer);
    EXPECT_EQ(place.server, kept.server) << "the server's fields stay for a later log-on there";
}
