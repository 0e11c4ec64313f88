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

TEST(SqlQuote, DoublesEverySingleQuote)
{
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Brien's")), QStringLiteral("O''Brien''s"));
    EXPECT_EQ(SqlQuote(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(SqlQuote(QStringLiteral("'")), QStringLiteral("''"));
}
} // namespace
