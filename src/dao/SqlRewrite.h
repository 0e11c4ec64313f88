#pragma once

#include <QString>

// Turns the SQL dialect the program writes into the one SQLite takes.
// Only two forms are rewritten, and only outside string literals and
// bracketed names: "SELECT [DISTINCT] TOP n ..." becomes "SELECT ... LIMIT n",
// and reserved words of SQLite used as plain names (for example the column
// Table) are bracketed. Everything else passes unchanged.
QString RewriteJetSql(const QString& sql);

// The same statement for the PostgreSQL server, whose tables hold the same
// names folded to lower case: the SQLite rewrite above, then, outside
// string literals, bracketed and quoted names become quoted lower-case
// names, the column name User (a reserved word there) is quoted, X'hex'
// blob literals become bytea literals and instr() becomes strpos().
QString RewriteJetSqlForServer(const QString& sql);

// Double every single quote, so that a text stays one SQL literal.
QString SqlQuote(const QString& text);
