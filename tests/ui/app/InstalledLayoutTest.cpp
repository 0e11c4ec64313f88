// The program installed under a prefix: its first start makes the user's
// files in the data folder, the log-on opens the shipped lines database
// there, the user's templates join the shipped ones, and the information
// dialog names the files in use.
#include "Dao.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "ScopedSettings.h"
#include "app/InformationDlg.h"
#include "app/TarvoApp.h"
#include "data/ProgramFiles.h"
#include "platform/ModalRun.h"
#include "reports/ReportTemplates.h"
#include "users/LogOnDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a small installation in a temporary folder, with the program, lines database and report
// templates under a prefix and the user's data home elsewhere, then starts the real application
// object on it. SetUp() locates the files from the program's path, and StartAndLogOn() runs the
// start-up with a script that answers the log-on. The tests compare folder listings and the paths
// in use, to show that new files land in the data folder and the prefix stays as it was. One test
// blocks the data home to see the failure path.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.IsValid());
        prefix = root.FilePath(QStringLiteral("usr"));
        share = prefix + QStringLiteral("/share/tarvolin");
        dataHome = root.FilePath(QStringLiteral("home/.local/share"));
        ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
        ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/Reports")));
        // An empty file is enough, since the test uses just its path, to locate the installation.
        QFile program(prefix + QStringLiteral("/bin/tarvolin"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        {
            // The block ends the life of lines, so the database is released before the program
            // opens it.
            auto lines = root.MakeLinesDb(QStringLiteral("usr/share/tarvolin/Tarvo.dat"));
            lines->AddStandardElements();
            lines->AddWaveLine({QStringLiteral("Cu"), 3247.54});
        }
        for (const char* title : {"Full report", "Line list"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_SHIPPED_REPORTS_DIR "/%1.wri").arg(QLatin1String(title)),
                                    share + QStringLiteral("/Reports/%1.wri").arg(QLatin1String(title))));

        const CProgramFiles files = CProgramFiles::Locate(program.fileName(), {dataHome, QString()});
        ASSERT_TRUE(files.IsInstalled());
        // SetUp() does not create this folder; the first start has to.
        dataFolder = files.DataFolder();
        // The engine is one object for the process, so state from an earlier test is dropped
        // before the program uses it.
        CDaoEngine::Instance().Reset();
        app = std::make_unique<CTarvoApp>(files);
        app->m_nSplashMs = 0;
    }

    void TearDown() override
    {
        SetModalScript(nullptr);
        // The program goes first, then the engine is reset, and the temporary folder goes last as
        // a member of the fixture, so the program is gone before its files are removed.
        app.reset();
        CDaoEngine::Instance().Reset();
    }

    // Starts the program and logs on as Admin with an empty password.
    bool StartAndLogOn()
    {
        SetModalScript([](QDialog& d) {
            auto* dlg = dynamic_cast<CLogOnDlg*>(&d);
            if (!dlg)
                return static_cast<int>(QDialog::Rejected);
            dlg->Control<QLineEdit>(1005)->setText(QStringLiteral("Admin"));
            dlg->Control<QLineEdit>(1006)->clear();
            dlg->OnOK();
            return dlg->result();
        });
        const bool started = app->InitInstance();
        // Without this a dialog run later in the test would still be answered by the script.
        SetModalScript(nullptr);
        // Both are needed: a cancelled log-on also lets InitInstance() return true.
        return started && app->m_bInSystem;
    }

    ScopedSettings settings;
    fixture::TestFolder root;
    QString prefix;
    QString share;
    QString dataHome;
    QString dataFolder;
    std::unique_ptr<CTarvoApp> app;
};

} // namespace

