#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CArchive;

// One column of a CStringTable; size and type are kept, not interpreted.
struct ColumnInfo {
    QString m_strName;
    int32_t m_nSize = 0;
    uint8_t m_nType = 0;
};

// A small table of texts with named columns, cells kept row after row.
class CStringTable {
public:
    CStringTable() = default;
    virtual ~CStringTable() = default;
    CStringTable(const CStringTable&) = default;
    CStringTable& operator=(const CStringTable&) = default;

    virtual void Serialize(CArchive& ar);

    // Returns the new column count.
    int AddColumn(const QString& name, uint8_t type, int32_t size);
    // Returns the new row count, or -1 when the row's size is not the column count.
    int AddRow(const QStringList& row);
    bool RemoveRow(int i);
    void ClearRows();
    void Clear();
    bool SetCell(int r, int c, const QString& text);
    bool GetCell(int r, int c, QString& text) const;
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetRowCount() const;
    // i must be a valid column index.
    QString GetColumnName(int i) const { return m_columns[static_cast<size_t>(i)].m_strName; }
    const ColumnInfo& GetColumn(int i) const { return m_columns[static_cast<size_t>(i)]; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }

private:
    bool CellIndex(int r, int c, qsizetype& index) const;

    std::vector<ColumnInfo> m_columns;
    QStringList m_cells;
};
