/*
 * Checks the SQL schema of the lines and filters databases, the test fixture that builds them and
 * the built-in element table. A database test makes its database afresh in its own
 * fixture::TestFolder and reads it back through HasTable, Columns, Rows, Scalar or Count. Column
 * types are not compared as SQL text: the declared type goes through DaoTypeFromDeclared, so a
 * changed declaration fails as soon as it maps to another field type. The element table needs no
 * database and is compared with known places in the periodic table.
 */
#include "data/Schema.h"
#include "DaoPassword.h"
#include "DaoTableDef.h"
#include "Fixture.h"
#include "StandardData.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <map>

namespace {
// The field type the data-access layer reads back for a column.
short FieldType(const fixture::SqliteDb& db, const QString& table, const QString& column, long* size = nullptr)
{
    // Compares names exactly, upper and lower case included. The size is written just when the
    // column is found, so a caller that passes a pointer must set a start value itself.
    for (const auto& [name, declared] : db.Columns(table)) {
        if (name == column) {
            short type = 0;
            long n = 0;
            DaoTypeFromDeclared(declared, type, n);
            if (size)
                *size = n;
            return type;
        }
    }
    // A missing column gives -1, which is no DAO type, so a comparison with an expected type fails
    // instead of passing by chance.
    return -1;
}
} // namespace

TEST(Schema, LinesDatabaseHasEveryTableAndIndex)
{
    fixture::TestFolder folder;
    auto db = folder.MakeLinesDb();
    for (const char* table :
         {"Elements", "ElementLines", "WaveLengths", "Source", "TableHeader", "About", "PropertyEn", "PropertyRu"})
        EXPECT_TRUE(db->HasTable(QLatin1String(table))) << table;
    // sqlite_master also lists the indexes SQLite makes by itself for UNIQUE and PRIMARY KEY
    // constraints, so adding such a constraint to a table can change the counts below.
    const auto indexes =
        db->Rows(QStringLiteral("SELECT tbl_name, sql FROM sqlite_master WHERE type='index' ORDER BY name"));
    std::map<QString, int> perTable;
    for (const QVariantList& r : indexes)
        ++perTable[r.at(0).toString()];
    // A table without an index has no entry in the map; operator[] then supplies 0, and the check
    // fails with a readable count.
    EXPECT_EQ(perTable[QStringLiteral("WaveLengths")], 2);
    EXPECT_EQ(perTable[QStringLiteral("ElementLines")], 2);
}

TEST(Schema, FiltersDatabaseHasItsThreeTables)
{
    fixture::TestFolder folder;
    auto db = folder.MakeFiltersDb();
    EXPECT_TRUE(db->HasTable(QStringLiteral("GroupElem")));
    EXPECT_TRUE(db->HasTable(QStringLiteral("Filters")));
    EXPECT_TRUE(db->HasTable(QStringLiteral("About")));
    // The count catches what HasTable can't: a fourth statement, such as one for an index or
    // another table, fails here until the test is adapted.
    EXPECT_EQ(Schema::FiltersDatabaseStatements().size(), 3);
}

// One expected column type. The pointers refer to string literals, which outlive the test run, so
// the cases can be copied freely by the test framework.
struct ColumnCase {
    const char* table;
    const char* column;
    short type;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ColumnCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << c.table << "." << c.column;
}

class SchemaColumnType : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(SchemaColumnType, ReadsBackAsTheTypeTheProgramExpects)
{
    fixture::TestFolder folder;
    auto lines = folder.MakeLinesDb();
    auto filters = folder.MakeFiltersDb();
    const ColumnCase& c = GetParam();
    // The lines database is asked first. "About" exists in both, so its case tests the lines copy;
    // a table found in neither ends in the filters database, where FieldType gives -1. The casts
    // give both arms one reference type, so the expression binds to the existing object.
    const fixture::SqliteDb& db = lines->HasTable(QLatin1String(c.table)) ? static_cast<fixture::SqliteDb&>(*lines)
                                                                          : static_cast<fixture::SqliteDb&>(*filters);
    EXPECT_EQ(FieldType(db, QLatin1String(c.table), QLatin1String(c.column)), c.type) << c.table << "." << c.column;
}

