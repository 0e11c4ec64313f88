/*
 * Feeds a Qt table view from the document's current element without keeping a copy of the texts.
 * The size last announced to the views is held in the model and, once constructed, changes only
 * between the begin and end calls of Refresh, while the cells are fetched live from the document.
 * Whoever changes the current element or its table has to call Refresh, since nothing here listens
 * to the document.
 */
#include "filter/LocalLimitsModel.h"

#include "filter/TarvoDoc.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

CLocalLimitsModel::CLocalLimitsModel(CTarvoDoc& doc, QObject* parent) : QAbstractTableModel(parent), m_pDoc(&doc)
{
    if (const CStringTable* table = Table()) {
        m_nRows = table->GetRowCount();
        m_nColumns = table->GetColumnCount();
    }
}

const CStringTable* CLocalLimitsModel::Table() const
{
    // The QPointer turns null when the document is destroyed, and the model then has no table.
    const ElementEntry* entry = m_pDoc ? m_pDoc->CurrentElement() : nullptr;
    return entry ? &entry->m_localLimits : nullptr;
}

void CLocalLimitsModel::Refresh()
{
    const CStringTable* table = Table();
    const int rows = table ? table->GetRowCount() : 0;
    // Without an element the list keeps its columns.
    const int columns = table ? table->GetColumnCount() : m_nColumns;
    // A changed column count resets the model, which costs the views their selection; the row
    // steps below keep it.
    if (columns != m_nColumns) {
        beginResetModel();
        m_nRows = rows;
        m_nColumns = columns;
        endResetModel();
        return;
    }
    // Going from 3 rows to 5 inserts 3 to 4; going from 5 to 3 removes 3 to 4.
    if (rows > m_nRows) {
        beginInsertRows(QModelIndex(), m_nRows, rows - 1);
        m_nRows = rows;
        endInsertRows();
    } else if (rows < m_nRows) {
        beginRemoveRows(QModelIndex(), rows, m_nRows - 1);
        m_nRows = rows;
        endRemoveRows();
    }
    // Kept rows may now belong to another element, so all are announced as changed; an empty list
    // has no valid corner index.
    if (m_nRows > 0 && m_nColumns > 0)
        emit dataChanged(index(0, 0), index(m_nRows - 1, m_nColumns - 1), {Qt::DisplayRole});
    if (m_nColumns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_nColumns - 1);
}

int CLocalLimitsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_nRows;
}

int CLocalLimitsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_nColumns;
}

QVariant CLocalLimitsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    const CStringTable* table = Table();
    QString text;
    if (!table || !table->GetCell(index.row(), index.column(), text))
        return QVariant();
    return text;
}

QVariant CLocalLimitsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole || section < 0 || section >= m_nColumns)
        return QVariant();
    const CStringTable* table = Table();
    // The live table can have fewer columns than were last announced.
    if (table && section < table->GetColumnCount())
        return table->GetColumnName(section);
    // The columns of a local windows table, for a list without an element.
    return LoadResString(section == 0 ? IDS_MIN : IDS_MAX);
}
