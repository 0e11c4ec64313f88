#pragma once

#include <QString>

// Turns the SQL dialect the program writes into the one SQLite takes.
// Only two forms are rewritten, and only outside string literals and
// bracketed names: "SELECT [DISTINCT] TOP n ..." becomes "SELECT ... LIMIT n",
// and reserved words of SQLite used as plain names (for example the column
// Table) are bracketed. Everything else passes unchanged.
QString RewriteJetSql(const QString& sql);

// Double every single quote, so that a text stays one SQL literal.
QString SqlQuote(const QString& text);
