#pragma once

#include "reports/RtfTableSource.h"

#include <QByteArray>

// The result table as rich text for reports: one line per row with tab stops
// as columns, in the font table's Arial of font 0.

// Width of a column in the rich text, in twips; 0 for a column never exported.
int ExportWidth(IRtfTableSource::Layout layout, int column);

// Replaces rtf with the table's body: at most the first 100 rows in the
// list's order, cells coloured with entries nColourBase (black) to
// nColourBase + 3 (blue) of the colour table the report provides. A table
// that does not match the filter gives only the message that asks for a new
// Apply. The text opens with "\rtf1" without a brace and ends with one
// closing brace; it replaces "<table>" in a report template.
void BuildRtfDocument(IRtfTableSource& table, QByteArray& rtf, int nColourBase);
