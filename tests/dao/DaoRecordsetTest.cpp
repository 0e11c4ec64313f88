/*
 * Exercises recordsets and action queries of the DAO layer against one filters file, from typed
 * values and navigation to large sets, edits, exclusive opens and scratch tables. The fixture adds
 * a table with one column per field type and then opens the file through the layer; a derived
 * fixture also fills a temporary table on that same connection. Tests set the sort or filter
 * before Open or Requery, move through the rows and compare positions, counts and values. The sets
 * of tens of thousands of rows are there because rows of small sets can be held in memory while
 * large ones are read through a running statement, and both ways must give the same answers.
 */
#include "Dao.h"
#include "DaoErrors.h"
#include "Fixture.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace fixture;

namespace {
// Members are destroyed in reverse order, so the database closes before its folder goes away.
class DaoRecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxDaoInit();
        auto f = folder.MakeFiltersDb();
        // One column for each DAO field type; the (5) on t is the length limit that the first test
        // runs into.
        f->Exec(QStringLiteral("CREATE TABLE Typed (b BOOLEAN, y TINYINT, s SMALLINT, l INTEGER, f FLOAT, d DOUBLE,"
                               " t TEXT(5), m MEMO, x BLOB)"));
        // The preparing connection is closed before the layer opens the file.
        f->Close();
        db.Open(folder.FilePath(QStringLiteral("Setting.dat")));
    }
    TestFolder folder;
    CDaoDatabase db;
};

TEST_F(DaoRecordsetTest, ValuesKeepTheirFieldTypeAndNullIsNotEmpty)
{
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Typed"));
    // A set without rows is at its beginning and its end at once.
    EXPECT_TRUE(rs.IsBOF() && rs.IsEOF());
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("b"), CDaoVariant::Bool(true));
    // 200 does not fit a signed byte, so it shows that the value survives as an unsigned one.
    rs.SetFieldValue(QStringLiteral("y"), CDaoVariant::Byte(200));
    rs.SetFieldValue(QStringLiteral("s"), CDaoVariant::Short(-3));
    rs.SetFieldValue(QStringLiteral("l"), CDaoVariant::Long(100000));
    rs.SetFieldValue(QStringLiteral("f"), CDaoVariant::Single(1.25f));
    rs.SetFieldValue(QStringLiteral("d"), CDaoVariant::Double(3247.54));
    // A null QString is still a text value: it must come back as empty text, not as NULL. The
    // column m, which is never set, is the one that comes back as NULL.
    rs.SetFieldValue(QStringLiteral("t"), CDaoVariant(QString()));
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    rs.SetFieldValue(QStringLiteral("x"), CDaoVariant(QByteArray("\0\1\2", 3)));
    rs.Update();
    // Six characters are too many for TEXT(5), and the error comes from setting the value, before
    // any Update.
    EXPECT_EQ(DaoErrorOf([&] {
                  rs.AddNew();
                  rs.SetFieldValue(QStringLiteral("t"), CDaoVariant(QStringLiteral("123456")));
              }),
              DaoError::FieldTooSmall);
    // The failed value leaves the addition pending. Dropping it means the table keeps one row, as
    // the count below confirms.
    rs.CancelUpdate();

    // A second recordset reads the row anew, so the values cannot come from what rs still
    // remembers.
    CDaoRecordset back(&db);
    back.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Typed"));
    ASSERT_EQ(back.GetRecordCount(), 1);
    using K = CDaoVariant::Kind;
    // The kind belongs to the value and the type to the column. For m they differ: the value is
    // Null while the field is still a memo.
    const struct {
        const char* field;
        K kind;
        short type;
    } expected[] = {{"b", K::Bool, dbBoolean}, {"y", K::Byte, dbByte},     {"s", K::Short, dbInteger},
                    {"l", K::Long, dbLong},    {"f", K::Single, dbSingle}, {"d", K::Double, dbDouble},
                    {"t", K::Text, dbText},    {"m", K::Null, dbMemo},     {"x", K::Binary, dbLongBinary}};
    for (const auto& e : expected) {
        const CDaoVariant v = back.GetFieldValue(QString::fromLatin1(e.field));
        EXPECT_EQ(v.kind(), e.kind) << e.field;
        CDaoFieldInfo info;
        back.GetFieldInfo(QString::fromLatin1(e.field), info);
        EXPECT_EQ(info.m_nType, e.type) << e.field;
    }
    EXPECT_EQ(back.GetFieldValue(QStringLiteral("y")).toByte(), 200);
    EXPECT_EQ(back.GetFieldValue(QStringLiteral("s")).toShort(), -3);
    EXPECT_FLOAT_EQ(back.GetFieldValue(QStringLiteral("f")).toFloat(), 1.25f);
    EXPECT_TRUE(back.GetFieldValue(QStringLiteral("t")).isEmpty());
    EXPECT_FALSE(back.GetFieldValue(QStringLiteral("t")).isNull());
    EXPECT_EQ(back.GetFieldValue(QStringLiteral("x")).toBinary(), QByteArray("\0\1\2", 3));
    CDaoFieldInfo info;
    // Fields count from 0 in table order, so 6 is t.
    back.GetFieldInfo(6, info);
    EXPECT_EQ(info.m_lSize, 5);
    EXPECT_EQ(DaoErrorOf([&] { back.GetFieldValue(QStringLiteral("nosuch")); }), DaoError::ItemNotFound);
    EXPECT_EQ(back.GetFieldCount(), 9);
}

