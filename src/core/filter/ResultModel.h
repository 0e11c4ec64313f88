#pragma once

#include "filter/ResultColumns.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <utility>
#include <vector>

class CTarvoDoc;

// The found lines of a filter document as a table: one row per line of the
// document's result set, the columns of the layout of its table choice. No
// row is copied: a cell is read from the result set when it is asked for,
// moving the set relatively from the row read last. The model also keeps the
// columns' sort marks and sorts the result set by them.
class CResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Sort marks of a column.
    enum SortMark { kNotSorted = -1, kAscending = 0, kDescending = 1 };
    // The sort mark of a header section (headerData).
    static constexpr int SortMarkRole = Qt::UserRole + 1;

    explicit CResultModel(CTarvoDoc& doc, QObject* parent = nullptr);

    // Empties the table before a search: no rows, no sort marks, no position;
    // the columns too when deleteColumns is set.
    bool ResetTable(bool deleteColumns);
    // After a search: the columns of the document's table choice when
    // createColumns is set (a column without caption is left out), and as
    // many rows as the result set holds. Nothing while the set is closed.
    void FillTable(bool createColumns);

    // A disabled table no longer matches the filter: its cells are grey.
    void SetTableEnabled(bool enabled);
    bool IsTableEnabled() const { return m_bEnabled; }

    // "  " + the English caption + "  " from TableHeader; empty when the
    // name has none (or on a database error, which is shown).
    QString LookupCaption(const QString& name) const;

    // The layout column a model column shows, -1 outside.
    int LayoutIndex(int column) const;
    // The result's layout: true for WaveLengths.
    bool ResultByWavelengths() const;

    // Cell text and style at a row, read from the result set.
    QString CellText(int row, int column);
    ResultColumns::CellStyle CellStyle(int row, int column);
    // The line of a row as the graph holds it: its wavelength, its intensity
    // (ResultColumns::GraphIntensity) and its element.
    // False when the row cannot be read.
    bool LineAt(int row, double& wave, double& intensity, QString& element);

    // --- sorting ---
    int GetSortMark(int column) const;
    // Every column but except (-1: all) loses its mark.
    void ClearSortMarks(int except);
    // The column's mark goes -1 -> 0 -> 1 -> 0; -1 changes nothing.
    void ToggleSortMark(int column);
    // The sort fields of the marked columns in column order, " DESC" for
    // descending ones, joined by ", "; empty without marks.
    QString BuildSortClause() const;
    // Sorts the result set by the marks (busy meanwhile), fills the rows
    // again, emits sortApplied and tells the document that its result was
    // reordered. A database error is shown; false then.
    bool ApplySort();

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The rows were sorted again; the view announces its selection anew.
    void sortApplied();

private:
    struct Column {
        int layoutIndex;
        QString caption;
        int mark = kNotSorted;
    };

    // The texts and styles of the cells of the row read last: the view asks
    // for a cell's text and colours one after the other, cell by cell along
    // a row, and they come from one read of the row.
    struct RowCells {
        int row = -1;
        bool nanometres = false;
        QVector<QString> texts;
        QVector<ResultColumns::CellStyle> styles;
    };
    // The cells of a row; null when the row cannot be read.
    const RowCells* Cells(int row);
    void DropCells() { m_cells.row = -1; }

    // A role of a cell inside the table.
    QVariant CellData(int row, int column, int role) const;

    // Makes row the result set's current record; false when it cannot.
    bool MoveTo(int row) const;
    CDaoVariant Field(const char* name) const;
    void MapFields();
    // A database error of a cell read: shown once per fill, so that a damaged
    // result cannot raise a box for every cell painted.
    void ReportReadError(const QString& description) const;

    CTarvoDoc& m_doc;
    QVector<Column> m_columns;
    int m_nRowCount = 0;
    mutable int m_nCurrentRecord = -1;
    bool m_bEnabled = false;
    mutable bool m_bReadErrorShown = false;
    // Result-set field index of each field of the result's column list.
    QVector<int> m_anFieldIndex;
    // The column-list index of each field name the formats asked for, by the
    // address of the name (the formats name their fields by literals).
    mutable std::vector<std::pair<const char*, int>> m_fieldOfName;
    RowCells m_cells;
};
