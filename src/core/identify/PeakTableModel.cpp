/*
 * Presents an identification as a table with one row per peak. Nothing is stored per cell: views
 * ask data, which gets its display text from CellText, and that reads the peak and its assigned
 * line from m_identification by the same row index. After the identification changes, Reset has to
 * be called for views to ask again.
 */
#include "identify/PeakTableModel.h"

#include "identify/Identification.h"
#include "identify/IdentifyText.h"
#include "identify/LinePrecision.h"

#include <QBrush>
#include <QColor>

CPeakTableModel::CPeakTableModel(const CIdentification& identification, const ElementSlotTable& elements,
                                 QObject* parent)
    : QAbstractTableModel(parent), m_identification(identification), m_elements(elements)
{
}

// No data is touched between the two calls; the pair alone makes attached views drop what they
// know of the rows.
void CPeakTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}

bool CPeakTableModel::Nanometres() const
{
    return m_identification.m_format.unit == WaveUnit::Nanometre;
}

int CPeakTableModel::rowCount(const QModelIndex& parent) const
{
    // Peaks and result can differ in length, for instance with peaks read but no result yet. The
    // smaller count keeps a row valid in both: 12 peaks with an empty result show no rows.
    return parent.isValid() ? 0 : int(std::min(m_identification.m_peaks.size(), m_identification.m_result.PeakCount()));
}

int CPeakTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QString CPeakTableModel::CellText(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const Peak& peak = m_identification.m_peaks[size_t(row)];
    const IdentifyResult& r = m_identification.m_result;
    const std::optional<CandidateLine> line = r.AssignedLine(size_t(row));
    switch (column) {
    case kRow:
        return QString::number(peak.lineNo);
    case kPeak:
        // The value as given, in the list's own unit, which is also the unit named in the header;
        // 12 digits drop trailing zeros, so 3247.540 shows as 3247.54.
        return QString::number(peak.given, 'g', 12);
    case kIntensity:
        return peak.intensity ? QString::number(*peak.intensity, 'g', 12) : QString();
    case kLine:
        return line ? IdentifyText::LineLabel(*line, m_elements, Nanometres()) : QStringLiteral("-");
    case kDistance:
        return line ? LinePrecision::DistanceText(line->distance, Nanometres()) : QString();
    case kStrength:
        // Strength is kept as a fraction and shown in percent: 0.256 becomes "25.6".
        return line ? QString::number(line->strength * 100, 'f', 1) : QString();
    case kAlternatives:
        return IdentifyText::Alternatives(r, size_t(row), m_elements, Nanometres(), kShownAlternatives);
    default:
        return QString();
    }
}

QVariant CPeakTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::ToolTipRole:
        // The cell stops at kShownAlternatives; the tooltip passes no such limit.
        if (index.column() == kAlternatives)
            return IdentifyText::Alternatives(m_identification.m_result, size_t(index.row()), m_elements, Nanometres());
        return QVariant();
    case Qt::ForegroundRole:
        // The column is not looked at, so a peak without an assigned line has its whole row in
        // dark red.
        if (!m_identification.m_result.AssignedLine(size_t(index.row())))
            return QBrush(QColor(160, 0, 0));
        return QVariant();
    case Qt::TextAlignmentRole:
        // The first test relies on the order of the column constants: a column placed before
        // kIntensity is right-aligned too.
        if (index.column() <= kIntensity || index.column() == kDistance || index.column() == kStrength)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CPeakTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString unit = WaveUnitName(m_identification.m_format.unit);
    switch (section) {
    case kRow:
        return QStringLiteral("Row");
    case kPeak:
        return QStringLiteral("Peak, %1").arg(unit);
    case kIntensity:
        return QStringLiteral("Intensity");
    case kLine:
        return QStringLiteral("Assigned line");
    case kDistance:
        return QStringLiteral("Distance, %1").arg(unit);
    case kStrength:
        return QStringLiteral("Strength, %");
    case kAlternatives:
        return QStringLiteral("Other candidates");
    default:
        return QVariant();
    }
}
