/*
 * Checks where the periodic table puts its cells, labels and boxes, and which element slots a
 * point picks. The parameterized test builds a layout from three text extents and compares the
 * computed sizes. The other tests share a fixture with one fixed layout and a table of pointers to
 * its records; most take a rectangle from the layout, aim a point at it and compare the slots
 * returned. A slot is the atomic number minus one. Columns and rows count from 0, groups and
 * periods from 1.
 */
#include "groups/PeriodicTableLayout.h"

#include "StandardData.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Extents the layout is computed from: "100", "VII" (normal), " Mm" (bold).
struct MetricsCase {
    QSize a, b, c;
    int labelWidth, labelHeight, cellWidth, cellHeight, width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MetricsCase; without it a failing case is printed as raw bytes.
void PrintTo(const MetricsCase& m, std::ostream* os)
{
    *os << "a " << m.a.width() << "x" << m.a.height() << ", b " << m.b.width() << "x" << m.b.height() << ", c "
        << m.c.width() << "x" << m.c.height();
}

class PeriodicTableMetrics : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(PeriodicTableMetrics, SizesFollowTheTextExtents)
{
    const MetricsCase& m = GetParam();
    const CPeriodicTableLayout layout(m.a, m.b, m.c);
    EXPECT_EQ(layout.m_nLabelWidth, m.labelWidth);
    EXPECT_EQ(layout.m_nLabelHeight, m.labelHeight);
    EXPECT_EQ(layout.m_nCellWidth, m.cellWidth);
    EXPECT_EQ(layout.m_nCellHeight, m.cellHeight);
    EXPECT_EQ(layout.m_nWidth, m.width);
    EXPECT_EQ(layout.m_nHeight, m.height);
    EXPECT_EQ(layout.m_nGap, 6);
}

// Both cases fit the same sums. Label width is the second width plus 8 (11 + 8 = 19, 14 + 8 = 22),
// cell width the wider of the first and third plus 6 (21 + 6 = 27, 25 + 6 = 31), cell height the
// sum of those two heights plus 6 (12 + 13 + 6 = 31). The total width adds two gaps of 6, the
// total height three, written as 2 more pixels for each of 9 rows.
INSTANTIATE_TEST_SUITE_P(Extents, PeriodicTableMetrics,
                         ::testing::Values(
                             // The bold symbol is the wider text.
                             MetricsCase{{17, 10}, {11, 10}, {21, 10}, 19, 14, 27, 26, 19 + 18 * 27 + 12, 14 + 9 * 28},
                             // The number is the wider text; the two heights differ.
                             MetricsCase{{25, 12}, {14, 11}, {20, 13}, 22, 15, 31, 31, 22 + 18 * 31 + 12, 15 + 9 * 33}),
                         [](const ::testing::TestParamInfo<MetricsCase>& info) {
                             // Test names in a suite must be unique, so a third case needs a name
                             // of its own here; as it stands it would get NumberWider again.
                             return info.index == 0 ? std::string("SymbolWider") : std::string("NumberWider");
                         });

class PeriodicTableGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& standard = StandardElements();
        for (int i = 0; i < kElementSlots; ++i) {
            const StandardElement& s = standard[i];
            m_records[i] = ElementInfo{
                s.z, QString::fromLatin1(s.symbol), QString::fromLatin1(s.name), s.group, s.period, s.metal};
            // The table points into m_records, so a test that changes a record changes what the
            // hit tests see. GoogleTest builds a new fixture for each test, so such changes do not
            // carry over.
            m_table[i] = &m_records[i];
        }
    }
    QVector<short> ClickAt(QPoint p) const { return PeriodicTableClickSlots(m_layout, m_table, p); }
    static QVector<short> Range(short from, short to)
    {
        QVector<short> v;
        for (short i = from; i <= to; ++i)
            v.append(i);
        return v;
    }
    // Gives the slots in ascending order. Vectors compare element by element, so the click
    // function must return its slots ascending too.
    QVector<short> SlotsWhere(const std::function<bool(const ElementInfo&)>& pred) const
    {
        QVector<short> v;
        for (int i = 0; i < kElementSlots; ++i)
            if (pred(m_records[i]))
                v.append(static_cast<short>(i));
        return v;
    }

    const CPeriodicTableLayout m_layout{QSize(17, 10), QSize(11, 10), QSize(21, 10)};
    std::array<ElementInfo, kElementSlots> m_records;
    ElementTable m_table{};
};

