#pragma once

#include <vector>

class CTarvoDoc;
class QTableView;
class QWidget;

// The result table's commands that hand its lines to other programs: every
// found line saved as CSV (command 32881) and the selected lines copied as
// tab-separated text (32882, Ctrl+C). Both take the columns the table shows,
// in the order it shows them. The result table view answers these commands
// while it is the active view, where "Copy" (57634) is disabled, so that
// Ctrl+C has one command.
namespace ResultExport {

// The model columns the table's header shows, in its order.
std::vector<int> ShownColumns(const QTableView& table);
// The selected rows, in the list's order.
std::vector<int> SelectedRows(const QTableView& table);

// Asks for a file ("Save the Lines as CSV", "*.csv", the filter's title as
// name) and writes every found line into it. A failure is reported and
// writes nothing; false also when cancelled.
bool SaveCsvAs(CTarvoDoc& doc, const QTableView& table, QWidget* parent);
// The selected lines on the clipboard; false when none is selected.
bool CopySelectedLines(CTarvoDoc& doc, const QTableView& table);

} // namespace ResultExport
