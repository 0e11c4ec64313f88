/*
 * Computes the rectangles of a periodic table from three sizes and finds which element slots a
 * point selects. The constructor fixes the cell and label sizes, CellRect turns a zero-based
 * column and row into pixels, and ElementRect chooses the cell for an element. The two functions
 * at the end test a point against these same rectangles, so a change to the geometry moves the
 * click areas with it.
 */
#include "groups/PeriodicTableLayout.h"

#include <algorithm>

CPeriodicTableLayout::CPeriodicTableLayout(QSize a, QSize b, QSize c)
{
    m_nLabelWidth = b.width() + 8;
    m_nLabelHeight = b.height() + 4;
    // A cell is as wide as the wider of c and a, and as high as both stacked, plus 6 each way.
    // With c 16 by 18 and a 10 by 12 it measures 22 by 36.
    m_nCellWidth = std::max(c.width(), a.width()) + 6;
    m_nCellHeight = c.height() + a.height() + 6;
    m_nWidth = m_nLabelWidth + kColumns * m_nCellWidth + 12;
    m_nHeight = m_nLabelHeight + kRows * (c.height() + a.height() + 8);
}

QRect CPeriodicTableLayout::CellRect(int column, int row) const
{
    const int left = m_nCellWidth * column + m_nLabelWidth + m_nGap;
    int top = m_nCellHeight * row + m_nLabelHeight + m_nGap;
    // The two extra rows stand apart from the main table.
    if (row >= 7)
        top += m_nGap;
    return QRect(left, top, m_nCellWidth, m_nCellHeight);
}

QRect CPeriodicTableLayout::ElementRect(const ElementInfo& element) const
{
    if (element.z <= 0)
        return QRect();
    if (element.z == kBoxElement) {
        const QRect first = CellRect(15, 6);
        const QRect second = CellRect(16, 6);
        // The corner-based QRect constructor includes both corners, so the box is exactly two
        // cells wide: 44 pixels for cells of 22.
        return QRect(first.topLeft(), QPoint(second.right(), first.bottom()));
    }
    int column = 0;
    int row = 0;
    // A record whose group or period lies outside the table gets no box, so
    // that it cannot cover a label or a place of the two extra rows.
    if (element.period < 6 || element.group != 3 || element.z == 57 || element.z == 89) {
        // Groups and periods count from 1, cells from 0: group 8 in period 4 lands in column 7,
        // row 3.
        column = element.group - 1;
        row = element.period - 1;
        if (row >= kPeriods)
            return QRect();
    } else if (element.period == 6) {
        // Element 58 gets column 3 and 71 gets column 16. Columns 0 to 2 stay free for the label
        // from RowLabelRect; the next row does the same from element 90 on.
        column = element.z - 55;
        row = 7;
    } else {
        column = element.z - 87;
        row = 8;
    }
    // Catches records whose number does not fit their period: number 40 with group 3 and period 6
    // would give column -15.
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return QRect();
    return CellRect(column, row);
}

QRect CPeriodicTableLayout::GroupLabelRect(int group) const
{
    // This is the row above which the label sits: row 0 for groups 1 and 18, row 1 for 2 and 13 to
    // 17, row 3 for the rest. The top leaves out the label height, so the label ends where that
    // row's cell begins.
    int k = 3;
    if (group == 1 || group == 18)
        k = 0;
    else if (group == 2 || (group >= 13 && group <= 17))
        k = 1;
    const int left = m_nCellWidth * (group - 1) + m_nLabelWidth + m_nGap;
    const int top = m_nCellHeight * k + m_nGap;
    return QRect(left, top, m_nCellWidth, m_nLabelHeight);
}

QRect CPeriodicTableLayout::PeriodLabelRect(int period) const
{
    const int top = (period - 1) * m_nCellHeight + m_nLabelHeight + m_nGap;
    return QRect(m_nGap, top, m_nLabelWidth, m_nCellHeight);
}

QRect CPeriodicTableLayout::RowLabelRect(int row) const
{
    // Widened by two cells, the label covers columns 0 to 2 and stops before the first element of
    // the row.
    return CellRect(0, 7 + row).adjusted(0, 0, 2 * m_nCellWidth, 0);
}

const char* CPeriodicTableLayout::GroupLabel(int group)
{
    static const char* const kLabels[kGroups] = {"Ia",   "IIa",   "IIIa",  "IVa",   "Va",   "VIa",
                                                 "VIIa", "VIIIa", "VIIIa", "VIIIa", "Ib",   "IIb",
                                                 "IIIb", "IVb",   "Vb",    "VIb",   "VIIb", "VIIIb"};
    return group >= 1 && group <= kGroups ? kLabels[group - 1] : "";
}

const char* CPeriodicTableLayout::PeriodLabel(int period)
{
    static const char* const kLabels[kPeriods] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    return period >= 1 && period <= kPeriods ? kLabels[period - 1] : "";
}

// Each pass appends on its own, so a point inside two areas yields the slots of both, and a point
// outside them all yields an empty list.
QVector<short> PeriodicTableClickSlots(const CPeriodicTableLayout& layout, const ElementTable& elements, QPoint point)
{
    QVector<short> result;
    for (int i = 0; i < kElementSlots; ++i) {
        if (elements[i] && layout.ElementRect(*elements[i]).contains(point))
            result.append(static_cast<short>(i));
    }
    for (int g = 1; g <= CPeriodicTableLayout::kGroups; ++g) {
        if (!layout.GroupLabelRect(g).contains(point))
            continue;
        for (int i = 0; i < kElementSlots; ++i) {
            // The record's group decides, not the position of the box, so the label of group 3
            // also selects the elements placed in the two extra rows.
            if (elements[i] && elements[i]->group == g)
                result.append(static_cast<short>(i));
        }
    }
    for (int p = 1; p <= CPeriodicTableLayout::kPeriods; ++p) {
        if (!layout.PeriodLabelRect(p).contains(point))
            continue;
        for (int i = 0; i < kElementSlots; ++i) {
            if (elements[i] && elements[i]->period == p)
                result.append(static_cast<short>(i));
        }
    }
    if (layout.RowLabelRect(0).contains(point)) {
        // A fixed range of 15 slots, appended without looking at the table, so the result may
        // include a slot whose entry is null.
        for (short i = 56; i <= 70; ++i)
            result.append(i);
    }
    if (layout.RowLabelRect(1).contains(point)) {
        for (short i = 88; i <= 102; ++i)
            result.append(i);
    }
    return result;
}

int PeriodicTableSlotAt(const CPeriodicTableLayout& layout, const ElementTable& elements, QPoint point)
{
    int slot = -1;
    for (int i = 0; i < kElementSlots; ++i) {
        if (elements[i] && layout.ElementRect(*elements[i]).contains(point))
            slot = i;
    }
    return slot;
}
