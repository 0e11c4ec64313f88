#pragma once

#include "reports/RtfTableSource.h"

#include <functional>

class CResultModel;

// The result table for its rich-text form: rows, captions and cells from the
// result model, the on-screen widths from the view that shows it (0 for a
// hidden column).
class CResultModelRtfSource : public IRtfTableSource {
public:
    using ColumnWidth = std::function<int(int column)>;

    CResultModelRtfSource(CResultModel& model, ColumnWidth columnWidth);

    bool IsTableEnabled() const override;
    bool IsResultByWavelengths() const override;
    int GetColumnCount() const override;
    int GetLayoutIndex(int column) const override;
    QString GetColumnCaption(int column) const override;
    int GetColumnWidth(int column) const override;
    int GetRowCount() const override;
    QString GetCellText(int row, int column, ResultColumns::CellColour& colour) override;

private:
    CResultModel& m_model;
    ColumnWidth m_columnWidth;
};