TEST_F(DaoRecordsetTest, NavigationFindAndPositions)
{
    db.Execute(QStringLiteral("CREATE TABLE Lines (Element TEXT(2), Wave DOUBLE, Arc SMALLINT)"));
    const struct {
        const char* el;
        double wave;
        int arc; // -1 = NULL
    } rows[] = {{"Fe", 3000.5, 10}, {"Cu", 3247.54, 0}, {"Fe", 2500.0, -1}, {"Ag", 3280.68, 500}, {"Cu", 3273.96, 0}};
    for (const auto& r : rows)
        db.Execute(QStringLiteral("INSERT INTO Lines VALUES ('%1', %2, %3)")
                       .arg(QLatin1String(r.el))
                       .arg(r.wave, 0, 'f', 3)
                       .arg(r.arc < 0 ? QStringLiteral("NULL") : QString::number(r.arc)));
    CDaoRecordset rs(&db);
    // The sort is taken up when the set is opened, so it has to be assigned first.
    rs.m_strSort = QStringLiteral("Element, Wave");
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM [Lines]"));
    // In DAO the record count of a dynaset is certain once its last record has been visited.
    rs.MoveLast();
    rs.MoveFirst();
    ASSERT_EQ(rs.GetRecordCount(), 5);
    QStringList order;
    for (; !rs.IsEOF(); rs.MoveNext())
        order << rs.GetFieldValue(0).toString() + QLatin1Char('@') + QString::number(rs.GetFieldValue(1).toDouble());
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("Ag@3280.68 Cu@3247.54 Cu@3273.96 Fe@2500 Fe@3000.5"));
    // The loop has run past the last row, where there is no position and neither reading nor a
    // further MoveNext is allowed.
    EXPECT_EQ(rs.GetAbsolutePosition(), -1);
    EXPECT_EQ(DaoErrorOf([&] { rs.GetFieldValue(0); }), DaoError::NoCurrentRecord);
    EXPECT_EQ(DaoErrorOf([&] { rs.MoveNext(); }), DaoError::NoCurrentRecord);

    // Positions count from 0 in sorted order: Ag is 0, the two Cu lines are 1 and 2, Fe 2500 is 3
    // and Fe 3000.5 is 4.
    rs.SetAbsolutePosition(3);
    EXPECT_DOUBLE_EQ(rs.GetFieldValue(QStringLiteral("Wave")).toDouble(), 2500.0);
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("Arc")).isNull());
    rs.Move(-3);
    EXPECT_EQ(rs.GetAbsolutePosition(), 0);
    // One step back from the first row is no error; it leaves the set before its beginning.
    rs.Move(-1);
    EXPECT_TRUE(rs.IsBOF());

    // The criterion of a line drawn at intensity 0: zero or empty.
    rs.MoveFirst();
    QList<long> found;
    const QString criteria = QStringLiteral("((([Arc]=0.000000) OR ([Arc] IS NULL)))");
    // Each FindNext goes on after the row found last, so the loop ends instead of finding the same
    // row again.
    for (bool ok = rs.FindFirst(criteria); ok; ok = rs.FindNext(criteria))
        found << rs.GetAbsolutePosition();
    // The two Cu rows match with 0 and Fe 2500 with NULL; Ag has 500 and Fe 3000.5 has 10.
    EXPECT_EQ(found, (QList<long>{1, 2, 3}));
    rs.SetAbsolutePosition(4);
    EXPECT_FALSE(rs.FindNext(QStringLiteral("[Arc]=12345")));
    // A search that finds nothing leaves the current row where it was.
    EXPECT_EQ(rs.GetAbsolutePosition(), 4);

    rs.m_strFilter = QStringLiteral("Element='Cu'");
    // A changed filter takes effect when the query is run again.
    rs.Requery();
    EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(DaoRecordsetTest, EditAndOtherStatementsThanOneTable)
{
    db.Execute(QStringLiteral("CREATE TABLE Src (Name TEXT(10), Description TEXT(50))"));
    db.Execute(QStringLiteral("INSERT INTO Src VALUES ('ICP', 'Plasma'), ('Arc', 'Carbon arc'), ('ICP', 'again')"));
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Src WHERE Name='Arc'"));
    rs.Edit();
    rs.SetFieldValue(QStringLiteral("Description"), CDaoVariant(QStringLiteral("DC arc")));
    rs.Update();
    // The current row shows the new text without a requery.
    EXPECT_EQ(rs.GetFieldValue(1).toString(), QStringLiteral("DC arc"));

    CDaoRecordset distinct(&db);
    // A row of a DISTINCT result can stand for several table rows, as ICP does here, so there is
    // no single row to write to and the set is read-only.
    distinct.Open(dbOpenDynaset, QStringLiteral("SELECT DISTINCT Name FROM Src ORDER BY Name"));
    distinct.MoveLast();
    EXPECT_EQ(distinct.GetRecordCount(), 2);
    EXPECT_FALSE(distinct.CanUpdate());
    EXPECT_EQ(DaoErrorOf([&] { distinct.AddNew(); }), DaoError::ReadOnly);

    CDaoRecordset agg(&db);
    agg.Open(dbOpenDynaset, QStringLiteral("SELECT Count(*) as cnt, MIN(Name) as minn FROM Src WHERE Name='ICP'"));
    EXPECT_EQ(agg.GetFieldValue(QStringLiteral("cnt")).toInt(), 2);

    // The column model of an empty table: TOP 1 gives the shapes without rows.
    db.Execute(QStringLiteral("CREATE TABLE WaveLengths (Element TEXT(2), Wave DOUBLE, Ionisation TINYINT)"));
    CDaoRecordset model(&db);
    // TOP 1 is Access syntax that SQLite does not know. With no row to look at, the computed Wave
    // must still be a double, and Ionisation must keep its type through the alias t1.
    model.Open(dbOpenDynaset,
               QStringLiteral("SELECT TOP 1 Element, (t1.Wave*1.000) as Wave, Ionisation FROM WaveLengths as t1"));
    EXPECT_TRUE(model.IsEOF());
    CDaoFieldInfo info;
    model.GetFieldInfo(1, info);
    EXPECT_EQ(info.m_strName, QStringLiteral("Wave"));
    EXPECT_EQ(info.m_nType, dbDouble);
    model.GetFieldInfo(2, info);
    EXPECT_EQ(info.m_nType, dbByte);

    // Closing the database closes its recordsets.
    db.Close();
    EXPECT_FALSE(rs.IsOpen());
}

