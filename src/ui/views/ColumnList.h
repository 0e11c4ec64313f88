#pragma once

#include <QString>

// The columns of a list as the Columns dialog sees them: by index, each with
// its caption as stored (the result table's captions keep a blank pair at
// both ends) and its width on screen.
class IColumnList {
public:
    // Widths with a meaning of their own.
    static constexpr int kHidden = 0;
    // The width that fits the column's header text.
    static constexpr int kFitHeader = -2;

    virtual ~IColumnList() = default;
    virtual int GetColumnCount() const = 0;
    virtual QString GetColumnCaption(int column) const = 0;
    // 0 for a hidden column.
    virtual int GetColumnWidth(int column) const = 0;
    // A width in pixels, kHidden or kFitHeader.
    virtual void SetColumnWidth(int column, int width) = 0;
};
