#include "IonName.h"

#include "StandardData.h"

#include <QRegularExpression>

namespace IonName {

int RomanValue(const QString& numeral)
{
    static const QRegularExpression re(QStringLiteral("^(X{0,3})(IX|IV|V?I{0,3})$"));
    const QRegularExpressionMatch m = re.match(numeral);
    if (numeral.isEmpty() || !m.hasMatch())
        return 0;
    int value = 10 * int(m.captured(1).size());
    const QString units = m.captured(2);
    if (units == QLatin1String("IX"))
        value += 9;
    else if (units == QLatin1String("IV"))
        value += 4;
    else
        value += (units.startsWith(QLatin1Char('V')) ? 5 : 0) + int(units.count(QLatin1Char('I')));
    return value;
}

QString CanonicalSymbol(const QString& symbol)
{
    const StandardElement* e = FindStandardElementNoCase(symbol.toLatin1().constData());
    return e ? QString::fromLatin1(e->symbol) : QString();
}

bool Parse(const QString& text, QString& element, int& stage)
{
    static const QRegularExpression spaced(QStringLiteral("^\\s*([A-Za-z]{1,3})\\s+([IVX]+)\\s*$"));
    static const QRegularExpression compact(QStringLiteral("^\\s*([A-Z][a-z]?)([IVX]+)\\s*$"));
    QRegularExpressionMatch m = spaced.match(text);
    if (!m.hasMatch())
        m = compact.match(text);
    if (!m.hasMatch())
        return false;
    const QString symbol = CanonicalSymbol(m.captured(1));
    const int value = RomanValue(m.captured(2));
    if (symbol.isEmpty() || value == 0)
        return false;
    element = symbol;
    stage = value;
    return true;
}

} // namespace IonName