TEST_F(DaoRecordsetTest, DynasetServesAQuarterMillionRowsByPosition)
{
    const int n = 250000;
    {
        // The rows are written by a separate connection, which is closed at the end of the block
        // before the recordset opens.
        SqliteDb raw(folder.FilePath(QStringLiteral("Setting.dat")));
        raw.Exec(QStringLiteral("CREATE TABLE Big (k INTEGER, v DOUBLE)"));
        raw.Exec(QStringLiteral("BEGIN"));
        // The recursion yields the numbers 0 to n - 1, because the last step is taken from n - 2.
        raw.Exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM c WHERE i < %1) "
                                "INSERT INTO Big SELECT i, i * 0.5 FROM c")
                     .arg(n - 1));
        raw.Exec(QStringLiteral("COMMIT"));
    }
    CDaoRecordset rs(&db);
    // Descending order makes the expected value computable: position p holds k = n - 1 - p, so
    // position 0 holds 249999 and the last row holds 0.
    rs.m_strSort = QStringLiteral("k DESC");
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Big"));
    rs.MoveLast();
    ASSERT_EQ(rs.GetRecordCount(), n);
    EXPECT_EQ(rs.GetFieldValue(0).toInt(), 0);
    // The fixed seed gives the same 1000 jumps on every run, so a failure can be repeated.
    QRandomGenerator gen(7);
    for (int i = 0; i < 1000; ++i) {
        const int p = gen.bounded(n);
        rs.SetAbsolutePosition(p);
        ASSERT_EQ(rs.GetFieldValue(QStringLiteral("k")).toInt(), n - 1 - p);
    }
    // The sum reaches 31249875000, more than 32 bits can hold.
    long long sum = 0;
    int count = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), ++count)
        sum += rs.GetFieldValue(0).toInt64();
    EXPECT_EQ(count, n);
    EXPECT_EQ(sum, static_cast<long long>(n) * (n - 1) / 2);
}
} // namespace

