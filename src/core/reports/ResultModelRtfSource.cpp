/*
 * Hands the result model to the rich-text table writer through IRtfTableSource. Apart from the
 * widths, each answer is read from the model when asked for, so it follows the model's current
 * state. The model is held by reference and must outlive this object.
 */
#include "reports/ResultModelRtfSource.h"

#include "filter/ResultModel.h"

CResultModelRtfSource::CResultModelRtfSource(CResultModel& model, ColumnWidth columnWidth)
    : m_model(model), m_columnWidth(std::move(columnWidth))
{
}

bool CResultModelRtfSource::IsTableEnabled() const
{
    return m_model.IsTableEnabled();
}

bool CResultModelRtfSource::IsResultByWavelengths() const
{
    return m_model.ResultByWavelengths();
}

int CResultModelRtfSource::GetColumnCount() const
{
    return m_model.columnCount();
}

int CResultModelRtfSource::GetLayoutIndex(int column) const
{
    return m_model.LayoutIndex(column);
}

QString CResultModelRtfSource::GetColumnCaption(int column) const
{
    return m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int CResultModelRtfSource::GetColumnWidth(int column) const
{
    // Without a width function every column is 1 wide, so none counts as hidden.
    return m_columnWidth ? m_columnWidth(column) : 1;
}

int CResultModelRtfSource::GetRowCount() const
{
    return m_model.rowCount();
}

QString CResultModelRtfSource::GetCellText(int row, int column, ResultColumns::CellColour& colour)
{
    const QString text = m_model.CellText(row, column);
    colour = m_model.CellStyle(row, column).text;
    return text;
}
