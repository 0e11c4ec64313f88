#pragma once

#include "reports/RtfTableSource.h"

#include <QByteArray>

// Rows the table of a report lists at most.
constexpr int kRtfTableMaxRows = 100;

// The result table as rich text for reports: one line per row with tab stops
// as columns, in the Arial of font 0 of its own font table. Replaces rtf with
// the table's body: at most the first kRtfTableMaxRows rows in the list's
// order, of the columns shown that have an export width
// (ResultColumns::ExportWidth), cells coloured with entries nColourBase
// (black) to nColourBase + 3 (blue) of the colour table the report provides.
// The three heading lines (rule, captions, rule) carry the mark
// CRtfReader::kTableHeadingMark and the other lines of the table
// CRtfReader::kTableBodyMark, so that printing repeats the headings on every
// page the table reaches. A table that does not match the filter gives only
// the message that asks for a new Apply. The text opens with "\rtf1" without
// a brace and ends with one closing brace; it replaces "<table>" in a report
// template.
void BuildRtfDocument(IRtfTableSource& table, QByteArray& rtf, int nColourBase);
