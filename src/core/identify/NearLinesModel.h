#pragma once

#include "identify/LineStore.h"
#include "identify/LinesNear.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

// The lines near a wavelength as the window's table shows them: element,
// stage, wavelength with every stored digit, signed distance, then arc and
// spark (Lines Length) or excitation, brightness and light source (Lines of
// Elements), and the line's reference; in Å or nm as the window's unit.
class CNearLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CNearLinesModel(QObject* parent = nullptr);

    void SetLines(std::vector<NearLine> lines, LineTable table, bool nanometres);
    const std::vector<NearLine>& Lines() const { return m_lines; }
    LineTable Table() const { return m_table; }

    QString CellText(int row, int column) const;
    // The rows, each once in ascending order, as tab-separated lines.
    QString RowsText(std::vector<int> rows) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<NearLine> m_lines;
    LineTable m_table = LineTable::WaveLengths;
    bool m_bNanometres = false;
};