namespace {
// Edits, additions and deletions must show up in the open set at once, without a requery, and in
// the right places.
TEST_F(DaoRecordsetTest, RowsReadInOnePassFollowEditsAndAdditions)
{
    db.Execute(QStringLiteral("CREATE TABLE Src (Name TEXT(10), N INTEGER)"));
    db.Execute(QStringLiteral("INSERT INTO Src VALUES ('a', 1), ('b', 2), ('c', 3)"));
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Src"));
    rs.SetAbsolutePosition(1);
    rs.Edit();
    rs.SetFieldValue(QStringLiteral("N"), CDaoVariant::Long(20));
    rs.Update();
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("N")).toInt(), 20);
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("Name"), CDaoVariant(QStringLiteral("d")));
    rs.Update();
    EXPECT_EQ(rs.GetAbsolutePosition(), 1); // the current row stays
    rs.MoveLast();
    // The new row is appended to the set, behind the three it was opened with.
    EXPECT_EQ(rs.GetRecordCount(), 4);
    EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("d"));
    EXPECT_TRUE(rs.GetFieldValue(1).isNull());
    rs.MoveFirst();
    QStringList seen;
    // The N of the added row is NULL, which toInt turns into 0; hence d0 in the list.
    for (; !rs.IsEOF(); rs.MoveNext())
        seen << rs.GetFieldValue(0).toString() + QString::number(rs.GetFieldValue(1).toInt());
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("a1"), QStringLiteral("b20"), QStringLiteral("c3"), QStringLiteral("d0")}));
    rs.SetAbsolutePosition(0);
    rs.Delete();
    // After the delete the set is moved explicitly onto an existing row before anything is read.
    rs.MoveFirst();
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("b"));
}

