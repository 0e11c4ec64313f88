/*
 * Turns the state of the result table, meaning its header order and its selection, into plain
 * lists of column and row numbers, and hands these with the document to ResultTextExport, which
 * produces the text. Saving first asks for a path and reports a failed write itself, so its caller
 * needs no message of its own. Copying puts the text on the clipboard.
 */
#include "views/ResultExport.h"

#include "filter/TarvoDoc.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"
#include "reports/ResultTextExport.h"
#include "resources/ResourceIds.h"
#include "views/HeaderColumnList.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardPaths>
#include <QTableView>
#include <algorithm>

namespace ResultExport {

namespace {
// The filter's title without the bracket of its group, fit for a file name.
QString FileNameOf(const CTarvoDoc& doc)
{
    QString name = doc.GetTitle();
    // "Lines A [Group 1]" is cut at index 7 to "Lines A". A title that begins with " [" has its
    // bracket at 0 and stays whole, as cutting there would leave nothing.
    const int bracket = name.indexOf(QLatin1String(" ["));
    if (bracket > 0)
        name.truncate(bracket);
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (kForbidden.contains(c))
            c = QLatin1Char('_');
    // Runs of white space become one blank and the ends are trimmed, so a title of blanks alone
    // comes out empty and takes the fallback name.
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("Lines") : name;
}
} // namespace

std::vector<int> ShownColumns(const QTableView& table)
{
    return CHeaderColumnList::ShownColumns(*table.horizontalHeader());
}

std::vector<int> SelectedRows(const QTableView& table)
{
    std::vector<int> rows;
    // Qt's selectedRows() returns only rows selected across their full width, which is why single
    // cells need the second pass below.
    if (const QItemSelectionModel* selection = table.selectionModel())
        for (const QModelIndex& index : selection->selectedRows())
            rows.push_back(index.row());
    // A selection of cells rather than rows counts by its rows.
    if (rows.empty())
        if (const QItemSelectionModel* selection = table.selectionModel())
            for (const QModelIndex& index : selection->selectedIndexes())
                rows.push_back(index.row());
    // Several cells of one row give its number several times, and std::unique drops only
    // neighbouring duplicates, so the sort must come first: 5, 2, 5 becomes 2, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool SaveCsvAs(CTarvoDoc& doc, const QTableView& table, QWidget* parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog dlg(parent, QStringLiteral("Save the Lines as CSV"), folder);
    dlg.setObjectName(QStringLiteral("SaveLinesCsv"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QStringLiteral("CSV files (*.csv)"));
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    dlg.selectFile(FileNameOf(doc) + QStringLiteral(".csv"));
    if (RunModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    // Only the first chosen path is used; the check above has made sure there is one.
    const QString path = dlg.selectedFiles().constFirst();
    QString error;
    if (!ResultTextExport::SaveCsv(doc, ShownColumns(table), path, &error)) {
        AfxMessageBox(FormatResString(IDS_CSV_NOT_SAVED, QDir::toNativeSeparators(path), error), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CopySelectedLines(CTarvoDoc& doc, const QTableView& table)
{
    const std::vector<int> rows = SelectedRows(table);
    // With nothing selected, the clipboard keeps what it held.
    if (rows.empty())
        return false;
    QApplication::clipboard()->setText(ResultTextExport::RowsText(doc.ResultModel(), rows, ShownColumns(table)));
    return true;
}

} // namespace ResultExport
