// The function through which a statement's values are watched as they pass.
#include "Dao.h"
#include "Fixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace fixture;

namespace {
class DaoValueTapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxDaoInit();
        auto f = folder.MakeFiltersDb();
        f->Exec(QStringLiteral("CREATE TABLE Source (y TINYINT, s SMALLINT, l INTEGER, f FLOAT, d DOUBLE, t TEXT(5))"));
        f->Exec(QStringLiteral("CREATE TABLE Copy (y TINYINT, s SMALLINT, l INTEGER, f FLOAT, d DOUBLE, t TEXT(5))"));
        f->Exec(QStringLiteral("INSERT INTO Source VALUES (300, 70000, 5000000000, 1.1, 2.5, 'x'), "
                               "(NULL, NULL, NULL, NULL, NULL, ''), (1, 2, 3, 4, 5.5, '7.5')"));
        f->Close();
        db.Open(folder.FilePath(QStringLiteral("Setting.dat")));
    }
    TestFolder folder;
    CDaoDatabase db;
};
} // namespace

TEST_F(DaoValueTapTest, EachRowIsSeenAsItsFieldsReadItAndTheStatementWritesWhatItWouldWithoutIt)
{
    const std::vector<short> types{dbByte, dbInteger, dbLong, dbSingle, dbDouble, dbText};
    std::vector<std::vector<CDaoValueTap::Number>> seen;
    {
        CDaoValueTap tap(db, QStringLiteral("Watch"), types,
                         [&](const CDaoValueTap::Number* v) { seen.emplace_back(v, v + 6); });
        db.Execute(QStringLiteral("INSERT INTO Copy SELECT %1, s, l, f, d, t FROM Source ORDER BY rowid")
                       .arg(tap.Call({QStringLiteral("y"), QStringLiteral("s"), QStringLiteral("l"),
                                      QStringLiteral("f"), QStringLiteral("d"), QStringLiteral("t")})));
    }
    ASSERT_EQ(seen.size(), 3u);
    // What reading each value as its field would give: present unless NULL
    // or an empty text, and its number.
    CDaoRecordset source(&db);
    source.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Source"));
    for (size_t row = 0; row < seen.size(); ++row, source.MoveNext()) {
        for (short i = 0; i < 6; ++i) {
            CDaoFieldInfo info;
            source.GetFieldInfo(i, info);
            ASSERT_EQ(info.m_nType, types[static_cast<size_t>(i)]);
            const CDaoVariant v = source.GetFieldValue(i);
            EXPECT_EQ(seen[row][static_cast<size_t>(i)].present, !v.isEmpty()) << row << " " << i;
            EXPECT_EQ(seen[row][static_cast<size_t>(i)].value, v.toDouble()) << row << " " << i;
        }
    }
    // The function gives its first argument back: the copy is the source.
    CDaoRecordset same(&db);
    same.Open(dbOpenSnapshot, QStringLiteral("SELECT count(*) FROM (SELECT * FROM Source EXCEPT SELECT * FROM Copy)"));
    EXPECT_EQ(same.GetFieldValue(0).toInt(), 0);
    // The function is gone with the object.
    EXPECT_THROW(db.Execute(QStringLiteral("SELECT Watch(1, 2, 3, 4, 5, 6)")), CDaoException);
}

TEST_F(DaoValueTapTest, AQueryWithParametersIsPreparedOnceAndRunsWithEachValue)
{
    CDaoQueryDef query(&db);
    query.Create(QString(), QStringLiteral("INSERT INTO Copy (t, l) VALUES (?1, ?2)"));
    const char* texts[] = {"a", "b'c", "d"};
    for (int i = 0; i < 3; ++i) {
        query.SetParamValue(0, CDaoVariant(QString::fromLatin1(texts[i])));
        query.SetParamValue(1, CDaoVariant::Long(i));
        query.Execute();
        EXPECT_EQ(query.GetRecordsAffected(), 1);
    }
    // Another text is prepared anew.
    query.SetSQL(QStringLiteral("DELETE FROM Copy WHERE t = ?1"));
    query.SetParamValue(0, CDaoVariant(QStringLiteral("b'c")));
    query.Execute();
    EXPECT_EQ(query.GetRecordsAffected(), 1);
    CDaoRecordset rows(&db);
    rows.Open(dbOpenSnapshot,
              QStringLiteral("SELECT group_concat(t || l, ',') FROM (SELECT t, l FROM Copy ORDER BY l)"));
    EXPECT_EQ(rows.GetFieldValue(0).toString(), QStringLiteral("a0,d2"));
    // A failing run leaves the statement ready for the next.
    query.SetSQL(QStringLiteral("INSERT INTO NoSuchTable VALUES (?1)"));
    EXPECT_THROW(query.Execute(), CDaoException);
}
