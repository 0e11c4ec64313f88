// The About box and the information on the lines database.
#include "AppTestFolder.h"
#include "Dao.h"
#include "app/AboutDlg.h"
#include "app/InformationDlg.h"
#include "app/MainFrame.h"
#include "platform/OsVersion.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace {
QString LabelText(const CDialog& dlg, int id)
{
    // The control is used without a check, so the id must belong to a label of the dialog.
    return dlg.Control<QLabel>(id)->text();
}

std::vector<QStringList> Rows(QTreeWidget* list)
{
    // Takes the texts of the first three columns in the order shown, so comparisons with the
    // result also test sorting and number format.
    std::vector<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({item->text(0), item->text(1), item->text(2)});
    }
    return rows;
}
} // namespace

class About : public AppTestFolder {};

TEST_F(About, OutsideTheSystemVersionsStayUnknown)
{
    MessageBoxRecorder boxes;
    CAboutDlg dlg;
    // Before initialization the label still holds the placeholder of the dialog template, which
    // proves that the later text was filled in.
    EXPECT_EQ(LabelText(dlg, 1064), QStringLiteral("<Windows Version>"));
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Tarvolin"));
    EXPECT_EQ(LabelText(dlg, 1063), QStringLiteral("Tarvolin 1.32"));
    EXPECT_EQ(LabelText(dlg, 1065), QStringLiteral("<unknown>"));
    EXPECT_EQ(LabelText(dlg, 1066), QStringLiteral("<unknown>"));
    // The system version differs between machines, so the expected text is built with the dialog's
    // own formatter. The bracket check after it pins a piece of the format independently.
    const OsVersion os = GetOsVersionText();
    EXPECT_EQ(LabelText(dlg, 1064), CAboutDlg::FormatSystemText(os.text, os.major, os.minor));
    EXPECT_TRUE(LabelText(dlg, 1064).contains(QStringLiteral("  [ ")));
    // Having no open database is a normal state here: the versions read "<unknown>" and no message
    // appears.
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(About, InTheSystemBothDatabaseVersions)
{
    ASSERT_TRUE(LogOnAsAdmin());
    MessageBoxRecorder boxes;
    CAboutDlg dlg;
    dlg.EnsureInitialized();
    EXPECT_EQ(LabelText(dlg, 1065), QStringLiteral("Lines 3.2"));
    EXPECT_EQ(LabelText(dlg, 1066), QStringLiteral("Filters 1.7"));
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(About, EmptyAboutTableLeavesUnknown)
{
    ASSERT_TRUE(LogOnAsAdmin());
    // The table stays but has no row. That is no error for the dialog, and the version of the
    // lines database must still be shown.
    app->m_pFiltersDB->Execute(QStringLiteral("DELETE FROM About"));
    CAboutDlg dlg;
    dlg.EnsureInitialized();
    EXPECT_EQ(LabelText(dlg, 1065), QStringLiteral("Lines 3.2"));
    EXPECT_EQ(LabelText(dlg, 1066), QStringLiteral("<unknown>"));
}

TEST_F(About, DatabaseErrorShowsTheDescription)
{
    ASSERT_TRUE(LogOnAsAdmin());
    // Unlike the emptied table above, a missing table makes the query itself fail, which has to be
    // reported once.
    app->m_pFiltersDB->Execute(QStringLiteral("DROP TABLE About"));
    MessageBoxRecorder boxes;
    CAboutDlg dlg;
    dlg.EnsureInitialized();
    // Must stop the test when no box came up, because the next check reads the first recorded
    // call.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
    EXPECT_EQ(LabelText(dlg, 1065), QStringLiteral("Lines 3.2"));
    EXPECT_EQ(LabelText(dlg, 1066), QStringLiteral("<unknown>"));
}

class Information : public AppTestFolder {
protected:
    void PopulateLines(fixture::LinesDb& lines) override
    {
        // The two Fe lines are added with the longer wave first, so a range built from the first
        // and last row would come out reversed. The apostrophe in "O'x" would break a query that
        // put the element name between quotes without escaping it.
        lines.AddStandardElements();
        lines.AddElementLine({QStringLiteral("Cu"), 3247.54});
        lines.AddElementLine({QStringLiteral("Fe"), 3719.936});
        lines.AddElementLine({QStringLiteral("Fe"), 2483.271});
        lines.AddElementLine({QStringLiteral("O'x"), 7771.94});
        // WaveLengths stays empty.
    }
};

TEST_F(Information, BothListsWithRangesAndCounts)
{
    ASSERT_TRUE(LogOnAsAdmin());
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    // The application keeps a plain pointer to this local window, so it is cleared at the end of
    // the test, before the window is destroyed.
    app->m_pMainWnd = &frame;
    MessageBoxRecorder boxes;
    CInformationDlg dlg;
    dlg.EnsureInitialized();
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Information on Tarvolin Lines Database"));
    QTreeWidget* byElements = dlg.List(1153);
    ASSERT_NE(byElements, nullptr);
    EXPECT_EQ(byElements->headerItem()->text(0), QStringLiteral("Element"));
    EXPECT_EQ(byElements->headerItem()->text(1), QStringLiteral("Lines length (\u00c5)")) << "with the unit";
    EXPECT_EQ(byElements->headerItem()->text(2), QStringLiteral("Lines"));
    // Ranges run from the smallest to the largest wave, rounded to two decimals: 2483.271 becomes
    // 2483.27 and 3719.936 becomes 3719.94. An element with a single line shows the same number
    // twice.
    EXPECT_EQ(
        Rows(byElements),
        (std::vector<QStringList>{{QStringLiteral("Cu"), QStringLiteral("3247.54 - 3247.54"), QStringLiteral("1")},
                                  {QStringLiteral("Fe"), QStringLiteral("2483.27 - 3719.94"), QStringLiteral("2")},
                                  {QStringLiteral("O'x"), QStringLiteral("7771.94 - 7771.94"), QStringLiteral("1")}}));
    // A table without rows leaves its list empty, without a message.
    EXPECT_EQ(dlg.List(1154)->topLevelItemCount(), 0);
    EXPECT_EQ(dlg.List(1154)->columnCount(), 3);
    // Filling the lists must leave no trace: the status text is back, each wait cursor is released
    // and the progress bar is no longer a child of the status bar.
    EXPECT_EQ(app->PaneText(0), QStringLiteral("Done"));
    EXPECT_EQ(app->WaitCursorDepth(), 0);
    EXPECT_EQ(frame.statusBar()->findChild<QProgressBar*>(), nullptr);
    app->m_pMainWnd = nullptr;
}

TEST_F(Information, ColumnsShowEveryTextWholeAndAnEmptyTableSaysSo)
{
    {
        // The inner block closes this direct connection before the log on. The wave above 10000
        // makes the Ar range one character longer than the others, and Ar sorts to the top, where
        // the test looks for it.
        fixture::LinesDb lines(app->LinesDbPath());
        lines.AddElementLine({QStringLiteral("Ar"), 3243.69});
        lines.AddElementLine({QStringLiteral("Ar"), 11106.2});
    }
    ASSERT_TRUE(LogOnAsAdmin());
    CInformationDlg dlg;
    // Column and viewport widths are settled once the dialog is shown and its pending events are
    // handled, so both must come before measuring.
    dlg.show();
    dlg.EnsureInitialized();
    QCoreApplication::processEvents();
    QTreeWidget* byElements = dlg.List(1153);
    QTreeWidget* byWaves = dlg.List(1154);
    ASSERT_EQ(byElements->topLevelItem(0)->text(1), QStringLiteral("3243.69 - 11106.20"));

    for (QTreeWidget* list : {byElements, byWaves}) {
        QHeaderView* header = list->header();
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            // The second list has no rows, so for it just the caption and alignment checks below
            // take effect.
            for (int r = 0; r < list->topLevelItemCount(); ++r) {
                QStyleOptionViewItem option;
                option.initFrom(list);
                option.widget = list;
                const QModelIndex index = list->model()->index(r, c);
                // The delegate's size hint is the width the cell needs with the list's own font
                // and style; a narrower column would shorten the text with dots.
                EXPECT_GE(list->columnWidth(c), list->itemDelegate()->sizeHint(option, index).width())
                    << "the text of row " << r << " is cut";
            }
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << "the caption is cut";
            EXPECT_EQ(list->columnWidth(c), byElements->columnWidth(c)) << "the columns of both lists line up";
        }
        // Wide enough for the texts is not sufficient: the columns together must also fit the
        // visible area, so that no sideways scrolling is needed.
        EXPECT_LE(header->length(), list->viewport()->width());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to sideways";
    }
    EXPECT_EQ(dlg.Caption(1153)->text(), QStringLiteral("Table by Elements"));
    EXPECT_EQ(dlg.Caption(1154)->text(), QStringLiteral("Table by Waves Lengths: the table holds no lines."));
    EXPECT_EQ(byWaves->topLevelItemCount(), 0);

    // The title bar has room for the caption besides the icon and the buttons.
    const int title = QFontMetrics(dlg.font()).horizontalAdvance(dlg.windowTitle());
    // The 100 pixels are the room reserved for the icon and the buttons. The minimum width needs
    // the same margin, since the user can shrink the dialog down to it.
    EXPECT_GE(dlg.width(), title + 100);
    EXPECT_GE(dlg.minimumWidth(), title + 100) << "also when the user makes it narrower";
}

TEST_F(Information, ManyLinesAreCountedInFull)
{
    {
        fixture::LinesDb lines(app->LinesDbPath());
        // The recursive query counts i from 1 to 40000 and inserts all rows in one statement. The
        // waves run from 2000 + 0.01 = 2000.01 to 2000 + 400 = 2400.00, the range expected below.
        lines.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                                  "INSERT INTO WaveLengths (Element, Wave) SELECT 'Fe', 2000 + i * 0.01 FROM n"));
    }
    ASSERT_TRUE(LogOnAsAdmin());
    CInformationDlg dlg;
    dlg.EnsureInitialized();
    EXPECT_EQ(Rows(dlg.List(1154)),
              (std::vector<QStringList>{
                  {QStringLiteral("Fe"), QStringLiteral("2000.01 - 2400.00"), QStringLiteral("40000")}}));
}

