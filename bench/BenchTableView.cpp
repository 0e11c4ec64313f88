/*
 * Stands in for the result table without drawing: it asks the document's result model for the
 * cells of one visible page and passes a chosen row's line to the document. Both methods do
 * nothing when the view has no CTarvoDoc.
 */
#include "BenchTableView.h"

#include "filter/ResultModel.h"
#include "filter/TarvoDoc.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {
// The roles the table's delegate asks of a cell it draws, in one request.
constexpr int kRoles[] = {Qt::FontRole,       Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::CheckStateRole,
                          Qt::DecorationRole, Qt::DisplayRole,       Qt::BackgroundRole};
} // namespace

// Only the document's current line changes, and it stays as it was when LineAt finds no line for
// the row.
void CBenchTableView::SelectAndFocusRow(int row)
{
    auto* doc = dynamic_cast<CTarvoDoc*>(GetDocument());
    if (!doc)
        return;
    double wave = 0, intensity = 0;
    QString element;
    if (doc->ResultModel().LineAt(row, wave, intensity, element))
        doc->SetCurrentLine(wave, intensity, element);
}

long long CBenchTableView::PaintPage()
{
    auto* doc = dynamic_cast<CTarvoDoc*>(GetDocument());
    if (!doc)
        return 0;
    CResultModel& model = doc->ResultModel();
    std::vector<QModelRoleData> cell(std::begin(kRoles), std::end(kRoles));
    long long chars = 0;
    // The page ends at the last row when fewer than kVisibleRows remain; a top row at or past the
    // end reads nothing and gives 0.
    const int last = std::min(model.rowCount(), m_nTopRow + kVisibleRows);
    for (int row = m_nTopRow; row < last; ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            model.multiData(model.index(row, column), cell);
            for (const QModelRoleData& d : cell)
                chars += d.role() == Qt::DisplayRole ? d.data().toString().size() : d.data().isValid();
        }
    return chars;
}
