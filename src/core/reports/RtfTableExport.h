#pragma once

#include "reports/RtfTableSource.h"

#include <QByteArray>

// The result table as rich text for reports: one line per row with tab stops
// as columns, in the Arial of font 0 of its own font table. Replaces rtf with
// the table's body: at most the first 100 rows in the list's order, of the
// columns shown that have an export width (ResultColumns::ExportWidth), cells
// coloured with entries nColourBase (black) to nColourBase + 3 (blue) of the
// colour table the report provides. A table that does not match the filter
// gives only the message that asks for a new Apply. The text opens with
// "\rtf1" without a brace and ends with one closing brace; it replaces
// "<table>" in a report template.
void BuildRtfDocument(IRtfTableSource& table, QByteArray& rtf, int nColourBase);
