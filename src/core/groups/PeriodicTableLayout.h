#pragma once

#include "data/ElementInfo.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <array>

// Geometry of the periodic table: cells, element boxes and labels, computed
// from three text extents of the table's fonts, and the hit tests over them.
// Needs no window, so the arithmetic is testable with chosen extents.
class CPeriodicTableLayout {
public:
    static constexpr int kColumns = 18;
    static constexpr int kRows = 9;
    static constexpr int kGroups = 18;
    static constexpr int kPeriods = 7;
    // The record of the two-cell box at the end of row 6.
    static constexpr int kBoxElement = 500;

    CPeriodicTableLayout() = default;
    // a: "100" and b: "VII" in the normal font, c: " Mm" in the bold font.
    CPeriodicTableLayout(QSize a, QSize b, QSize c);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nLabelWidth = 0;
    int m_nLabelHeight = 0;
    int m_nGap = 6;

    // Column 0..17, row 0..8 (rows 7 and 8 are the lanthanide and actinide rows).
    QRect CellRect(int column, int row) const;
    // The box of an element record; empty for a record that has no place.
    QRect ElementRect(const ElementInfo& element) const;
    // Group 1..18.
    QRect GroupLabelRect(int group) const;
    // Period 1..7.
    QRect PeriodLabelRect(int period) const;
    // 0 the lanthanide row, 1 the actinide row.
    QRect RowLabelRect(int row) const;

    static const char* GroupLabel(int group);
    static const char* PeriodLabel(int period);
};

// The 110 records the table shows, by slot; a null pointer is a slot without a record.
using ElementTable = std::array<const ElementInfo*, kElementSlots>;

// Slots a left click at the point takes: the elements whose box holds it, the
// members of each group and period whose label holds it, slots 56..70 for the
// lanthanide row label and 88..102 for the actinide row label.
QVector<short> PeriodicTableClickSlots(const CPeriodicTableLayout& layout, const ElementTable& elements, QPoint point);
// The last slot whose box holds the point, -1 when none does.
int PeriodicTableSlotAt(const CPeriodicTableLayout& layout, const ElementTable& elements, QPoint point);
