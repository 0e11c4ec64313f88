#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class CResultModel;
class CTarvoDoc;
class QIODevice;

// The found lines as plain text for other programs: the whole result as CSV
// (every line, not only the hundred of the report) with the stored values,
// and chosen rows as tab-separated text for the clipboard with the texts the
// table shows, their blanks trimmed and runs of blanks made one. Columns are
// model columns, given in the order the list shows them (hidden ones left
// out).
namespace ResultTextExport {

// Every model column in index order.
std::vector<int> AllColumns(const CResultModel& model);

// The cell as the export writes it.
QString CellText(CResultModel& model, int row, int column);
// The captions of the columns, trimmed; the wavelength's caption carries the
// unit the cells are in: "Wavelength (Å)" or "Wavelength (nm)".
std::vector<QString> Captions(const CResultModel& model, const std::vector<int>& columns, bool nanometres);

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a
// quote or a line break.
QString CsvField(const QString& text);

// The header and every row of the document's result in the list's order, as
// UTF-8 CSV with CRLF line ends. The fields are the stored values, not the
// cells: a number with every digit it is stored with (a wavelength in the
// display unit), an empty field for NULL; texts as the table shows them.
// False when the device refused the text or the result could not be read
// (error, when given, then holds the database's description).
bool WriteCsv(CTarvoDoc& doc, const std::vector<int>& columns, QIODevice& device, QString* error = nullptr);
QByteArray ResultCsv(CTarvoDoc& doc, const std::vector<int>& columns);
// Writes the CSV into path through a file beside it, so that a failed save
// leaves no file and an existing one as it was; the wait cursor shows
// meanwhile. On failure error holds the reason.
bool SaveCsv(CTarvoDoc& doc, const std::vector<int>& columns, const QString& path, QString* error);

// The rows (model row numbers, taken in the list's order, each once, those
// outside the table left out) as lines of tab-separated cells, each line
// ending with "\n"; empty without rows.
QString RowsText(CResultModel& model, std::vector<int> rows, const std::vector<int>& columns);

} // namespace ResultTextExport
