#include "SimpleSelect.h"

#include <QRegularExpression>

namespace dao {

namespace {
// Removes string literals and quoted names so that keyword tests do not look into them.
QString Unquoted(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\"|\\[[^\\]]*\\]"));
    QString s = sql;
    s.replace(re, QStringLiteral("_"));
    return s;
}

} // namespace

bool ParseSimpleSelect(const QString& sql, SimpleSelect& out)
{
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*SELECT\\s+(?<list>.*?)\\s+FROM\\s+(?<table>\\[[^\\]]+\\]|\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$]*)"
            "(?:\\s+(?:AS\\s+)?(?<alias>(?!WHERE\\b|ORDER\\b|LIMIT\\b|GROUP\\b)[A-Za-z_][A-Za-z0-9_]*))?"
            "(?:\\s+WHERE\\s+(?<where>.*?))?(?:\\s+ORDER\\s+BY\\s+(?<order>.*?))?"
            "(?:\\s+LIMIT\\s+(?<limit>\\d+))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch())
        return false;
    out.list = m.captured(QStringLiteral("list"));
    out.table = m.captured(QStringLiteral("table"));
    out.alias = m.captured(QStringLiteral("alias"));
    out.where = m.captured(QStringLiteral("where"));
    out.order = m.captured(QStringLiteral("order"));
    out.limit = m.captured(QStringLiteral("limit"));
    static const QRegularExpression notSimple(
        QStringLiteral("^\\s*(DISTINCT|ALL)\\b|\\b(count|min|max|sum|avg|total|group_concat)\\s*\\(|\\bSELECT\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (Unquoted(out.list).contains(notSimple))
        return false;
    static const QRegularExpression grouping(QStringLiteral("\\b(GROUP\\s+BY|HAVING|UNION|INTERSECT|EXCEPT)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (Unquoted(out.where).contains(grouping) || Unquoted(out.order).contains(grouping))
        return false;
    return true;
}

QString BareName(const QString& written)
{
    if (written.size() >= 2 && ((written.front() == QLatin1Char('[') && written.back() == QLatin1Char(']')) ||
                                (written.front() == QLatin1Char('"') && written.back() == QLatin1Char('"'))))
        return written.mid(1, written.size() - 2);
    return written;
}

} // namespace dao
