#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

// A field value that keeps its engine type: a byte read back is a byte, a
// 16-bit integer a 16-bit integer, NULL is NULL and told apart from an empty
// text.
class CDaoVariant {
public:
    enum class Kind { Null, Bool, Byte, Short, Long, Single, Double, Text, Binary };

    CDaoVariant() = default; // NULL
    CDaoVariant(const QString& text) : m_value(text) {}
    CDaoVariant(const char* text) : m_value(QString::fromUtf8(text)) {}
    CDaoVariant(const QByteArray& bytes) : m_value(bytes) {}

    static CDaoVariant Null() { return {}; }
    static CDaoVariant Bool(bool v);
    static CDaoVariant Byte(uint8_t v);
    static CDaoVariant Short(int16_t v);
    static CDaoVariant Long(int32_t v);
    static CDaoVariant Single(float v);
    static CDaoVariant Double(double v);
    static CDaoVariant Text(const QString& v) { return CDaoVariant(v); }
    static CDaoVariant Binary(const QByteArray& v) { return CDaoVariant(v); }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumeric() const;
    // Empty means NULL or an empty text.
    bool isEmpty() const;

    // Conversions; a NULL converts to 0, false or an empty text.
    bool toBool() const;
    uint8_t toByte() const { return static_cast<uint8_t>(toInt64()); }
    int16_t toShort() const { return static_cast<int16_t>(toInt64()); }
    int32_t toLong() const { return static_cast<int32_t>(toInt64()); }
    int toInt() const { return static_cast<int>(toInt64()); }
    int64_t toInt64() const;
    float toFloat() const { return static_cast<float>(toDouble()); }
    double toDouble() const;
    QString toString() const;
    QByteArray toBinary() const;

    bool operator==(const CDaoVariant& other) const { return m_value == other.m_value; }
    bool operator!=(const CDaoVariant& other) const { return !(*this == other); }

private:
    // The order of the alternatives follows Kind.
    using Value = std::variant<std::monostate, bool, uint8_t, int16_t, int32_t, float, double, QString, QByteArray>;
    explicit CDaoVariant(Value v) : m_value(std::move(v)) {}
    Value m_value;
};