TEST_F(InstalledProgram, FirstStartMakesTheUserFilesAndLogsOnWithTheShippedLines)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(StartAndLogOn());
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_EQ(app->m_pLinesDB->GetName(), share + QStringLiteral("/Tarvo.dat"));
    EXPECT_EQ(app->m_pFiltersDB->GetName(), dataFolder + QStringLiteral("/Setting.dat"));
    EXPECT_EQ(app->GetWorkgroupFilePath(), dataFolder + QStringLiteral("/tarvolin.mdw"));
    EXPECT_EQ(app->m_aElements[28].symbol, QStringLiteral("Cu"));

    // Log-off compacts the user's filters database in the data folder; the
    // program's own folders get nothing.
    app->OnLogOff();
    app->ExitInstance();
    // Exact listings, hidden entries included and sorted by name, would reveal a temporary or lock
    // file left behind.
    EXPECT_EQ(Entries(dataFolder), (QStringList{QStringLiteral("Setting.dat"), QStringLiteral("tarvolin.mdw")}));
    EXPECT_EQ(Entries(share), (QStringList{QStringLiteral("Reports"), QStringLiteral("Tarvo.dat")}));
    EXPECT_EQ(Entries(prefix + QStringLiteral("/bin")), QStringList{QStringLiteral("tarvolin")});
}

TEST_F(InstalledProgram, TheUsersTemplatesAreOfferedBesideTheShippedOnes)
{
    ASSERT_TRUE(StartAndLogOn());
    // The first start makes no Reports folder for the user, so the test adds one.
    ASSERT_TRUE(QDir().mkpath(dataFolder + QStringLiteral("/Reports")));
    for (const char* title : {"Line list", "Own list"})
        ASSERT_TRUE(QFile::copy(share + QStringLiteral("/Reports/Line list.wri"),
                                dataFolder + QStringLiteral("/Reports/%1.wri").arg(QLatin1String(title))));

    ReportTemplates::TemplateNames names;
    // Two shipped and two user templates give three names, because Line list is in both folders
    // and is counted once.
    ASSERT_EQ(ReportTemplates::List(app->ReportsFolders(), names), 3);
    EXPECT_EQ(QStringList(names.begin(), names.begin() + 3),
              (QStringList{QStringLiteral("Full report"), QStringLiteral("Line list"), QStringLiteral("Own list")}));
    // The user's copy of a shipped template is the one used.
    EXPECT_EQ(ReportTemplates::PathOf(app->ReportsFolders(), QStringLiteral("Line list")),
              dataFolder + QStringLiteral("/Reports/Line list.wri"));
    EXPECT_EQ(ReportTemplates::PathOf(app->ReportsFolders(), QStringLiteral("Full report")),
              share + QStringLiteral("/Reports/Full report.wri"));
}

TEST_F(InstalledProgram, TheInformationDialogNamesTheFilesInUse)
{
    ASSERT_TRUE(StartAndLogOn());
    CInformationDlg dlg;
    dlg.EnsureInitialized();
    EXPECT_TRUE(dlg.FileText(QStringLiteral("Layout")).startsWith(QStringLiteral("Installed: your filters")));
    EXPECT_EQ(dlg.FileText(QStringLiteral("LinesDatabase")), share + QStringLiteral("/Tarvo.dat"));
    EXPECT_EQ(dlg.FileText(QStringLiteral("FiltersDatabase")), dataFolder + QStringLiteral("/Setting.dat"));
    EXPECT_EQ(dlg.FileText(QStringLiteral("WorkgroupFile")), dataFolder + QStringLiteral("/tarvolin.mdw"));
    // The user's folder stands first, in line with its precedence over the shipped one when both
    // hold a template.
    EXPECT_EQ(dlg.FileText(QStringLiteral("ReportTemplates")),
              dataFolder + QStringLiteral("/Reports/\n") + share + QStringLiteral("/Reports/"));
    EXPECT_EQ(dlg.List(1154)->topLevelItemCount(), 1);
}

TEST_F(InstalledProgram, AFirstStartThatCannotMakeTheFilesSaysWhyAndStaysOutside)
{
    // A file where the data home must be: no folder can be made there.
    ASSERT_TRUE(QDir().mkpath(root.FilePath(QStringLiteral("home/.local"))));
    // The parent was made just above, so this creates a plain file exactly where a folder of that
    // name is needed.
    QFile blocker(dataHome);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(StartAndLogOn());
    // Stops here if no box was shown, as the next check reads the first one.
    ASSERT_GE(boxes.Count(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].text.startsWith(QStringLiteral("The folder ") + dataFolder))
        << boxes.Calls()[0].text.toStdString();
    EXPECT_FALSE(app->m_bInSystem);
}