TEST_F(DaoRecordsetTest, ActionQueriesFailOnErrorAndCountTheirRows)
{
    db.Execute(QStringLiteral("CREATE TABLE Src (Name TEXT(10))"));
    CDaoQueryDef q(&db);
    q.Create(QString(), QStringLiteral("INSERT INTO Src (Name) VALUES ('x')"));
    // The same query object runs twice and inserts a row each time, which gives the 2 that the
    // update counts below.
    q.Execute(dbFailOnError);
    q.Execute(dbFailOnError);
    q.SetSQL(QStringLiteral("UPDATE Src SET Name='y'"));
    q.Execute(dbFailOnError);
    EXPECT_EQ(q.GetRecordsAffected(), 2);
    // A missing table and an unfinished statement must be told apart by their error numbers.
    q.SetSQL(QStringLiteral("DELETE FROM NoSuchTable"));
    EXPECT_EQ(DaoErrorOf([&] { q.Execute(dbFailOnError); }), DaoError::TableNotFound);
    q.SetSQL(QStringLiteral("DELETE FROM Src WHERE"));
    EXPECT_EQ(DaoErrorOf([&] { q.Execute(dbFailOnError); }), DaoError::SyntaxError);
}

TEST_F(DaoRecordsetTest, AnExclusiveOpenKeepsOthersOut)
{
    // The path is fetched while the database is still open, then the fixture's connection is
    // closed because it would stand in the way of the exclusive open.
    const QString path = db.GetName();
    db.Close();
    // A short wait makes the refused open below fail quickly.
    CDaoEngine::Instance().SetBusyTimeoutMs(100);
    CDaoDatabase exclusive;
    exclusive.Open(path, true, false);
    CDaoDatabase other;
    EXPECT_EQ(DaoErrorOf([&] { other.Open(path); }), DaoError::FileInUse);
    exclusive.Close();
    EXPECT_EQ(DaoErrorOf([&] { other.Open(path); }), 0);
    // The engine is shared by the tests that run later in this process, so they must not inherit
    // the short wait.
    CDaoEngine::Instance().SetBusyTimeoutMs(10000);
}
} // namespace

namespace {
// Scratch tables of the temporary store, as the search makes them: rows
// written in an order of their own.
class TemporaryTablesTest : public DaoRecordsetTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because it opens the connection that the temporary table
        // belongs to.
        DaoRecordsetTest::SetUp();
        db.Execute(QStringLiteral("CREATE TEMP TABLE Found (Element TEXT(3), Wave DOUBLE, Arc INTEGER)"));
        // The rows are written in neither element order nor rising wave order, so any sorting
        // shows.
        db.Execute(QStringLiteral("INSERT INTO Found VALUES ('Zn', 3302.59, 800), ('Ag', 3280.68, NULL), "
                                  "('Cu', 3247.54, 500)"));
    }

    // Reads from the current row to the end and does not rewind, so the set is at its end
    // afterwards and a second call returns nothing until it is moved or requeried.
    static QStringList Rows(CDaoRecordset& rs)
    {
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << rs.GetFieldValue(0).toString();
        return rows;
    }

    // Counts the pages of the temporary store, which belongs to this connection alone; another
    // connection would report its own.
    long long TemporaryPages()
    {
        CDaoRecordset rs(&db);
        rs.Open(dbOpenSnapshot, QStringLiteral("SELECT page_count FROM pragma_page_count('temp')"));
        return rs.GetFieldValue(0).toInt64();
    }
};

TEST_F(TemporaryTablesTest, AForwardOnlySetStepsThroughTheRowsOnce)
{
    CDaoRecordset rs(&db);
    rs.m_strSort = QStringLiteral("Element");
    rs.Open(dbOpenForwardOnly, QStringLiteral("SELECT Element, Arc, Wave * 10 AS Tenfold FROM Found"));
    ASSERT_EQ(rs.GetFieldCount(), 3);
    CDaoFieldInfo info;
    rs.GetFieldInfo(2, info);
    EXPECT_EQ(info.m_nType, dbDouble) << "a computed column takes the type of its first value";
    // A forward-only set counts the rows it has stepped to so far: 1 after opening, 3 at the end.
    EXPECT_EQ(rs.GetRecordCount(), 1);
    // Sorted by element the first row is Ag, the one with a NULL Arc and a wave of 3280.68, hence
    // 32806.8 for Tenfold.
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("Arc")).isNull());
    EXPECT_DOUBLE_EQ(rs.GetFieldValue(2).toDouble(), 32806.8);
    EXPECT_EQ(Rows(rs), (QStringList{QStringLiteral("Ag"), QStringLiteral("Cu"), QStringLiteral("Zn")}));
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(DaoErrorOf([&] { rs.GetFieldValue(0); }), DaoError::NoCurrentRecord);
    // Everything that would go back, jump, search or write must be refused; the particular number
    // does not matter.
    for (const auto& move : std::vector<std::function<void()>>{
             [&] { rs.MoveFirst(); }, [&] { rs.MovePrev(); }, [&] { rs.SetAbsolutePosition(0); },
             [&] { rs.FindFirst(QStringLiteral("Arc > 0")); }, [&] { rs.AddNew(); }})
        EXPECT_NE(DaoErrorOf(move), 0);

    rs.Requery();
    EXPECT_EQ(Rows(rs).size(), 3) << "a requery steps through the rows again";
    CDaoRecordset none(&db);
    none.Open(dbOpenForwardOnly, QStringLiteral("SELECT * FROM Found WHERE Arc > 1000"));
    EXPECT_TRUE(none.IsBOF() && none.IsEOF());
    EXPECT_EQ(none.GetRecordCount(), 0);
}