TEST_F(PeriodicTableGeometry, CellsOfTheExtraRowsStandApart)
{
    // left = 27 c + 19 + 6, top = 26 r + 14 + 6, plus 6 for rows 7 and 8.
    EXPECT_EQ(m_layout.CellRect(0, 0), QRect(25, 20, 27, 26));
    EXPECT_EQ(m_layout.CellRect(17, 6), QRect(27 * 17 + 25, 26 * 6 + 20, 27, 26));
    EXPECT_EQ(m_layout.CellRect(3, 7), QRect(27 * 3 + 25, 26 * 7 + 26, 27, 26));
    EXPECT_EQ(m_layout.CellRect(16, 8), QRect(27 * 16 + 25, 26 * 8 + 26, 27, 26));
}

// 58 and 71, 90 and 103 are the ends of the two series moved to rows 7 and 8, from column 3 on. 57
// and 89 stay in column 2 of the main rows, and 72 follows in column 3.
TEST_F(PeriodicTableGeometry, ElementBoxes)
{
    struct Case {
        int z;
        int column, row;
    };
    const Case cases[] = {
        {1, 0, 0},  {2, 17, 0}, {26, 7, 3}, {55, 0, 5}, {56, 1, 5},   {57, 2, 5},  {58, 3, 7},  {71, 16, 7},
        {72, 3, 5}, {88, 1, 6}, {89, 2, 6}, {90, 3, 8}, {103, 16, 8}, {104, 3, 6}, {110, 9, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_layout.ElementRect(m_records[c.z - 1]), m_layout.CellRect(c.column, c.row)) << "z " << c.z;
}

TEST_F(PeriodicTableGeometry, BoxRecordCoversTwoCells)
{
    const ElementInfo box{500, QStringLiteral("D"), QStringLiteral("Deuterium"), 0, 0, 0};
    const QRect r = m_layout.ElementRect(box);
    EXPECT_EQ(r.topLeft(), m_layout.CellRect(15, 6).topLeft());
    EXPECT_EQ(r.right(), m_layout.CellRect(16, 6).right());
    EXPECT_EQ(r.bottom(), m_layout.CellRect(15, 6).bottom());
    EXPECT_EQ(r.width(), 2 * m_layout.m_nCellWidth);
}

TEST_F(PeriodicTableGeometry, RecordWithoutPlaceHasNoBox)
{
    // An empty rectangle stands for "no place". Period 9 must not be taken as row 8, which belongs
    // to the second extra series.
    EXPECT_TRUE(m_layout.ElementRect(ElementInfo{}).isEmpty());
    EXPECT_TRUE(m_layout.ElementRect(ElementInfo{120, {}, {}, 0, 1, 0}).isEmpty());
    EXPECT_TRUE(m_layout.ElementRect(ElementInfo{121, {}, {}, 1, 9, 0}).isEmpty());
}

TEST_F(PeriodicTableGeometry, GroupLabelsSitAboveTheFirstElementOfTheirColumn)
{
    for (int g = 1; g <= 18; ++g) {
        SCOPED_TRACE(g);
        const QRect label = m_layout.GroupLabelRect(g);
        EXPECT_EQ(label.left(), m_layout.CellRect(g - 1, 0).left());
        EXPECT_EQ(label.width(), m_layout.m_nCellWidth);
        EXPECT_EQ(label.height(), m_layout.m_nLabelHeight);
        // The first row that has an element in this column. Groups 13 to 17 start in row 1, as 18
        // is already caught by the first condition. For group 4 the label begins at 26 * 3 + 6 =
        // 84 and is 14 high, so the cell begins at 98.
        const int k = (g == 1 || g == 18) ? 0 : (g == 2 || g >= 13) ? 1 : 3;
        EXPECT_EQ(label.top(), m_layout.m_nCellHeight * k + m_layout.m_nGap);
        // The label ends where the first cell of the column begins.
        EXPECT_EQ(label.bottom() + 1, m_layout.CellRect(g - 1, k).top());
    }
}

TEST_F(PeriodicTableGeometry, LabelTexts)
{
    EXPECT_STREQ(CPeriodicTableLayout::GroupLabel(1), "Ia");
    EXPECT_STREQ(CPeriodicTableLayout::GroupLabel(3), "IIIa");
    for (int g = 8; g <= 10; ++g)
        EXPECT_STREQ(CPeriodicTableLayout::GroupLabel(g), "VIIIa");
    EXPECT_STREQ(CPeriodicTableLayout::GroupLabel(11), "Ib");
    EXPECT_STREQ(CPeriodicTableLayout::GroupLabel(18), "VIIIb");
    EXPECT_STREQ(CPeriodicTableLayout::PeriodLabel(1), "I");
    EXPECT_STREQ(CPeriodicTableLayout::PeriodLabel(7), "VII");
    EXPECT_STREQ(CPeriodicTableLayout::GroupLabel(19), "");
}

TEST_F(PeriodicTableGeometry, PeriodAndRowLabelRectangles)
{
    EXPECT_EQ(m_layout.PeriodLabelRect(1), QRect(6, 20, 19, 26));
    EXPECT_EQ(m_layout.PeriodLabelRect(7), QRect(6, 26 * 6 + 20, 19, 26));
    // Row labels fill columns 0 to 2 of the extra rows, which are free because the series start in
    // column 3: 25 + 81 = 106 is the left edge of that column.
    EXPECT_EQ(m_layout.RowLabelRect(0), QRect(25, 26 * 7 + 26, 3 * 27, 26));
    EXPECT_EQ(m_layout.RowLabelRect(1), QRect(25, 26 * 8 + 26, 3 * 27, 26));
}

TEST_F(PeriodicTableGeometry, EachVIIIaLabelTakesItsOwnColumn)
{
    for (int g = 8; g <= 10; ++g) {
        SCOPED_TRACE(g);
        const QVector<short> got = ClickAt(m_layout.GroupLabelRect(g).center());
        EXPECT_EQ(got, SlotsWhere([g](const ElementInfo& e) { return e.group == g; }));
        EXPECT_EQ(got.size(), 4); // Fe Ru Os Hs, Co Rh Ir Mt, Ni Pd Pt Ds
    }
}

TEST_F(PeriodicTableGeometry, GroupLabelHitsAtItsEdges)
{
    const QRect label = m_layout.GroupLabelRect(1);
    const QVector<short> group1 = SlotsWhere([](const ElementInfo& e) { return e.group == 1; });
    EXPECT_EQ(ClickAt(label.topLeft()), group1);
    EXPECT_EQ(ClickAt(label.bottomRight()), group1);
    // One pixel further down is hydrogen's cell.
    EXPECT_EQ(ClickAt(label.bottomLeft() + QPoint(0, 1)), QVector<short>{0});
}

TEST_F(PeriodicTableGeometry, IIIaLabelTakesTheExtraRowsToo)
{
    const QVector<short> got = ClickAt(m_layout.GroupLabelRect(3).center());
    // Slots 20 and 38 are Sc and Y. Each range adds 15 slots, La and Ac included, which makes 32.
    QVector<short> expected{20, 38};
    expected += Range(56, 70);
    expected += Range(88, 102);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

// Periods 6 and 7 include the series drawn in the extra rows, so the result cannot come from the
// row beside the label alone: period 6 gives 32 slots, 54 to 85.
TEST_F(PeriodicTableGeometry, PeriodLabelsTakeTheirRow)
{
    EXPECT_EQ(ClickAt(m_layout.PeriodLabelRect(1).center()), (QVector<short>{0, 1}));
    EXPECT_EQ(ClickAt(m_layout.PeriodLabelRect(2).center()), Range(2, 9));
    EXPECT_EQ(ClickAt(m_layout.PeriodLabelRect(6).center()), Range(54, 85));
    EXPECT_EQ(ClickAt(m_layout.PeriodLabelRect(7).center()), Range(86, 109));
}

TEST_F(PeriodicTableGeometry, RowLabelsTakeTheirSeriesOverTheirWholeWidth)
{
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QRect label = m_layout.RowLabelRect(row);
        const QVector<short> expected = row == 0 ? Range(56, 70) : Range(88, 102);
        EXPECT_EQ(ClickAt(label.topLeft()), expected);
        EXPECT_EQ(ClickAt(label.center()), expected);
        EXPECT_EQ(ClickAt(label.bottomRight()), expected);
        // Right of the label is the first element of the series after La or Ac.
        EXPECT_EQ(ClickAt(label.topRight() + QPoint(1, 0)), QVector<short>{short(row == 0 ? 57 : 89)});
    }
}

TEST_F(PeriodicTableGeometry, RowLabelsTakeSlotsWhateverTheyHold)
{
    // The series labels name slots, not records: an empty table still gives them.
    ElementTable empty{};
    EXPECT_EQ(PeriodicTableClickSlots(m_layout, empty, m_layout.RowLabelRect(0).center()), Range(56, 70));
    EXPECT_TRUE(PeriodicTableClickSlots(m_layout, empty, m_layout.CellRect(7, 3).center()).isEmpty());
}

TEST_F(PeriodicTableGeometry, ElementsOfTheExtraRowsAreHitInTheirBoxes)
{
    EXPECT_EQ(ClickAt(m_layout.CellRect(3, 7).center()), QVector<short>{57});                // Ce
    EXPECT_EQ(ClickAt(m_layout.CellRect(16, 7).center()), QVector<short>{70});               // Lu
    EXPECT_EQ(ClickAt(m_layout.CellRect(3, 8).center()), QVector<short>{89});                // Th
    EXPECT_EQ(ClickAt(m_layout.CellRect(16, 8).center()), QVector<short>{102});              // Lr
    EXPECT_EQ(PeriodicTableSlotAt(m_layout, m_table, m_layout.CellRect(7, 3).center()), 25); // Fe
}

TEST_F(PeriodicTableGeometry, EmptyPlacesHitNothing)
{
    // The points are a hole in row 0, the column after Lu, the outer margin and a hole in row 1. A
    // click reports no hit as an empty list, the slot lookup as -1.
    for (QPoint p : {m_layout.CellRect(5, 0).center(), m_layout.CellRect(17, 7).center(), QPoint(1, 1),
                     m_layout.CellRect(2, 1).center()}) {
        EXPECT_TRUE(ClickAt(p).isEmpty());
        EXPECT_EQ(PeriodicTableSlotAt(m_layout, m_table, p), -1);
    }
}

TEST_F(PeriodicTableGeometry, SlotAtTakesTheLastOfOverlappingRecords)
{
    // The copy keeps iron's number, group and period, and these place the box, not the slot index.
    // A click returns both slots, while PeriodicTableSlotAt returns the higher one. Slot 109 is
    // hit in the right half of its two-cell box.
    m_records[108] = m_records[25]; // a second record in iron's place
    m_records[109] = ElementInfo{500, QStringLiteral("D"), QStringLiteral("Deuterium"), 0, 0, 0};
    const QPoint iron = m_layout.CellRect(7, 3).center();
    EXPECT_EQ(PeriodicTableSlotAt(m_layout, m_table, iron), 108);
    EXPECT_EQ(ClickAt(iron), (QVector<short>{25, 108}));
    EXPECT_EQ(PeriodicTableSlotAt(m_layout, m_table, m_layout.CellRect(16, 6).center()), 109);
}

} // namespace
