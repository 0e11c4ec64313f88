#pragma once

#include "filter/ResultColumns.h"

#include <QString>

// What the rich-text form of the result table reads from the table as the
// user sees it. CResultModelRtfSource gives it over the result model and the
// view's column widths; tests give it without a window.
class IRtfTableSource {
public:
    virtual ~IRtfTableSource() = default;

    // False while the table does not match the filter's settings (the view
    // is disabled and drawn grey).
    virtual bool IsTableEnabled() const = 0;
    // The result's layout: true for LayoutByWavelengths (table WaveLengths
    // at the last Apply), false for LayoutByElements.
    virtual bool IsResultByWavelengths() const = 0;

    // The list's columns by index (not the on-screen order).
    virtual int GetColumnCount() const = 0;
    // The layout column (ResultColumns) a list column shows; -1 for none.
    virtual int GetLayoutIndex(int column) const = 0;
    // The header's caption as stored, with its blanks.
    virtual QString GetColumnCaption(int column) const = 0;
    // The on-screen width in pixels; 0 for a column hidden in the Columns dialog.
    virtual int GetColumnWidth(int column) const = 0;

    // The list's rows in their current order.
    virtual int GetRowCount() const = 0;
    // The cell's text as shown and its text colour. Not const: fetching a
    // cell moves the result set.
    virtual QString GetCellText(int row, int column, ResultColumns::CellColour& colour) = 0;
};