// Each case runs as a test of its own with two new databases. SQLite keeps any whole number as
// INTEGER, so the 8, 16 and 32 bit kinds (dbByte, dbInteger, dbLong) can be told apart by the
// declared type alone. Names with spaces or a comma, such as "Melting Point,K", show that such
// columns survive the round trip.
INSTANTIATE_TEST_SUITE_P(
    Columns, SchemaColumnType,
    ::testing::Values(
        ColumnCase{"Elements", "z", dbInteger}, ColumnCase{"Elements", "period", dbInteger},
        ColumnCase{"Elements", "metal", dbInteger}, ColumnCase{"Elements", "egroup", dbInteger},
        ColumnCase{"Elements", "symbol", dbText}, ColumnCase{"ElementLines", "Wave", dbDouble},
        ColumnCase{"ElementLines", "Excitation3", dbDouble}, ColumnCase{"ElementLines", "Ionisation3", dbByte},
        ColumnCase{"ElementLines", "Bright", dbDouble}, ColumnCase{"ElementLines", "E1", dbDouble},
        ColumnCase{"ElementLines", "Source", dbText}, ColumnCase{"WaveLengths", "Ionisation2", dbByte},
        ColumnCase{"WaveLengths", "Ion_Rely2", dbInteger}, ColumnCase{"WaveLengths", "Arc", dbLong},
        ColumnCase{"WaveLengths", "Spark", dbLong}, ColumnCase{"WaveLengths", "Kant", dbInteger},
        ColumnCase{"WaveLengths", "Gas", dbLong}, ColumnCase{"WaveLengths", "Snoska", dbText},
        ColumnCase{"TableHeader", "Table", dbText}, ColumnCase{"TableHeader", "English", dbText},
        ColumnCase{"About", "Version", dbText}, ColumnCase{"PropertyEn", "Number", dbLong},
        ColumnCase{"PropertyEn", "Sub Group", dbBoolean}, ColumnCase{"PropertyEn", "Atomic Weight", dbDouble},
        ColumnCase{"PropertyEn", "Melting Point,K", dbSingle},
        ColumnCase{"PropertyEn", "Fifth ionization potential", dbDouble}, ColumnCase{"PropertyRu", "Q", dbLong},
        ColumnCase{"GroupElem", "ID", dbLong}, ColumnCase{"GroupElem", "Parent_id", dbLong},
        ColumnCase{"GroupElem", "State", dbText}, ColumnCase{"Filters", "DocumentContents", dbLongBinary},
        ColumnCase{"Filters", "DocSize", dbLong}));

TEST(Schema, PropertyTablesHoldTheSixtyColumnsInOrderWithTheirStorageKinds)
{
    fixture::TestFolder folder;
    auto db = folder.MakeLinesDb();
    // Both language tables are held to this one list, so PropertyRu must carry the same column
    // names as PropertyEn, in the same order.
    const auto& expected = Schema::PropertyColumns();
    for (const char* table : {"PropertyEn", "PropertyRu"}) {
        const auto columns = db->Columns(QLatin1String(table));
        // Has to stop the test on a mismatch: the loop runs over the columns found and uses the
        // same index in the expected list.
        ASSERT_EQ(columns.size(), size_t(Schema::kPropertyColumnCount)) << table;
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].first, QLatin1String(expected[i].name)) << table << " #" << i;
            short type = 0;
            long size = 0;
            DaoTypeFromDeclared(columns[i].second, type, size);
            // The chain ends in dbText, so a storage kind added later is expected to read back as
            // text until it gets a branch here.
            const short want = expected[i].storage == Schema::PropertyStorage::Integer  ? dbLong
                               : expected[i].storage == Schema::PropertyStorage::Single ? dbSingle
                               : expected[i].storage == Schema::PropertyStorage::Double ? dbDouble
                               : expected[i].storage == Schema::PropertyStorage::YesNo  ? dbBoolean
                               : expected[i].storage == Schema::PropertyStorage::Memo   ? dbMemo
                                                                                        : dbText;
            EXPECT_EQ(type, want) << expected[i].name;
        }
    }
    // The lookup is case-sensitive: the same caption in lower case is not found and gives -1.
    EXPECT_EQ(Schema::PropertyColumnIndex(QStringLiteral("Melting Point,K")), 33);
    EXPECT_EQ(Schema::PropertyColumnIndex(QStringLiteral("Q")), 54);
    EXPECT_EQ(Schema::PropertyColumnIndex(QStringLiteral("melting point,k")), -1);
}