TEST_F(Information, DatabaseErrorAbandonsThatList)
{
    ASSERT_TRUE(LogOnAsAdmin());
    MessageBoxRecorder boxes;
    CInformationDlg dlg;
    // Called directly, without EnsureInitialized, so the one recorded box must come from this
    // table. The wait cursor and the status text have to be restored on this failing path too.
    EXPECT_FALSE(dlg.FillList(dlg.List(1154), QStringLiteral("NoSuchTable")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
    EXPECT_EQ(app->WaitCursorDepth(), 0);
    EXPECT_EQ(app->PaneText(0), QStringLiteral("Done"));
}

TEST_F(Information, APortableCopyNamesItsFolderForEveryFile)
{
    ASSERT_TRUE(LogOnAsAdmin());
    CInformationDlg dlg;
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.FileText(QStringLiteral("Layout")),
              QStringLiteral("Portable: every file is next to the program, in ") + folder.Path());
    EXPECT_EQ(dlg.FileText(QStringLiteral("LinesDatabase")), folder.FilePath(QStringLiteral("Tarvo.dat")));
    EXPECT_EQ(dlg.FileText(QStringLiteral("FiltersDatabase")), folder.FilePath(QStringLiteral("Setting.dat")));
    EXPECT_EQ(dlg.FileText(QStringLiteral("WorkgroupFile")), folder.FilePath(QStringLiteral("tarvo.mdw")));
    // The expected path is joined without a slash between the parts, so m_strStartDir has to end
    // with one.
    EXPECT_EQ(dlg.FileText(QStringLiteral("ReportTemplates")), app->m_strStartDir + QStringLiteral("Reports/"));
}
