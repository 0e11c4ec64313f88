#pragma once

#include "data/ElementInfo.h"

#include <QAbstractTableModel>

class CIdentification;

// The ranked elements of an identification: place, element, score, peaks
// matched, strong lines with a peak, and the evidence in words. Elements
// that took no peak are shown grey.
class CElementRanksModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kRank, kElement, kScore, kPeaks, kStrong, kEvidence, kColumns };

    CElementRanksModel(const CIdentification& identification, const ElementSlotTable& elements,
                       QObject* parent = nullptr);

    // Call after the identification changed.
    void Reset();
    QString CellText(int row, int column) const;
    // The element's symbol at a row, empty outside.
    QString Symbol(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const CIdentification& m_identification;
    const ElementSlotTable& m_elements;
};
