/*
 * Keeps a table of texts as one flat list, row after row: the cell at row r and column c lies at r
 * * columns + c, and the row count is derived from the list's length. Columns therefore have to be
 * complete before the first row goes in, as a later column would shift the cells of the rows
 * present. Serialize stores the columns before the cells and reads them back in that order.
 */
#include "filter/StringTable.h"

#include "filter/Archive.h"

int CStringTable::AddColumn(const QString& name, uint8_t type, int32_t size)
{
    m_columns.push_back(ColumnInfo{name, size, type});
    return GetColumnCount();
}

int CStringTable::AddRow(const QStringList& row)
{
    // A row of another length would shift every cell added after it.
    if (row.size() != GetColumnCount())
        return -1;
    m_cells.append(row);
    return GetRowCount();
}

bool CStringTable::RemoveRow(int i)
{
    if (i < 0 || i >= GetRowCount())
        return false;
    const qsizetype columns = GetColumnCount();
    // With 2 columns, removing row 1 takes out cells 2 and 3, and the rows below move up by one.
    m_cells.remove(i * columns, columns);
    return true;
}

void CStringTable::ClearRows()
{
    m_cells.clear();
}

void CStringTable::Clear()
{
    m_columns.clear();
    m_cells.clear();
}

int CStringTable::GetRowCount() const
{
    // A table without columns counts as having no rows, which also avoids dividing by zero. With 2
    // columns, 6 cells make 3 rows.
    return m_columns.empty() ? 0 : static_cast<int>(m_cells.size() / qsizetype(m_columns.size()));
}

bool CStringTable::CellIndex(int r, int c, qsizetype& index) const
{
    if (r < 0 || c < 0)
        return false;
    index = qsizetype(r) * GetColumnCount() + c;
    return index < m_cells.size();
}

bool CStringTable::SetCell(int r, int c, const QString& text)
{
    qsizetype index = 0;
    if (!CellIndex(r, c, index))
        return false;
    m_cells[index] = text;
    return true;
}

bool CStringTable::GetCell(int r, int c, QString& text) const
{
    qsizetype index = 0;
    if (!CellIndex(r, c, index))
        return false;
    text = m_cells[index];
    return true;
}

void CStringTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_columns.size());
        for (const ColumnInfo& col : m_columns)
            ar << col.m_strName << col.m_nType << col.m_nSize;
        ar << int32_t(m_cells.size());
        for (const QString& cell : m_cells)
            ar << cell;
        return;
    }
    // Reading appends to the columns and cells already present, so the table must be empty
    // beforehand to equal the stored one.
    int32_t columns = 0;
    ar >> columns;
    if (columns < 0)
        throw CArchiveException(CArchiveException::badSchema);
    for (int32_t i = 0; i < columns; ++i) {
        ColumnInfo col;
        ar >> col.m_strName >> col.m_nType >> col.m_nSize;
        AddColumn(col.m_strName, col.m_nType, col.m_nSize);
    }
    int32_t cells = 0;
    ar >> cells;
    if (cells < 0)
        throw CArchiveException(CArchiveException::badSchema);
    for (int32_t i = 0; i < cells; ++i) {
        QString cell;
        ar >> cell;
        m_cells.append(cell);
    }
}
