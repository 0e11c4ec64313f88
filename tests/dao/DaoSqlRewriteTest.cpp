#include "ServerAddress.h"
#include "SqlRewrite.h"

#include <gtest/gtest.h>

namespace {
struct RewriteCase {
    const char* in;
    const char* out;
};

class SqlRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SqlRewrite, RewritesOnlyJetForms)
{
    EXPECT_EQ(RewriteJetSql(QString::fromUtf8(GetParam().in)).toStdString(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlRewrite,
    ::testing::Values(
        RewriteCase{"SELECT TOP 1 Element, (t1.Wave*1.000) as Wave FROM WaveLengths as t1",
                    "SELECT Element, (t1.Wave*1.000) as Wave FROM WaveLengths as t1 LIMIT 1"},
        RewriteCase{"SELECT DISTINCT TOP 5 Element FROM ElementLines;",
                    "SELECT DISTINCT Element FROM ElementLines LIMIT 5"},
        RewriteCase{"SELECT * FROM TableHeader WHERE Table='Wave'", "SELECT * FROM TableHeader WHERE [Table]='Wave'"},
        // Nothing inside literals or bracketed names changes.
        RewriteCase{"SELECT * FROM x WHERE n='SELECT TOP 3 Table'", "SELECT * FROM x WHERE n='SELECT TOP 3 Table'"},
        RewriteCase{"SELECT * FROM [Table] WHERE a='it''s Table'", "SELECT * FROM [Table] WHERE a='it''s Table'"},
        RewriteCase{"CREATE TABLE t (a TEXT)", "CREATE TABLE t (a TEXT)"}, RewriteCase{"DROP TABLE t", "DROP TABLE t"},
        RewriteCase{"SELECT Group FROM PropertyEn GROUP BY Group", "SELECT [Group] FROM PropertyEn GROUP BY [Group]"},
        // TOP of a subquery is not the statement's and stays.
        RewriteCase{"SELECT a FROM t WHERE b IN (SELECT TOP 2 b FROM u)",
                    "SELECT a FROM t WHERE b IN (SELECT TOP 2 b FROM u)"},
        RewriteCase{"SELECT Name, ID, State FROM GroupElem WHERE Parent_id=0 AND User='anna'",
                    "SELECT Name, ID, State FROM GroupElem WHERE Parent_id=0 AND User='anna'"}));

class SqlRewriteForServer : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SqlRewriteForServer, AdaptsTheProgramsStatementsOutsideLiterals)
{
    EXPECT_EQ(RewriteJetSqlForServer(QString::fromUtf8(GetParam().in)).toStdString(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlRewriteForServer,
    ::testing::Values(
        // User is the server's current user unless quoted.
        RewriteCase{"SELECT Name FROM GroupElem WHERE User='anna' AND parent.User='anna'",
                    "SELECT Name FROM GroupElem WHERE \"user\"='anna' AND parent.\"user\"='anna'"},
        RewriteCase{"INSERT INTO Filters (FilterName, User, DocumentContents) SELECT 'User', 'x', X'00ff'",
                    "INSERT INTO Filters (FilterName, \"user\", DocumentContents) SELECT 'User', 'x', "
                    "'\\x00ff'::bytea"},
        RewriteCase{"SELECT ID FROM GroupElem WHERE instr(State, '1')=0 AND ifnull(Name, '')<>'instr(x)'",
                    "SELECT ID FROM GroupElem WHERE strpos(State, '1')=0 AND coalesce(Name, '')<>'instr(x)'"},
        // Bracketed and quoted names are the server's lower-case ones.
        RewriteCase{"SELECT * FROM [Identifications] WHERE [Name]='A [b]'",
                    "SELECT * FROM \"identifications\" WHERE \"name\"='A [b]'"},
        RewriteCase{"SELECT TOP 2 \"Max\" FROM t", "SELECT \"max\" FROM t LIMIT 2"},
        // A word ending in x before a literal is no blob.
        RewriteCase{"SELECT 'a' FROM t WHERE ix='1'", "SELECT 'a' FROM t WHERE ix='1'"},
        RewriteCase{"SELECT current_user, username FROM t", "SELECT current_user, username FROM t"}));

TEST(ServerAddress, TheUriOfAnAddressGivesItBack)
{
    for (const dao::ServerAddress& a :
         {dao::ServerAddress{QStringLiteral("db.lab.example"), 5433, QStringLiteral("tarvolin")},
          dao::ServerAddress{QStringLiteral("/run/postgresql"), 5432, QStringLiteral("lab db")},
          dao::ServerAddress{QStringLiteral("::1"), 5432, QStringLiteral("t")}}) {
        EXPECT_TRUE(a.IsValid());
        EXPECT_TRUE(dao::ServerAddress::IsServerUri(a.Uri()));
        EXPECT_EQ(dao::ServerAddress::FromUri(a.Uri()), a) << a.Uri().toStdString();
    }
    EXPECT_EQ(dao::ServerAddress::FromUri(QStringLiteral("postgresql://h:5433/d")).Display(),
              QStringLiteral("h:5433/d"));
    EXPECT_FALSE(dao::ServerAddress::FromUri(QStringLiteral("/home/anna/Setting.dat")).IsValid());
    EXPECT_FALSE(dao::ServerAddress::FromUri(QStringLiteral("postgresql://h:port/d")).IsValid());
    EXPECT_FALSE((dao::ServerAddress{QStringLiteral("h"), 0, QStringLiteral("d")}).IsValid());
}

TEST(SqlQuote, DoublesEverySingleQuote)
{
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Brien's")), QStringLiteral("O''Brien''s"));
    EXPECT_EQ(SqlQuote(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(SqlQuote(QStringLiteral("'")), QStringLiteral("''"));
}
} // namespace
