#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class CStringTable;
class CTarvoDoc;

// The local wavelength windows of the document's current element, read cell
// by cell from its table. The row count is the one of the last Refresh, so
// that rows kept across a change keep their selection, as in a list whose
// item count is set without invalidating the shown rows.
class CLocalLimitsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CLocalLimitsModel(CTarvoDoc& doc, QObject* parent = nullptr);

    // Takes the current element's row count; rows beyond it go, new ones are
    // added at the end, and every shown cell is read again.
    void Refresh();
    // The current element's table, or null.
    const CStringTable* Table() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPointer<CTarvoDoc> m_pDoc;
    int m_nRows = 0;
    int m_nColumns = 2;
};
