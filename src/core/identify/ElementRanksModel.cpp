/*
 * Presents the ranking held by an identification as a flat, read-only table for Qt views. Nothing
 * is copied or cached: cell texts, colours and the row count are read from the referenced
 * identification at each call. Both referenced objects must therefore outlive the model, and Reset
 * has to follow a change of the result. CellText builds the texts, and data() uses it for the
 * cells as well as for the tooltips.
 */
#include "identify/ElementRanksModel.h"

#include "identify/Identification.h"
#include "identify/IdentifyText.h"

#include <QBrush>
#include <QColor>

CElementRanksModel::CElementRanksModel(const CIdentification& identification, const ElementSlotTable& elements,
                                       QObject* parent)
    : QAbstractTableModel(parent), m_identification(identification), m_elements(elements)
{
}

// Brackets no work of its own, because the result has been replaced elsewhere by then. The pair
// makes attached views drop their indexes and ask for the counts and texts again.
void CElementRanksModel::Reset()
{
    beginResetModel();
    endResetModel();
}

int CElementRanksModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_identification.m_result.elements.size());
}

int CElementRanksModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QString CElementRanksModel::Symbol(int row) const
{
    const auto& ranks = m_identification.m_result.elements;
    return row >= 0 && row < int(ranks.size()) ? m_elements[size_t(ranks[size_t(row)].slot)].symbol : QString();
}

QString CElementRanksModel::CellText(int row, int column) const
{
    const auto& ranks = m_identification.m_result.elements;
    if (row < 0 || row >= int(ranks.size()))
        return QString();
    const ElementRank& e = ranks[size_t(row)];
    switch (column) {
    case kRank:
        // The result lists elements best first, so the place is just the row plus one: row 0 shows
        // 1.
        return QString::number(row + 1);
    case kElement:
        return Symbol(row);
    case kScore:
        return IdentifyText::Score(e.score);
    case kPeaks:
        return QStringLiteral("%1 of %2").arg(e.peaksAssigned).arg(qulonglong(m_identification.m_result.PeakCount()));
    case kStrong:
        // An element without strong lines in the range gets a dash instead of "0 of 0".
        return e.strongLines == 0 ? QStringLiteral("-")
                                  : QStringLiteral("%1 of %2").arg(e.strongMatched).arg(e.strongLines);
    case kEvidence:
        return IdentifyText::Evidence(e, m_identification.m_result.PeakCount(), m_elements,
                                      m_identification.m_format.unit == WaveUnit::Nanometre);
    default:
        return QString();
    }
}

QVariant CElementRanksModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::ToolTipRole:
        // The tooltip is the evidence whichever column is hovered, so it can be read in full when
        // that column is narrow.
        return CellText(index.row(), kEvidence);
    case Qt::ForegroundRole:
        // Unlike CellText, this does not check the row. It relies on the index belonging to the
        // current result, which is why Reset must not be forgotten when the list gets shorter.
        if (!m_identification.m_result.elements[size_t(index.row())].present)
            return QBrush(QColor(128, 128, 128));
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == kRank || index.column() == kScore)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CElementRanksModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kRank:
        return QStringLiteral("Rank");
    case kElement:
        return QStringLiteral("Element");
    case kScore:
        return QStringLiteral("Score");
    case kPeaks:
        return QStringLiteral("Peaks");
    case kStrong:
        return QStringLiteral("Strong lines");
    case kEvidence:
        return QStringLiteral("Evidence");
    default:
        return QVariant();
    }
}
