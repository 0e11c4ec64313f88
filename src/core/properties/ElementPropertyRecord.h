#pragma once

#include <QString>
#include <array>

class CDaoDatabase;
class CDaoVariant;

// How a stored property becomes its text.
enum class PropertyForm { Integer, Text, YesNo, Real8, Real4 };

// One entry of the fixed list of properties: the column of PropertyEn, its
// text form, and the page (0..4, -1 none) and control that show it.
struct PropertyFieldDef {
    const char* column;
    PropertyForm form;
    int page;
    int controlId;
};

constexpr int kPropertyFieldCount = 60;
// Indexes with a meaning of their own.
constexpr int kPropNumber = 0;
constexpr int kPropTitle = 1;
constexpr int kPropSymbol = 3;
constexpr int kPropSubGroup = 6;
constexpr int kPropHistory = 9;
constexpr int kPropLiterature = 18;
constexpr int kPropSpecificResistance = 32; // in the list, never read

const std::array<PropertyFieldDef, kPropertyFieldCount>& PropertyFields();
// Index of the field a control of a page shows, -1 when none.
int PropertyFieldOfControl(int page, int controlId);

// The text of a stored value in the given form; empty for NULL or empty.
QString PropertyText(const CDaoVariant& value, PropertyForm form);

// The properties of one element as texts, read from PropertyEn.
class CElementPropertyRecord {
public:
    // Reads the row of element z. Returns false for a negative z or no row;
    // a database error propagates as CDaoException.
    bool Load(CDaoDatabase* db, int z);
    const QString& Value(int index) const { return m_astrValues.at(index); }
    // "Properties of the Element Fe (Iron)".
    QString Title() const;

    std::array<QString, kPropertyFieldCount> m_astrValues;
};