TEST(Schema, GroupElemGivesNewRowsTheirIds)
{
    fixture::TestFolder folder;
    auto db = folder.MakeFiltersDb();
    // The id AddGroup returns is passed on as the parent of the next group, so the root must be
    // inserted first; its own parent is 0.
    const int root = db->AddGroup(QStringLiteral("All"), 0, QStringLiteral("Admin"), fixture::StateText({0, 1, 25}));
    const int child = db->AddGroup(QStringLiteral("Iron"), root, QStringLiteral("Admin"), fixture::StateText({25}));
    EXPECT_GT(root, 0);
    EXPECT_GT(child, root);
    const QString state = db->Scalar(QStringLiteral("SELECT State FROM GroupElem WHERE ID=%1").arg(child)).toString();
    // The state text has one character for each of the 110 standard elements. StateText({25}) puts
    // a '1' at position 25, the index of Fe (z = 26). indexOf finds the first '1', so this also
    // shows that positions 0 to 24 hold none.
    EXPECT_EQ(state.size(), 110);
    EXPECT_EQ(state.indexOf(QLatin1Char('1')), 25);
    // The length has to be given: built from the bare literal, the array would end at the leading
    // zero byte and be empty. With it, DocSize must be 3 and the content must come back with that
    // zero byte.
    db->AddFilter(QStringLiteral("F"), child, QStringLiteral("Admin"), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT DocSize FROM Filters")).toInt(), 3);
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT DocumentContents FROM Filters")).toByteArray(),
              QByteArray("\x00\x01\x02", 3));
}

TEST(Fixture, LinesDatabaseCarriesTheDefaultPassword)
{
    fixture::TestFolder folder;
    auto db = folder.MakeLinesDb();
    EXPECT_TRUE(DaoPassword::HasPassword(db->Handle()));
    EXPECT_TRUE(DaoPassword::Check(db->Handle(), QLatin1String(TarvoSettings::kDefaultLinesPassword), true));
    EXPECT_FALSE(DaoPassword::Check(db->Handle(), QStringLiteral("wrong"), true));
    // A null password makes a database without one. The other file name keeps it apart from the
    // first database, which is still in use in the same folder.
    auto open = folder.MakeLinesDb(QStringLiteral("Open.dat"), {}, QString());
    EXPECT_FALSE(DaoPassword::HasPassword(open->Handle()));
}

TEST(Fixture, LinesDatabaseCanLackTables)
{
    fixture::TestFolder folder;
    // The second argument names the tables to leave out. ElementLines is checked as well, to show
    // that the others are still made.
    auto db =
        folder.MakeLinesDb(QStringLiteral("Tarvo.dat"), {QStringLiteral("PropertyRu"), QStringLiteral("WaveLengths")});
    EXPECT_FALSE(db->HasTable(QStringLiteral("PropertyRu")));
    EXPECT_FALSE(db->HasTable(QStringLiteral("WaveLengths")));
    EXPECT_TRUE(db->HasTable(QStringLiteral("ElementLines")));
}

TEST(Fixture, RowsOfTheLineTablesKeepNulls)
{
    fixture::TestFolder folder;
    auto db = folder.MakeLinesDb();
    // Fields not named here keep their defaults. Spark and Snoska must then be stored as NULL and
    // not as 0 or an empty text, which readers could take for real values.
    db->AddWaveLine({.element = QStringLiteral("Fe"), .wave = 3719.935, .ionisation = 1, .arc = 1000});
    db->AddElementLine(
        {.element = QStringLiteral("Fe"), .wave = 3719.935, .excitation = 3.33, .source = QStringLiteral("Arc")});
    const auto w = db->Rows(QStringLiteral("SELECT Arc, Spark, Ionisation, Snoska FROM WaveLengths"));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][0].toInt(), 1000);
    EXPECT_TRUE(w[0][1].isNull());
    EXPECT_EQ(w[0][2].toInt(), 1);
    EXPECT_TRUE(w[0][3].isNull());
    EXPECT_EQ(db->Count(QStringLiteral("ElementLines"), QStringLiteral("Source='Arc' AND Bright IS NULL")), 1);
}