TEST_F(TemporaryTablesTest, TheRowKeyOrderIsTheOrderTheRowsWereWrittenIn)
{
    // Large enough that its rows are not held, small enough for a test.
    db.Execute(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM c WHERE i < 39999) "
                              "INSERT INTO Found SELECT 'Fe', 5000 - i * 0.01, i FROM c"));
    // Wave falls as the rows go on, so a set that were read along this index would come out in a
    // visibly different order.
    db.Execute(QStringLiteral("CREATE INDEX Found_Wave ON Found (Wave)"));
    CDaoRecordset rs(&db);
    rs.m_strSort = QStringLiteral("rowid");
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Found"));
    // The 3 rows of the fixture plus 40000 new ones; the row for i is at position i + 3.
    ASSERT_EQ(rs.GetRecordCount(), 40003);
    const QStringList first = {QStringLiteral("Zn"), QStringLiteral("Ag"), QStringLiteral("Cu")};
    QStringList seen;
    long long arcs = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (seen.size() < 3)
            seen << rs.GetFieldValue(0).toString();
        arcs += rs.GetFieldValue(2).toInt64();
    }
    EXPECT_EQ(seen, first);
    // The NULL Arc of Ag adds 0, and the numbers 0 to 39999 add up to 799980000.
    EXPECT_EQ(arcs, 800 + 500 + 39999LL * 40000 / 2);
    rs.SetAbsolutePosition(40002);
    EXPECT_EQ(rs.GetFieldValue(2).toInt(), 39999);
    EXPECT_DOUBLE_EQ(rs.GetFieldValue(1).toDouble(), 5000 - 39999 * 0.01);

    // A row taken out leaves a gap in the keys: the rows after it are still found.
    rs.Close();
    db.Execute(QStringLiteral("DELETE FROM Found WHERE Arc = 100"));
    // The sort by rowid is still set on the object and applies to this open too.
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Found"));
    ASSERT_EQ(rs.GetRecordCount(), 40002);
    rs.SetAbsolutePosition(40001);
    EXPECT_EQ(rs.GetFieldValue(2).toInt(), 39999);
    // The deleted row with Arc 100 was at position 103. Its successor has moved up, so a position
    // must not be computed from the row key.
    rs.SetAbsolutePosition(103);
    EXPECT_EQ(rs.GetFieldValue(2).toInt(), 101);

    // A small set in that order is the same.
    CDaoRecordset small(&db);
    // The key may also be written with its table's name.
    small.m_strSort = QStringLiteral("Found.rowid");
    small.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Found WHERE Element <> 'Fe'"));
    EXPECT_EQ(Rows(small), first);
}

