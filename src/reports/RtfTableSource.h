#pragma once

#include <QColor>
#include <QString>

// What the rich-text form of the result table reads from the table as the
// user sees it. The result table view implements it over its list; the
// report engine and the tests use it without a window.
class IRtfTableSource {
public:
    // The column layout of the result (the table searched at the last Apply).
    enum Layout { LayoutByWavelengths, LayoutByElements };

    virtual ~IRtfTableSource() = default;

    // False while the table does not match the filter's settings (the view
    // is disabled and drawn grey).
    virtual bool IsTableEnabled() const = 0;
    virtual Layout GetLayout() const = 0;

    // The list's columns by index (not the on-screen order).
    virtual int GetColumnCount() const = 0;
    // The header's caption as stored, with its blanks.
    virtual QString GetColumnCaption(int column) const = 0;
    // The on-screen width in pixels; 0 for a column hidden in the Columns dialog.
    virtual int GetColumnWidth(int column) const = 0;

    // The list's rows in their current order.
    virtual int GetRowCount() const = 0;
    // The cell's text as shown and its text colour (black, red, dark green or
    // blue). Not const: fetching a cell may move the result set.
    virtual QString GetCellText(int row, int column, QColor& textColour) = 0;
};