TEST(StandardElements, HoldTheOneHundredTenElementsInPeriodicTablePlaces)
{
    const auto& elements = StandardElements();
    // Establishes that element z sits at index z - 1, which the lookups below rely on.
    for (int i = 0; i < kStandardElementCount; ++i)
        EXPECT_EQ(elements[size_t(i)].z, i + 1);
    // Expected place of one element. In the rows below metal is 1 for metals such as Fe, 0 for B
    // and As, and -1 for nonmetals such as H and I.
    struct Place {
        int z;
        const char* symbol;
        const char* name;
        int group;
        int period;
        int metal;
    };
    // The samples sit where the numbering jumps: Lu (71) is still in group 3 while Hf (72) moves
    // on to group 4, and Lr (103) and Rf (104) do the same one period below.
    const Place places[] = {{1, "H", "Hydrogen", 1, 1, -1},       {2, "He", "Helium", 18, 1, -1},
                            {5, "B", "Boron", 13, 2, 0},          {26, "Fe", "Iron", 8, 4, 1},
                            {33, "As", "Arsenic", 15, 4, 0},      {53, "I", "Iodine", 17, 5, -1},
                            {57, "La", "Lanthanum", 3, 6, 1},     {58, "Ce", "Cerium", 3, 6, 1},
                            {71, "Lu", "Lutetium", 3, 6, 1},      {72, "Hf", "Hafnium", 4, 6, 1},
                            {86, "Rn", "Radon", 18, 6, -1},       {89, "Ac", "Actinium", 3, 7, 1},
                            {103, "Lr", "Lawrencium", 3, 7, 1},   {104, "Rf", "Rutherfordium", 4, 7, 1},
                            {110, "Ds", "Darmstadtium", 10, 7, 1}};
    for (const Place& p : places) {
        const StandardElement& e = elements[size_t(p.z - 1)];
        EXPECT_STREQ(e.symbol, p.symbol);
        EXPECT_STREQ(e.name, p.name);
        EXPECT_EQ(e.group, p.group) << p.symbol;
        EXPECT_EQ(e.period, p.period) << p.symbol;
        EXPECT_EQ(e.metal, p.metal) << p.symbol;
    }
    // The lanthanides and actinides after La and Ac all sit in group 3 so the
    // periodic table draws them in its extra rows.
    for (int z = 58; z <= 71; ++z)
        EXPECT_EQ(elements[size_t(z - 1)].group, 3);
    for (int z = 90; z <= 103; ++z)
        EXPECT_EQ(elements[size_t(z - 1)].group, 3);
    // Comparing addresses shows that the search returns a pointer into the shared table and no
    // copy. Index 25 is Fe; the exact search rejects "FE" because of its second letter.
    EXPECT_EQ(FindStandardElementNoCase("FE"), &elements[25]);
    EXPECT_EQ(FindStandardElement("FE"), nullptr);
}

TEST(Fixture, StandardContentFillsElementsAndCaptions)
{
    fixture::TestFolder folder;
    auto db = folder.MakeLinesDb();
    db->AddStandardElements();
    db->AddStandardCaptions();
    EXPECT_EQ(db->Count(QStringLiteral("Elements")), 110);
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT symbol FROM Elements WHERE z=26")).toString(), QStringLiteral("Fe"));
    // The column name Table is an SQL keyword and needs the brackets. A NULL caption turns into an
    // empty string and so fails like a blank one.
    for (const char* key : Schema::kResultColumnKeys)
        EXPECT_FALSE(
            db->Scalar(QStringLiteral("SELECT English FROM TableHeader WHERE [Table]='%1'").arg(QLatin1String(key)))
                .toString()
                .isEmpty())
            << key;
}
