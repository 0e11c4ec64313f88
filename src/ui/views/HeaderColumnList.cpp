/*
 * Gives the columns of a table view by logical number, which stays the same when the user drags a
 * section elsewhere. The number of columns and the captions come from the model, the widths from
 * the horizontal header. The view is held by a QPointer, so once it is destroyed reads give 0, an
 * empty text or kHidden and SetColumnWidth does nothing.
 */
#include "views/HeaderColumnList.h"

#include <QAbstractItemModel>
#include <QHeaderView>

CHeaderColumnList::CHeaderColumnList(QTableView& view) : m_pView(&view) {}

QHeaderView* CHeaderColumnList::Header() const
{
    return m_pView ? m_pView->horizontalHeader() : nullptr;
}

int CHeaderColumnList::GetColumnCount() const
{
    const QAbstractItemModel* model = m_pView ? m_pView->model() : nullptr;
    return model ? model->columnCount() : 0;
}

QString CHeaderColumnList::GetColumnCaption(int column) const
{
    const QAbstractItemModel* model = m_pView ? m_pView->model() : nullptr;
    return model ? model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

int CHeaderColumnList::GetColumnWidth(int column) const
{
    const QHeaderView* header = Header();
    if (!header || column < 0 || column >= header->count() || header->isSectionHidden(column))
        return kHidden;
    return header->sectionSize(column);
}

void CHeaderColumnList::SetColumnWidth(int column, int width)
{
    QHeaderView* header = Header();
    if (!header || column < 0 || column >= header->count())
        return;
    if (width == kHidden) {
        header->setSectionHidden(column, true);
        return;
    }
    // Showing comes before sizing, because the size hint of a hidden section is 0.
    header->setSectionHidden(column, false);
    header->resizeSection(column, width == kFitHeader ? header->sectionSizeHint(column) : width);
}

std::vector<int> CHeaderColumnList::ShownColumns(const QHeaderView& header)
{
    std::vector<int> columns;
    // With section 2 dragged to the front of three, the result is 2, 0, 1.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (logical >= 0 && !header.isSectionHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}
