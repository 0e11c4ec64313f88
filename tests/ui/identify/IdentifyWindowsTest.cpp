// The windows of identifying lines offscreen: the lines near a wavelength
// (keys, messages in the window, stepping, units, copying, kept values),
// the peak list dialog, the result window with its tables, graph, saving and
// CSV, and the commands that open them from the main window.
#include "Dao.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "QStringPrinter.h"
#include "ScopedSettings.h"
#include "app/IdentifyCommands.h"
#include "app/MainFrame.h"
#include "data/BasicLinesContext.h"
#include "data/LinesInfo.h"
#include "identify/CopyTableView.h"
#include "identify/GroupChoiceCombo.h"
#include "identify/IdentificationSavingDlg.h"
#include "identify/IdentifyGraph.h"
#include "identify/IdentifyResultWnd.h"
#include "identify/IdentifyStore.h"
#include "identify/LinesNearWnd.h"
#include "identify/NearLinesModel.h"
#include "identify/OpenIdentificationDlg.h"
#include "identify/PeakIdentifier.h"
#include "identify/PeakListDlg.h"
#include "platform/CommandRouter.h"
#include "platform/ModalRun.h"
#include "resources/Menus.h"
#include "resources/ResourceIds.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Slots count from 0, one less than the atomic number: chromium is 24 and iron 26.
constexpr int kCr = 23, kFe = 25;

// Lines of Fe and Cr (twelve each, 3000 to 3900 Å) and a few others, a
// group "Steels" of Fe and Cr, the context over both databases as Admin.
class IdentifyWindows : public ::testing::Test {
protected:
    // The fixture writes both databases and closes them before CDaoDatabase opens the same files.
    // The element table is read last, since it needs the open lines database. A failed ASSERT here
    // makes the test framework skip the body of the test.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        auto lines = m_folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), {}, QString());
        lines->AddStandardElements();
        for (int i = 0; i < 12; ++i) {
            Wave(*lines, "Fe", 3010.11 + 80 * i, 1000 / (i + 1));
            Wave(*lines, "Cr", 3033.37 + 80 * i, 1000 / (i + 1));
        }
        // Three lines close together for the lookups around 3247.6 Å: Cu 0.06 below, Ni on it and
        // Ag 0.10 above. None belongs to the group "Steels", whose nearest line above is Fe at
        // 3010.11 + 3 * 80 = 3250.11.
        Wave(*lines, "Cu", 3247.54, 500);
        Wave(*lines, "Ni", 3247.60, 20);
        Wave(*lines, "Ag", 3247.70, 300);
        lines->Close();
        auto filters = m_folder.MakeFiltersDb();
        filters->AddGroup(QStringLiteral("Steels"), 0, QStringLiteral("Admin"), fixture::StateText({kCr, kFe}));
        filters->Close();
        m_lines = std::make_unique<CDaoDatabase>(nullptr);
        m_lines->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)), false, true, QString());
        m_filters = std::make_unique<CDaoDatabase>(nullptr);
        m_filters->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)), false, false, QString());
        // The context gets plain pointers; the unique_ptrs of the fixture keep the ownership,
        // which is why TearDown sets these back to null.
        m_context.m_pLinesDB = m_lines.get();
        m_context.m_pFiltersDB = m_filters.get();
        m_context.m_strUser = QStringLiteral("Admin");
        ASSERT_TRUE(LoadElementTable(*m_lines, m_context.m_aElements));
    }
    void TearDown() override
    {
        // The script outlives the call that set it and may hold references to locals of the test,
        // so it must not reach the next one.
        SetModalScript(nullptr);
        m_context.m_pLinesDB = nullptr;
        m_context.m_pFiltersDB = nullptr;
    }

    static void Wave(fixture::LinesDb& db, const char* element, double wave, int arc)
    {
        fixture::WaveLine l;
        l.element = QLatin1String(element);
        l.wave = wave;
        // Shown as "I" in the ionisation column. The arc value appears as the first intensity, and
        // the second, not set here, as "-".
        l.ionisation = 1;
        l.ionRely1 = 1;
        l.arc = arc;
        l.snoska = QStringLiteral("NIST ASD ref. 1; air");
        db.AddWaveLine(l);
    }

    QString WritePeaks(const QByteArray& text)
    {
        // The name is fixed, so a second call in one test replaces the first list. The file is
        // closed when f goes out of scope, so its text is complete on disk before the caller uses
        // the path.
        const QString path = m_folder.FilePath(QStringLiteral("peaks.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    // The Fe lines as a measured list, one row left out.
    QByteArray FePeaks() const
    {
        QByteArray text = "wavelength,intensity\n";
        for (int i = 0; i < 12; ++i)
            text += QByteArray::number(3010.11 + 80 * i, 'f', 2) + "," + QByteArray::number(100 - i) + "\n";
        return text + "3500,x\n";
    }

    // Takes the same way as a real run, without its dialog: parse the text, load the lines from
    // the database, then match the peaks in Å against them. EXPECT stands in for ASSERT because
    // ASSERT cannot be used in a function that returns a value.
    CIdentification Identify(const QByteArray& text, std::optional<double> tolerance = 0.02)
    {
        CPeakList list;
        list.Parse(QString::fromUtf8(text), PeakListFormat{});
        // The source name comes back later in the window title, in the question on closing and,
        // without its ending, in the name offered for saving.
        list.SetSourceName(QStringLiteral("peaks.csv"));
        auto store = std::make_shared<CLineStore>();
        EXPECT_TRUE(store->Load(*m_lines, m_context.Elements(), LineTable::WaveLengths, std::nullopt, nullptr));
        IdentifyParams params;
        params.tolerance = tolerance;
        return CIdentification(list, CPeakIdentifier(store).Identify(list.Angstroms(), params));
    }

    // Reads the text a user would see, from the top row down, so a comparison checks the order of
    // the rows and the number format together.
    static QStringList Column(const QAbstractItemModel& model, int column)
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, column).data().toString();
        return out;
    }

    ScopedSettings m_settings;
    MessageBoxRecorder m_boxes;
    // Members end in reverse order: the context first, then the two databases, then the folder
    // that holds their files.
    fixture::TestFolder m_folder;
    std::unique_ptr<CDaoDatabase> m_lines;
    std::unique_ptr<CDaoDatabase> m_filters;
    CBasicLinesContext m_context;
};

