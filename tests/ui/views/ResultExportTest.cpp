// The result table's CSV and clipboard commands over a table view of a real
// search: the columns the view shows in its order, the selected rows, the
// file dialog and its failures.
#include "views/ResultExport.h"
#include "SearchFixture.h"
#include "filter/ResultModel.h"
#include "platform/ModalRun.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Shows the results of an applied filter in a real table view and answers modal dialogs from a
// script, so the export commands run without a user.
class ResultExportTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // asked for here before the document is made.
        if (HasFatalFailure())
            return;
        MakeDoc();
        m_doc->SetTitle(QStringLiteral("Filter1 [Metals]"));
        ASSERT_TRUE(m_doc->ApplyFilter());
        table.setModel(&m_doc->ResultModel());
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    void TearDown() override
    {
        // The script captures this fixture and the view points at the document's model, so both
        // ties are cut before the base class tears down.
        SetModalScript(nullptr);
        table.setModel(nullptr);
        SearchFixture::TearDown();
    }

    // Answers the file dialog with path, remembering what it offered.
    void ScriptFileDialog(const QString& path)
    {
        // The path is captured by value because the script runs after this call has returned. An
        // empty path plays the user cancelling; a dialog of another kind is rejected.
        SetModalScript([this, path](QDialog& d) {
            auto* files = qobject_cast<QFileDialog*>(&d);
            if (!files)
                return static_cast<int>(QDialog::Rejected);
            offered = files->selectedFiles().value(0);
            title = files->windowTitle();
            if (path.isEmpty())
                return static_cast<int>(QDialog::Rejected);
            files->selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    QTableView table;
    QString offered;
    QString title;
};

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ResultExportTest, SelectedLinesInTheViewsColumnOrder)
{
    QHeaderView* header = table.horizontalHeader();
    header->setSectionHidden(2, true); // Ionisation
    // The order becomes 3, 0, 1, 2, 4, 5, 6; without hidden column 2 that leaves 3, 0, 1, 4, 5, 6.
    header->moveSection(3, 0);         // Arc first
    // Row 3 is selected before row 0, so the expected {0, 3} proves table order, not click order.
    table.selectRow(3);
    table.selectionModel()->select(table.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(ResultExport::ShownColumns(table), (std::vector<int>{3, 0, 1, 4, 5, 6}));
    EXPECT_EQ(ResultExport::SelectedRows(table), (std::vector<int>{0, 3}));

    QApplication::clipboard()->clear();
    ASSERT_TRUE(ResultExport::CopySelectedLines(*m_doc, table));
    // The clipboard takes the text as displayed, "3000.00" and "-", where the CSV below has 3000
    // and an empty field.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("20\tCu\t3000.00\t10\t-\t\n100\tFe\t2599.40\t1000\t-\t\n"));

    table.clearSelection();
    // The marker shows that a copy with nothing selected leaves the clipboard as it was.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    EXPECT_FALSE(ResultExport::CopySelectedLines(*m_doc, table));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(ResultExportTest, SaveAsCsvWritesTheColumnsShown)
{
    table.horizontalHeader()->setSectionHidden(6, true); // Reference
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.csv"));
    ScriptFileDialog(path);
    ASSERT_TRUE(ResultExport::SaveCsvAs(*m_doc, table, nullptr));
    EXPECT_EQ(title, QStringLiteral("Save the Lines as CSV"));
    // The document's title is "Filter1 [Metals]"; the bracketed part must not reach the proposed
    // name.
    EXPECT_TRUE(offered.endsWith(QStringLiteral("/Filter1.csv"))) << offered.toStdString();
    const QByteArray csv = FileBytes(path);
    EXPECT_TRUE(csv.startsWith("Element,Wavelength (\xc3\x85),Ionisation,Arc,Spark,Gas\r\nCu,3000,I,20,10,\r\n"))
        << csv.toStdString();
    // One header line and one for each result row, although no row is selected.
    EXPECT_EQ(csv.count("\r\n"), 1 + m_doc->ResultModel().rowCount());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ResultExportTest, CancelledOrUnwritableSaveWritesNothing)
{
    QTemporaryDir dir;
    ScriptFileDialog(QString());
    EXPECT_FALSE(ResultExport::SaveCsvAs(*m_doc, table, nullptr));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(m_boxes.Count(), 0u);

    // The folder "missing" does not exist, so the file cannot be created, and exactly one message
    // is due.
    const QString path = dir.filePath(QStringLiteral("missing/lines.csv"));
    ScriptFileDialog(path);
    EXPECT_FALSE(ResultExport::SaveCsvAs(*m_doc, table, nullptr));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_boxes.LastText().startsWith(QStringLiteral("The found lines could not be saved to ")))
        << m_boxes.LastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
