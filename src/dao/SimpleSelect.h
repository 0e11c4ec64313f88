#pragma once

// Internal: the parts of a SELECT over one table, which both engines serve
// as a keyed dynaset.

#include <QString>

namespace dao {

// The parts of a SELECT over one table that a keyed dynaset can serve.
struct SimpleSelect {
    QString list;
    QString table; // as written, brackets included
    QString alias;
    QString where;
    QString order;
    QString limit;
};

// False for a statement that is not one SELECT over one table without
// DISTINCT, aggregates or grouping.
bool ParseSimpleSelect(const QString& sql, SimpleSelect& out);

// The name without its brackets or double quotes.
QString BareName(const QString& written);

} // namespace dao
