#pragma once

#include "data/ElementInfo.h"

#include <QAbstractTableModel>

class CIdentification;

// The per-peak table of an identification: the peak as the list gives it,
// its intensity, the line assigned to it, the distance, the line's strength
// and the other candidates, best first.
class CPeakTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kRow, kPeak, kIntensity, kLine, kDistance, kStrength, kAlternatives, kColumns };
    // Alternatives a cell shows; its tool tip shows them all.
    static constexpr int kShownAlternatives = 3;

    CPeakTableModel(const CIdentification& identification, const ElementSlotTable& elements, QObject* parent = nullptr);

    void Reset();
    QString CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool Nanometres() const;

    const CIdentification& m_identification;
    const ElementSlotTable& m_elements;
};