TEST_F(TemporaryTablesTest, ATableIsDroppedWhileAnotherSetStandsOnARowItReadInOrder)
{
    // Too many rows to be held: the set reads them with a statement that
    // steps along.
    db.Execute(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM c WHERE i < 39999) "
                              "INSERT INTO Found SELECT 'Fe', 5000 - i * 0.01, i FROM c"));
    db.Execute(QStringLiteral("CREATE TEMP TABLE Other (Element TEXT(3))"));
    CDaoRecordset rs(&db);
    rs.m_strSort = QStringLiteral("rowid");
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Found"));
    rs.MoveFirst();
    rs.MoveNext(); // read in order: the set's statement stands on this row
    EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("Ag"));
    // SQLite refuses to drop a table while a SELECT on the same connection is still under way,
    // even on another table. The set must therefore let go of its statement and yet keep its row.
    EXPECT_EQ(DaoErrorOf([&] { db.DeleteTableDef(QStringLiteral("Other")); }), 0);
    EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("Ag"));
    // Reading goes on with the next row, neither repeating nor skipping one.
    rs.MoveNext();
    EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("Cu"));
    db.Execute(QStringLiteral("CREATE TEMP TABLE Other (Element TEXT(3))"));
    // A DROP sent as plain SQL has to behave like DeleteTableDef.
    EXPECT_EQ(DaoErrorOf([&] { db.Execute(QStringLiteral("DROP TABLE Other")); }), 0);
    EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("Cu"));
}

TEST_F(TemporaryTablesTest, PagesOfDroppedTablesAreGivenBack)
{
    const long long before = TemporaryPages();
    db.Execute(QStringLiteral("CREATE TEMP TABLE Scratch (v TEXT)"));
    // Each of the 10000 rows holds 100 hex digits, about a million bytes, well over the 100 pages
    // of 4096 bytes checked below.
    db.Execute(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM c WHERE i < 9999) "
                              "INSERT INTO Scratch SELECT hex(randomblob(50)) FROM c"));
    EXPECT_GT(TemporaryPages(), before + 100);
    db.DeleteTableDef(QStringLiteral("Scratch"));
    // SQLite keeps the pages of a dropped table for reuse, so the store gets smaller only through
    // this separate step.
    db.ShrinkTemporaryStore();
    // One page more than before is tolerated.
    EXPECT_LE(TemporaryPages(), before + 1);
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Found"));
    EXPECT_EQ(rs.GetRecordCount(), 3) << "the tables left keep their rows";
}
} // namespace

namespace {
TEST_F(TemporaryTablesTest, ADroppedTableIsNotCopiedAndTheJournalComesBack)
{
    db.Execute(QStringLiteral("CREATE TEMP TABLE Scratch (v TEXT)"));
    // 20000 rows of 200 hex digits are 4000000 bytes of text; row and page overhead brings the
    // table above 4 MiB.
    db.Execute(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM c WHERE i < 19999) "
                              "INSERT INTO Scratch SELECT hex(randomblob(100)) FROM c"));
    const long long tableBytes = TemporaryPages() * 4096;
    ASSERT_GT(tableBytes, 4 * 1024 * 1024);
    const sqlite3_int64 before = sqlite3_memory_used();
    // Sets SQLite's peak back to the current use right before the drop, so the peak read
    // afterwards belongs to the drop alone.
    sqlite3_memory_highwater(1);
    db.DeleteTableDef(QStringLiteral("Scratch"));
    // A rollback journal in memory that saved the dropped pages would raise the peak by about the
    // table's size; a quarter of that is the limit.
    EXPECT_LT(sqlite3_memory_highwater(0) - before, tableBytes / 4) << "the drop made no copy of the table's pages";

    CDaoRecordset mode(&db);
    mode.Open(dbOpenSnapshot, QStringLiteral("SELECT journal_mode FROM pragma_journal_mode('temp')"));
    // The journal must be in force again after the drop, or later changes could not be undone.
    EXPECT_EQ(mode.GetFieldValue(0).toString(), QStringLiteral("memory"));
    mode.Close();
    // Changes of the temporary store still roll back.
    CDaoWorkspace* workspace = db.Workspace();
    workspace->BeginTrans();
    db.Execute(QStringLiteral("DELETE FROM Found"));
    // The three rows come back only if the journal recorded their deletion, which tests the mode
    // by its effect and not just by its name.
    workspace->Rollback();
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Found"));
    EXPECT_EQ(rs.GetRecordCount(), 3);
}
} // namespace
