#include "DaoVariant.h"

#include <cmath>

// The index must match the place of Bool in Kind, since kind() casts it straight back; the
// factories below follow the same rule. Naming the index also keeps the argument's type from
// choosing the alternative.
CDaoVariant CDaoVariant::Bool(bool v)
{
    return CDaoVariant(Value(std::in_place_index<1>, v));
}
CDaoVariant CDaoVariant::Byte(uint8_t v)
{
    return CDaoVariant(Value(std::in_place_index<2>, v));
}
CDaoVariant CDaoVariant::Short(int16_t v)
{
    return CDaoVariant(Value(std::in_place_index<3>, v));
}
CDaoVariant CDaoVariant::Long(int32_t v)
{
    return CDaoVariant(Value(std::in_place_index<4>, v));
}
CDaoVariant CDaoVariant::Single(float v)
{
    return CDaoVariant(Value(std::in_place_index<5>, v));
}
CDaoVariant CDaoVariant::Double(double v)
{
    return CDaoVariant(Value(std::in_place_index<6>, v));
}

bool CDaoVariant::isNumeric() const
{
    switch (kind()) {
    case Kind::Bool:
    case Kind::Byte:
    case Kind::Short:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double:
        return true;
    default:
        return false;
    }
}

bool CDaoVariant::isEmpty() const
{
    // A Binary value of zero length does not count as empty.
    return isNull() || (kind() == Kind::Text && std::get<QString>(m_value).isEmpty());
}

bool CDaoVariant::toBool() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_value);
    case Kind::Single:
    case Kind::Double:
        // 0.5 is true here, whereas toInt64 would cut it to 0 and make it false.
        return toDouble() != 0.0;
    case Kind::Text: {
        const QString t = std::get<QString>(m_value).trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || t.toLongLong() != 0;
    }
    default:
        return toInt64() != 0;
    }
}

int64_t CDaoVariant::toInt64() const
{
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Bool:
        return std::get<bool>(m_value) ? 1 : 0;
    case Kind::Byte:
        return std::get<uint8_t>(m_value);
    case Kind::Short:
        return std::get<int16_t>(m_value);
    case Kind::Long:
        return std::get<int32_t>(m_value);
    case Kind::Single:
        return static_cast<int64_t>(std::get<float>(m_value));
    case Kind::Double:
        return static_cast<int64_t>(std::get<double>(m_value));
    case Kind::Text: {
        bool ok = false;
        const QString t = std::get<QString>(m_value).trimmed();
        const qlonglong v = t.toLongLong(&ok);
        // Whole numbers are parsed exactly; only when that fails does the text go through double,
        // so "12.7" gives 12 and "abc" gives 0.
        return ok ? v : static_cast<int64_t>(t.toDouble());
    }
    case Kind::Binary:
        return 0;
    }
    return 0;
}

double CDaoVariant::toDouble() const
{
    switch (kind()) {
    case Kind::Single:
        return std::get<float>(m_value);
    case Kind::Double:
        return std::get<double>(m_value);
    case Kind::Text:
        return std::get<QString>(m_value).trimmed().toDouble();
    case Kind::Binary:
    case Kind::Null:
        return 0.0;
    default:
        // Bool, Byte, Short and Long are left, and a double holds all their values exactly.
        return static_cast<double>(toInt64());
    }
}

QString CDaoVariant::toString() const
{
    switch (kind()) {
    case Kind::Null:
        return QString();
    case Kind::Bool:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Single:
        // Seven digits hide the float's binary tail: 0.1f widens to about 0.10000000149 but prints
        // as 0.1.
        return QString::number(std::get<float>(m_value), 'g', 7);
    case Kind::Double:
        return QString::number(std::get<double>(m_value), 'g', 15);
    case Kind::Text:
        return std::get<QString>(m_value);
    case Kind::Binary:
        return QString::fromUtf8(std::get<QByteArray>(m_value));
    default:
        return QString::number(toInt64());
    }
}

QByteArray CDaoVariant::toBinary() const
{
    if (kind() == Kind::Binary)
        return std::get<QByteArray>(m_value);
    if (kind() == Kind::Text)
        return std::get<QString>(m_value).toUtf8();
    // Numbers and NULL give an empty array.
    return QByteArray();
}
