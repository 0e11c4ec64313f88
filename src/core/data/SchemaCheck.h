#pragma once

#include <QString>

class CDaoDatabase;

// What the log-on checks of the columns of the two databases, beyond their
// tables: every column the program reads or writes is there and holds what
// the program takes from it (whole numbers, numbers, text, binary data, the
// key the database gives). A column the program copies without reading it
// may have any type. Each check raises CDaoException (ItemNotFound for a
// missing column, DataTypeMismatch for a wrong type) with a message that
// names the file, the table and the column.
namespace SchemaCheck {

// The tables ElementLines, Elements, WaveLengths and PropertyEn.
void CheckLinesColumns(CDaoDatabase& db, const QString& path);
// The tables Filters and GroupElem; a column that later versions added
// (Schema::kAddedFiltersColumns) may be missing, else it must hold whole
// numbers.
void CheckFiltersColumns(CDaoDatabase& db, const QString& path);
// Adds the columns of Schema::kAddedFiltersColumns that the filters
// database lacks, with 0 in every row; nothing else changes.
void AddMissingColumns(CDaoDatabase& db);

} // namespace SchemaCheck