// --- lines near a wavelength ---------------------------------------------------

TEST_F(IdentifyWindows, TypingAWavelengthAndEnterShowsTheLinesNearestFirst)
{
    CLinesNearWnd wnd(m_context);
    wnd.show();
    QTest::keyClicks(wnd.WaveField(), QStringLiteral("3247.6"));
    wnd.ToleranceField()->setText(QStringLiteral("0.1"));
    QTest::keyClick(wnd.WaveField(), Qt::Key_Return);
    // Ordered by distance without regard to sign, 0, 0.06, 0.10, while the column keeps the sign
    // of line minus typed value. Ag lies exactly at the tolerance and must be in the list, so the
    // limit is inclusive.
    EXPECT_EQ(Column(wnd.Model(), 0), (QStringList{QStringLiteral("Ni"), QStringLiteral("Cu"), QStringLiteral("Ag")}));
    EXPECT_EQ(Column(wnd.Model(), 3),
              (QStringList{QStringLiteral("+0.0000"), QStringLiteral("-0.0600"), QStringLiteral("+0.1000")}));
    EXPECT_EQ(Column(wnd.Model(), 1), (QStringList{QStringLiteral("I"), QStringLiteral("I"), QStringLiteral("I")}));
    EXPECT_EQ(wnd.MessageLabel()->text(),
              QStringLiteral("3 lines within \u00b10.1 \u00c5 of 3247.6 \u00c5, nearest first."));
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(IdentifyWindows, AValueTheWindowCannotReadIsNamedInTheWindowNotInABox)
{
    CLinesNearWnd wnd(m_context);
    wnd.show();
    const struct {
        const char* wave;
        const char* tolerance;
        const char* min;
        const char* message;
    } cases[] = {
        {"", "", "", "Type a wavelength and press Enter."},
        {"3247,6", "", "", "\"3247,6\" is not a wavelength: type a number above 0, such as 3247.54."},
        {"-5", "", "", "\"-5\" is not a wavelength: type a number above 0, such as 3247.54."},
        {"3247.6", "wide", "",
         "The tolerance \"wide\" is not a number above 0: type one, or leave the field empty to "
         "take each line's own precision."},
        {"3247.6", "0", "",
         "The tolerance \"0\" is not a number above 0: type one, or leave the field empty to take "
         "each line's own precision."},
        {"3247.6", "", "1e3",
         "The minimum intensity \"1e3\" is not a whole number: type one, or leave the field "
         "empty."},
    };
    // Each case has one wrong field, so the message must name that one. The order in which several
    // wrong fields would be reported is not fixed here.
    for (const auto& c : cases) {
        wnd.WaveField()->setText(QString::fromUtf8(c.wave));
        wnd.ToleranceField()->setText(QString::fromUtf8(c.tolerance));
        wnd.MinIntensityField()->setText(QString::fromUtf8(c.min));
        EXPECT_FALSE(wnd.Lookup()) << c.wave;
        EXPECT_EQ(wnd.MessageLabel()->text(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(m_boxes.Count(), 0u);
    // Outside the system the window says so.
    m_context.m_pLinesDB = nullptr;
    // The window was built while the database was still there, so it has to look at the context on
    // each lookup instead of keeping what it saw at the start.
    wnd.WaveField()->setText(QStringLiteral("3247.6"));
    // The last case left "1e3" here, which would be a second reason to refuse the lookup.
    wnd.MinIntensityField()->clear();
    EXPECT_FALSE(wnd.Lookup());
    EXPECT_EQ(wnd.MessageLabel()->text(), QStringLiteral("Log on to the system to look up lines."));
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(IdentifyWindows, UpAndDownStepToTheNextLineAndShowIt)
{
    CLinesNearWnd wnd(m_context);
    wnd.show();
    wnd.WaveField()->setText(QStringLiteral("3247.6"));
    wnd.ToleranceField()->setText(QStringLiteral("0.01"));
    // Up looks for a line strictly above the value: Ni lies at 3247.6 itself and is passed over
    // for Ag at 3247.7. With a tolerance of 0.01 the table then holds the one line stepped to.
    QTest::keyClick(wnd.WaveField(), Qt::Key_Up);
    EXPECT_EQ(wnd.WaveField()->text(), QStringLiteral("3247.7"));
    EXPECT_EQ(Column(wnd.Model(), 0), QStringList{QStringLiteral("Ag")});
    // Two steps from Ag: first Ni at 3247.6, then Cu at 3247.54.
    QTest::keyClick(wnd.WaveField(), Qt::Key_Down);
    QTest::keyClick(wnd.WaveField(), Qt::Key_Down);
    EXPECT_EQ(wnd.WaveField()->text(), QStringLiteral("3247.54"));
    EXPECT_EQ(Column(wnd.Model(), 0), QStringList{QStringLiteral("Cu")});
    // Only among the elements chosen: the steels' lines.
    wnd.GroupChoice()->Reload();
    wnd.GroupChoice()->ChooseGroup(QStringLiteral("Steels"));
    // With all elements Up from 3247.54 would stop at Ni; the group leaves Fe and Cr, so the next
    // line is 3250.11.
    QTest::keyClick(wnd.WaveField(), Qt::Key_Up);
    EXPECT_EQ(wnd.WaveField()->text(), QStringLiteral("3250.11"));
    // The highest line of the group is Cr at 3033.37 + 11 * 80 = 3913.37, so nothing lies above
    // 4000.
    wnd.WaveField()->setText(QStringLiteral("4000"));
    QTest::keyClick(wnd.WaveField(), Qt::Key_Up);
    EXPECT_EQ(wnd.MessageLabel()->text(), QStringLiteral("No line lies above 4000 \u00c5."));
}

TEST_F(IdentifyWindows, TheUnitSwitchConvertsTheFieldsAndShowsNanometres)
{
    CLinesNearWnd wnd(m_context);
    wnd.show();
    wnd.WaveField()->setText(QStringLiteral("3247.6"));
    wnd.ToleranceField()->setText(QStringLiteral("0.06"));
    ASSERT_TRUE(wnd.Lookup());
    // The switch divides both fields by 10 and fills the table anew without another Lookup. Cu
    // lies 324.76 - 324.754 = 0.006 nm away, just at the converted tolerance, so a rounding error
    // in the conversion must not drop it.
    wnd.NanometreButton()->setChecked(true);
    EXPECT_EQ(wnd.WaveField()->text(), QStringLiteral("324.76"));
    EXPECT_EQ(wnd.ToleranceField()->text(), QStringLiteral("0.006"));
    // A line exactly at the tolerance in nm, too.
    EXPECT_EQ(Column(wnd.Model(), 0), (QStringList{QStringLiteral("Ni"), QStringLiteral("Cu")}));
    EXPECT_EQ(Column(wnd.Model(), 2), (QStringList{QStringLiteral("324.76"), QStringLiteral("324.754")}));
    EXPECT_EQ(wnd.Model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("Wavelength, nm"));
}

TEST_F(IdentifyWindows, CtrlCCopiesTheChosenRowsAsTabSeparatedText)
{
    CLinesNearWnd wnd(m_context);
    wnd.show();
    wnd.WaveField()->setText(QStringLiteral("3247.6"));
    wnd.ToleranceField()->setText(QStringLiteral("0.06"));
    ASSERT_TRUE(wnd.Lookup());
    // Emptied first, so text left by an earlier copy cannot pass for this one.
    QApplication::clipboard()->clear();
    wnd.LinesTable()->setFocus();
    wnd.LinesTable()->selectAll();
    QTest::keySequence(wnd.LinesTable(), QKeySequence::Copy);
    // Rows come in table order without a heading, and each ends in a newline, the last one too.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Ni\tI\t3247.6\t+0.0000\t20\t-\tNIST ASD ref. 1; air\n"
                             "Cu\tI\t3247.54\t-0.0600\t500\t-\tNIST ASD ref. 1; air\n"));
}

TEST_F(IdentifyWindows, TheWindowKeepsItsLastValuesBetweenRuns)
{
    {
        // This window is destroyed at the end of the block, so the next one cannot take its values
        // from a window still alive.
        CLinesNearWnd wnd(m_context);
        wnd.WaveField()->setText(QStringLiteral("324.76"));
        wnd.NanometreButton()->setChecked(true);
        // Typed a second time because the unit switch has just turned 324.76 into 32.476.
        wnd.WaveField()->setText(QStringLiteral("324.76"));
        wnd.ToleranceField()->setText(QStringLiteral("0.01"));
        wnd.TableChoice()->setCurrentIndex(1);
        wnd.GroupChoice()->Reload();
        wnd.GroupChoice()->ChooseGroup(QStringLiteral("Steels"));
        wnd.Lookup();
    }
    CLinesNearWnd again(m_context);
    EXPECT_EQ(again.WaveField()->text(), QStringLiteral("324.76"));
    EXPECT_TRUE(again.NanometreButton()->isChecked());
    EXPECT_EQ(again.ToleranceField()->text(), QStringLiteral("0.01"));
    EXPECT_EQ(again.TableChoice()->currentIndex(), 1);
    EXPECT_EQ(again.GroupChoice()->ChosenGroup(), QStringLiteral("Steels"));
}

// The windows sit in the main window: their access keys must leave the
// menus' (Alt+F, E, V, L, S, W, H) to the menus, and differ from each other.
TEST_F(IdentifyWindows, AccessKeysLeaveTheMenusTheirs)
{
    QSet<QChar> menus;
    for (const MenuEntry& top : MainMenu()) {
        const QString title = QString::fromUtf8(top.title);
        const qsizetype amp = title.indexOf(QLatin1Char('&'));
        if (amp >= 0)
            menus.insert(title.at(amp + 1).toLower());
    }
    // A letter used by two menus would be stored once and make the set smaller, so this also
    // checks that the menus differ among themselves.
    ASSERT_EQ(menus.size(), 7);
    CLinesNearWnd near(m_context);
    CIdentifyResultWnd result(m_context, Identify(FePeaks()), nullptr);
    for (QWidget* window : {static_cast<QWidget*>(&near), static_cast<QWidget*>(&result)}) {
        // A new set for each window: the same letter may serve in both, but not twice in one.
        QSet<QChar> keys;
        QStringList texts;
        for (QLabel* l : window->findChildren<QLabel*>())
            texts << l->text();
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            texts << b->text();
        for (const QString& text : texts) {
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            // Skips texts without an access key, and one that ends in "&", where reading the next
            // character would run past the end.
            if (amp < 0 || amp + 1 >= text.size())
                continue;
            const QChar key = text.at(amp + 1).toLower();
            EXPECT_FALSE(menus.contains(key)) << text.toStdString();
            EXPECT_FALSE(keys.contains(key)) << text.toStdString();
            keys.insert(key);
        }
        // Without a lower limit a window that had lost its access keys would pass.
        EXPECT_GE(keys.size(), 3);
    }
}

// --- the peak list dialog ------------------------------------------------------

TEST_F(IdentifyWindows, ThePeakListDialogSaysWhatItReadAndLeftOut)
{
    CPeakListDlg dlg(m_context);
    // The dialog is not run modally in this test, so it is initialised by hand before its fields
    // and buttons are used.
    dlg.EnsureInitialized();
    EXPECT_FALSE(dlg.IdentifyButton()->isEnabled());
    dlg.FileField()->setText(WritePeaks(FePeaks()));
    ASSERT_TRUE(dlg.ReadFile());
    EXPECT_TRUE(dlg.IdentifyButton()->isEnabled());
    const QString report = dlg.Report()->toPlainText();
    EXPECT_TRUE(report.startsWith(QStringLiteral("12 peaks read from "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("1 row was left out:\nLine 14: the intensity \"x\" is not a number; "
                                               "the row is left out.")))
        << report.toStdString();
    // A list in nm is read again as such.
    dlg.NanometreButton()->setChecked(true);
    // The unit button alone makes the dialog read the list again: 3010.11 is now taken as nm,
    // which is 30101.1 Å.
    EXPECT_DOUBLE_EQ(dlg.List().Peaks()[0].angstrom, 30101.1);
    // A file without peaks is refused, naming it; Identify is disabled.
    dlg.FileField()->setText(WritePeaks("wavelength\n"));
    EXPECT_FALSE(dlg.ReadFile());
    EXPECT_EQ(
        dlg.Report()->toPlainText(),
        QStringLiteral("The peak list %1 holds no peaks.").arg(QDir::toNativeSeparators(dlg.FileField()->text())));
    // The first list was good, so the button must go back to disabled; otherwise OK could still go
    // on after a failed read.
    EXPECT_FALSE(dlg.IdentifyButton()->isEnabled());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(IdentifyWindows, ThePeakListDialogGivesTheToleranceInAngstromsAndTheGroupsElements)
{
    CPeakListDlg dlg(m_context);
    dlg.EnsureInitialized();
    dlg.FileField()->setText(WritePeaks(FePeaks()));
    ASSERT_TRUE(dlg.ReadFile());
    dlg.NanometreButton()->setChecked(true);
    dlg.FixedToleranceButton()->setChecked(true);
    dlg.ToleranceField()->setText(QStringLiteral("none"));
    // A tolerance that cannot be read keeps the dialog open and puts the reason in the report,
    // where the user can correct it.
    dlg.OnOK();
    EXPECT_FALSE(dlg.result() == QDialog::Accepted);
    EXPECT_TRUE(dlg.Report()->toPlainText().startsWith(QStringLiteral("The tolerance \"none\" is not a number")));
    dlg.ToleranceField()->setText(QStringLiteral("0.005"));
    dlg.GroupChoice()->ChooseGroup(QStringLiteral("Steels"));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Typed in nm and handed on in Å: 0.005 * 10 = 0.05. A missing tolerance becomes 0 through
    // value_or and fails the comparison.
    EXPECT_DOUBLE_EQ(dlg.Params().tolerance.value_or(0), 0.05);
    // The group arrives as slots in ascending order, 23 before 25.
    EXPECT_EQ(dlg.Params().considered, (std::vector<int>{kCr, kFe}));
    EXPECT_EQ(dlg.Params().elementsName, QStringLiteral("Steels"));
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// --- the result window -----------------------------------------------------------

TEST_F(IdentifyWindows, TheResultWindowShowsTheRankingThePeaksAndTheGraph)
{
    CIdentifyResultWnd wnd(m_context, Identify(FePeaks()), nullptr);
    wnd.resize(1000, 700);
    wnd.show();
    QAbstractItemModel& elements = *wnd.ElementsTable()->model();
    // ASSERT, because the checks below read row 0.
    ASSERT_GE(elements.rowCount(), 1);
    EXPECT_EQ(elements.index(0, 1).data().toString(), QStringLiteral("Fe"));
    EXPECT_EQ(elements.index(0, 3).data().toString(), QStringLiteral("12 of 12"));
    QAbstractItemModel& peaks = *wnd.PeaksTable()->model();
    // The row with the unreadable intensity is not among the peaks; the summary is the place that
    // mentions it.
    EXPECT_EQ(peaks.rowCount(), 12);
    EXPECT_EQ(peaks.index(0, 3).data().toString(), QStringLiteral("Fe I 3010.11"));
    EXPECT_TRUE(wnd.SummaryLabel()->text().contains(QStringLiteral("1 row left out")));
    // The peaks over the lines, the chosen element in red.
    EXPECT_EQ(wnd.Graph()->Overlay().Peaks().size(), 12u);
    EXPECT_TRUE(wnd.Graph()->Plot().m_bLaidOut);
    EXPECT_TRUE(wnd.Graph()->Plot().m_bShowElement);
    // Table rows and the graph's peaks share one index, so choosing row 4 marks peak 4.
    wnd.PeaksTable()->selectRow(4);
    EXPECT_EQ(wnd.Graph()->Overlay().Selected(), 4);
    EXPECT_EQ(wnd.windowTitle(), QStringLiteral("Identification: peaks.csv"));
    // Ctrl+C in a table: its chosen rows.
    QApplication::clipboard()->clear();
    wnd.ElementsTable()->setFocus();
    // Chosen through the model: a key click with Ctrl before leaves Ctrl
    // down for a table's own selecting.
    wnd.ElementsTable()->selectionModel()->select(elements.index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keySequence(wnd.ElementsTable(), QKeySequence::Copy);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("1\tFe\t")));
}

TEST_F(IdentifyWindows, SavingAsksForANameAndATakenOneIsNamedInTheDialog)
{
    CIdentifyResultWnd first(m_context, Identify(FePeaks()), nullptr);
    // The script stands in for the user while Save has its dialog open, and what it returns is
    // taken as the dialog's result. It stays set until the next SetModalScript.
    SetModalScript([](QDialog& d) {
        auto* dlg = qobject_cast<CIdentificationSavingDlg*>(&d);
        EXPECT_EQ(dlg->NameField()->text(), QStringLiteral("peaks"));
        dlg->NameField()->setText(QStringLiteral("Steel 4"));
        dlg->OnOK();
        return dlg->result();
    });
    ASSERT_TRUE(first.Save());
    EXPECT_TRUE(first.IsSaved());
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Identification: Steel 4"));

    CIdentifyResultWnd second(m_context, Identify(FePeaks()), nullptr);
    QString refusal;
    SetModalScript([&](QDialog& d) {
        auto* dlg = qobject_cast<CIdentificationSavingDlg*>(&d);
        dlg->NameField()->setText(QStringLiteral("Steel 4"));
        dlg->OnOK();
        // Copied out inside the script, since the dialog exists only while Save is running.
        refusal = dlg->MessageLabel()->text();
        // OnOK refused the name and left the dialog open, so the script gives up as Cancel would
        // and Save returns false.
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(second.Save());
    EXPECT_EQ(refusal,
              QStringLiteral("An identification with such a name already exists. Please choose another name."));
    // Saving the first again under its own name rewrites it.
    SetModalScript([](QDialog& d) {
        auto* dlg = qobject_cast<CIdentificationSavingDlg*>(&d);
        dlg->OnOK();
        return dlg->result();
    });
    EXPECT_TRUE(first.Save());
    std::vector<CIdentifyStore::Entry> entries;
    ASSERT_TRUE(CIdentifyStore(m_context).List(entries));
    // One entry proves two things: the refused save wrote nothing, and the repeated save replaced
    // its entry instead of adding a second.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(IdentifyWindows, BothTablesExportAsCsv)
{
    CIdentifyResultWnd wnd(m_context, Identify(FePeaks()), nullptr);
    const QString path = m_folder.FilePath(QStringLiteral("out.csv"));
    QString offered;
    SetModalScript([&](QDialog& d) {
        auto* files = qobject_cast<QFileDialog*>(&d);
        // Noted before selectFile replaces it. The name offered is the source without its ending
        // followed by the table: "peaks" and "-peaks.csv".
        offered = files->selectedFiles().value(0);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(wnd.ExportPeaks());
    EXPECT_TRUE(offered.endsWith(QLatin1String("peaks-peaks.csv"))) << offered.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the file with what PeaksCsv returns, so this test covers the writing and not the
    // content of the CSV.
    EXPECT_EQ(f.readAll(), wnd.Identification().PeaksCsv(m_context.Elements()));
    ASSERT_TRUE(wnd.ExportElements());
    f.close();
    // The script sends the second export to the same path, so the file is opened again and read
    // from its start.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), wnd.Identification().ElementsCsv(m_context.Elements()));
}

TEST_F(IdentifyWindows, ClosingAnUnsavedIdentificationAsksFirst)
{
    CIdentifyResultWnd wnd(m_context, Identify(FePeaks()), nullptr);
    wnd.show();
    // Cancel keeps the window open with its result unsaved, so the same window can be closed a
    // second time; No lets it go without saving.
    m_boxes.Answer(IDCANCEL);
    EXPECT_FALSE(wnd.close());
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("Save the identification of peaks.csv before it closes?"));
    m_boxes.Answer(IDNO);
    EXPECT_TRUE(wnd.close());
}

// --- the commands ----------------------------------------------------------------

class IdentifyCommandsTest : public IdentifyWindows {
protected:
    void SetUp() override
    {
        // The base comes first: the commands get the address of its context, which must have its
        // databases and elements by then.
        IdentifyWindows::SetUp();
        ASSERT_TRUE(m_frame.LoadFrame());
        m_commands = std::make_unique<CIdentifyCommands>(m_frame, &m_context);
    }
    void TearDown() override
    {
        // The commands refer to the frame and to the context, so they go while both are whole,
        // before the base clears the database pointers.
        m_commands.reset();
        IdentifyWindows::TearDown();
    }
    CMainFrame m_frame;
    std::unique_ptr<CIdentifyCommands> m_commands;
};

TEST_F(IdentifyCommandsTest, TheLinesNearCommandOpensOneDockedWindowThatStays)
{
    m_commands->OnLinesNear();
    ASSERT_NE(m_commands->LinesNearDock(), nullptr);
    EXPECT_EQ(m_frame.dockWidgetArea(m_commands->LinesNearDock()), Qt::BottomDockWidgetArea);
    CLinesNearWnd* near = m_commands->LinesNearWindow();
    near->WaveField()->setText(QStringLiteral("3247.6"));
    ASSERT_TRUE(near->Lookup());
    m_commands->LinesNearDock()->hide();
    m_commands->OnLinesNear();
    // The command creates its window once and afterwards shows the same one again, which is how
    // the typed wavelength survives the hiding.
    EXPECT_EQ(m_commands->LinesNearWindow(), near);
    // isHidden asks about the dock itself; isVisible would also depend on whether the frame is on
    // screen.
    EXPECT_FALSE(m_commands->LinesNearDock()->isHidden());
    EXPECT_EQ(near->WaveField()->text(), QStringLiteral("3247.6"));
}

TEST_F(IdentifyCommandsTest, APeakListFromTheDialogOpensItsResultWindow)
{
    const QString path = WritePeaks(FePeaks());
    // Does what a user would: names the file, reads it and confirms. OnIdentifyPeaks returns after
    // the whole run, so the result window can be looked for straight away.
    SetModalScript([&](QDialog& d) {
        auto* dlg = qobject_cast<CPeakListDlg*>(&d);
        dlg->FileField()->setText(path);
        dlg->ReadFile();
        dlg->OnOK();
        return dlg->result();
    });
    m_commands->OnIdentifyPeaks();
    ASSERT_EQ(m_commands->ResultWindows().size(), 1u);
    auto* result = qobject_cast<CIdentifyResultWnd*>(m_commands->ResultWindows()[0]->widget());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Identification().m_result.elements.at(0).slot, kFe);
    // Each wait cursor set during the run must have been taken back.
    EXPECT_EQ(m_context.WaitCursorDepth(), 0);

    // Saved, it opens again from the list.
    SetModalScript([](QDialog& d) {
        auto* dlg = qobject_cast<CIdentificationSavingDlg*>(&d);
        dlg->NameField()->setText(QStringLiteral("Fe test"));
        dlg->OnOK();
        return dlg->result();
    });
    // Saved before it is closed, so closing asks no question.
    ASSERT_TRUE(result->Save());
    m_commands->ResultWindows()[0]->close();
    // The closed window is deleted later, through a posted event. No event loop runs in the test,
    // so deletions have to be sent on by hand before the list of windows can become empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_commands->ResultWindows().empty());
    SetModalScript([](QDialog& d) {
        auto* dlg = qobject_cast<COpenIdentificationDlg*>(&d);
        EXPECT_EQ(dlg->List()->count(), 1);
        // The test picks no row, so OK has to open the one entry in the list.
        dlg->OnOK();
        return dlg->result();
    });
    m_commands->OnOpenIdentification();
    ASSERT_EQ(m_commands->ResultWindows().size(), 1u);
    auto* reopened = qobject_cast<CIdentifyResultWnd*>(m_commands->ResultWindows()[0]->widget());
    EXPECT_EQ(reopened->Title(), QStringLiteral("Identification: Fe test"));
    // The peaks come back from the stored identification, again without the row that was left out.
    EXPECT_EQ(reopened->PeaksTable()->model()->rowCount(), 12);
}

TEST_F(IdentifyCommandsTest, LeavingTheSystemClosesTheResultWindowsAfterAsking)
{
    m_commands->ShowResult(Identify(FePeaks()));
    // Cancel on one window stops leaving the system altogether: LeaveSystem returns false and the
    // window stays.
    m_boxes.Answer(IDCANCEL);
    EXPECT_FALSE(m_commands->LeaveSystem());
    EXPECT_EQ(m_commands->ResultWindows().size(), 1u);
    m_boxes.Answer(IDNO);
    EXPECT_TRUE(m_commands->LeaveSystem());
    // Carries out the deferred deletion; until then the closed window could still be in the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_commands->ResultWindows().empty());
}

TEST_F(IdentifyCommandsTest, ClosingTheProgramAsksForAnUnsavedIdentification)
{
    // A result window in the frame's MDI area, as its commands open one.
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    ASSERT_NE(frame.Identify(), nullptr);
    // The MDI area takes over the window. Its context is the fixture's, which outlives this local
    // frame.
    QMdiSubWindow* sub = frame.MdiArea()->addSubWindow(new CIdentifyResultWnd(m_context, Identify(FePeaks()), nullptr));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    m_boxes.Answer(IDCANCEL);
    // Closing the frame asks its windows first, and one refusal keeps the program open.
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("Save the identification of peaks.csv before it closes?"));
    m_boxes.Answer(IDNO);
    EXPECT_TRUE(frame.close());
}

TEST_F(IdentifyCommandsTest, TheCommandsAreInTheServiceMenuWithAShortcutOfTheirOwn)
{
    QAction* near = m_frame.CommandAction(ID_LINES_NEAR);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    // Goes through all the other commands, passing over those without an action. A command without
    // a shortcut has an empty key sequence, which differs from Ctrl+K.
    for (const CommandInfo& info : AllCommands())
        if (info.id != ID_LINES_NEAR)
            if (QAction* a = m_frame.CommandAction(info.id)) {
                EXPECT_NE(a->shortcut(), near->shortcut()) << info.id;
            }
    // The actions carry their command number as object name, so the menu is checked by number and
    // not by its wording.
    QStringList service;
    for (QAction* a : m_frame.SubMenu(4)->actions())
        if (!a->isSeparator())
            service << a->objectName();
    EXPECT_TRUE(service.contains(QString::number(ID_LINES_NEAR)));
    EXPECT_TRUE(service.contains(QString::number(ID_IDENTIFY_PEAKS)));
    EXPECT_TRUE(service.contains(QString::number(ID_OPEN_IDENTIFICATION)));
    // The toolbar must hold the very same action, so that its state and shortcut are shared with
    // the menu.
    EXPECT_TRUE(m_frame.ToolBar()->actions().contains(near));
}
} // namespace
