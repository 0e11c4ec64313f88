#include "filter/StringTable.h"
#include "filter/ElementEntryArray.h"

#include <gtest/gtest.h>

namespace {
CStringTable Windows(int rows)
{
    CStringTable t;
    t.AddColumn(QStringLiteral("Min"), 2, 0);
    t.AddColumn(QStringLiteral("Max"), 2, 0);
    for (int r = 0; r < rows; ++r)
        t.AddRow({QString::number(r * 10), QString::number(r * 10 + 5)});
    return t;
}
} // namespace

TEST(StringTable, RowsFollowTheColumnCount)
{
    CStringTable t;
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.AddRow({QStringLiteral("x")}), -1);
    EXPECT_EQ(t.AddColumn(QStringLiteral("Min"), 2, 0), 1);
    EXPECT_EQ(t.AddColumn(QStringLiteral("Max"), 2, 0), 2);
    EXPECT_EQ(t.AddRow({QStringLiteral("1")}), -1);
    EXPECT_EQ(t.AddRow({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}), -1);
    EXPECT_EQ(t.AddRow({QStringLiteral("1"), QStringLiteral("2")}), 1);
    EXPECT_EQ(t.AddRow({QStringLiteral("3"), QStringLiteral("4")}), 2);
    EXPECT_EQ(t.GetColumnName(1), QStringLiteral("Max"));
    EXPECT_EQ(t.GetCellCount(), 4);
}

TEST(StringTable, CellAccessIsRangeChecked)
{
    CStringTable t = Windows(2);
    struct Case {
        int r, c;
        bool valid;
    };
    // The index r * columns + c is checked against the cell count only, as stored.
    for (const Case& k : {Case{0, 0, true}, Case{1, 1, true}, Case{0, 3, true}, Case{-1, 0, false}, Case{0, -1, false},
                          Case{2, 0, false}, Case{1, 2, false}}) {
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(t.GetCell(k.r, k.c, text), k.valid) << k.r << "," << k.c;
        EXPECT_EQ(t.SetCell(k.r, k.c, QStringLiteral("v")), k.valid) << k.r << "," << k.c;
        if (!k.valid) {
            EXPECT_EQ(text, QStringLiteral("unchanged"));
        }
    }
    QString text;
    ASSERT_TRUE(t.GetCell(1, 1, text));
    EXPECT_EQ(text, QStringLiteral("v"));
}

TEST(StringTable, RemoveClearRowsAndClear)
{
    CStringTable t = Windows(3);
    EXPECT_FALSE(t.RemoveRow(-1));
    EXPECT_FALSE(t.RemoveRow(3));
    EXPECT_TRUE(t.RemoveRow(1));
    ASSERT_EQ(t.GetRowCount(), 2);
    QString text;
    t.GetCell(1, 0, text);
    EXPECT_EQ(text, QStringLiteral("20"));
    t.ClearRows();
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetColumnCount(), 2);
    EXPECT_FALSE(t.RemoveRow(0));
    t.Clear();
    EXPECT_EQ(t.GetColumnCount(), 0);
}

namespace {
std::unique_ptr<ElementEntry> Entry(const char* symbol, int z)
{
    auto e = std::make_unique<ElementEntry>();
    e->m_strSymbol = QLatin1String(symbol);
    e->m_nZ = z;
    return e;
}

QStringList Symbols(const CElementEntryArray& a)
{
    QStringList s;
    for (int i = 0; i < a.GetSize(); ++i)
        s << a.GetAt(i)->m_strSymbol;
    return s;
}
} // namespace

TEST(ElementEntryArray, KeepsByteOrderOfSymbols)
{
    CElementEntryArray a;
    for (auto [symbol, z] : {std::pair{"Al", 13}, {"Ag", 47}, {"b", 0}, {"Zn", 30}, {"B", 5}, {"Fe", 26}, {"Ag", 99}})
        a.Add(Entry(symbol, z));
    EXPECT_EQ(Symbols(a),
              (QStringList{QStringLiteral("Ag"), QStringLiteral("Ag"), QStringLiteral("Al"), QStringLiteral("B"),
                           QStringLiteral("Fe"), QStringLiteral("Zn"), QStringLiteral("b")}));
    EXPECT_EQ(a.GetAt(0)->m_nZ, 47) << "an equal symbol goes after the ones present";
    EXPECT_EQ(a.GetAt(1)->m_nZ, 99);
}

TEST(ElementEntryArray, FindsBySymbolAndNumber)
{
    CElementEntryArray a;
    a.Add(Entry("Fe", 26));
    a.Add(Entry("Cu", 29));
    a.Add(Entry("Cu", 100));
    EXPECT_EQ(a.FindZBySymbol(QStringLiteral("Cu")), 29);
    EXPECT_EQ(a.FindZBySymbol(QStringLiteral("cu")), -1);
    EXPECT_EQ(a.FindZBySymbol(QStringLiteral("Ni")), -1);
    ASSERT_NE(a.FindByZ(26), nullptr);
    EXPECT_EQ(a.FindByZ(26)->m_strSymbol, QStringLiteral("Fe"));
    EXPECT_EQ(a.FindByZ(28), nullptr);
    a.RemoveAt(0);
    EXPECT_EQ(Symbols(a), (QStringList{QStringLiteral("Cu"), QStringLiteral("Fe")}));
}
