/*
 * Checks how a stored database value becomes the text of the property sheet, and that the sheet's
 * field table agrees with the schema. The first part runs a table of values through PropertyText,
 * each with its form and expected text. The second walks the field table next to the schema's
 * columns, then checks that a page and control id lead back to their own field.
 */
#include "DaoVariant.h"
#include "data/Schema.h"
#include "properties/ElementPropertyRecord.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// One value, the form it is shown in and the text expected. The label describes the case in words
// and also supplies the test name.
struct TextCase {
    const char* label;
    CDaoVariant value;
    PropertyForm form;
    const char* expected;
};

// GoogleTest finds this overload through the namespace of TextCase and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.label;
}

// Test names may hold only letters, digits and underscores, so all else becomes an underscore:
// "null yes/no" turns into null_yes_no. Labels must still differ after that.
std::string CaseName(const ::testing::TestParamInfo<TextCase>& info)
{
    std::string name;
    // The cast matters because isalnum is undefined for negative char values.
    for (const char* p = info.param.label; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class PropertyTextForm : public ::testing::TestWithParam<TextCase> {};

TEST_P(PropertyTextForm, FormatsStoredValue)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(PropertyText(c.value, c.form), QString::fromUtf8(c.expected)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PropertyTextForm,
    ::testing::Values(
        TextCase{"whole real drops its decimals", CDaoVariant::Single(1000.0f), PropertyForm::Real4, "1000"},
        TextCase{"zero real shows 0", CDaoVariant::Single(0.0f), PropertyForm::Real4, "0"},
        TextCase{"two decimals stay", CDaoVariant::Single(1.25f), PropertyForm::Real4, "1.25"},
        TextCase{"single rounds to 4 decimals", CDaoVariant::Single(7.874f), PropertyForm::Real4, "7.874"},
        TextCase{"inner zero kept", CDaoVariant::Single(12.05f), PropertyForm::Real4, "12.05"},
        TextCase{"negative real", CDaoVariant::Single(-0.5f), PropertyForm::Real4, "-0.5"},
        TextCase{"fifth decimal rounds away", CDaoVariant::Single(0.00004f), PropertyForm::Real4, "0"},
        TextCase{"double with 8 decimals", CDaoVariant::Double(55.845), PropertyForm::Real8, "55.845"},
        TextCase{"double keeps 8 decimals", CDaoVariant::Double(7.9024678), PropertyForm::Real8, "7.9024678"},
        TextCase{"whole double", CDaoVariant::Double(16.0), PropertyForm::Real8, "16"},
        TextCase{"integer", CDaoVariant::Long(26), PropertyForm::Integer, "26"},
        TextCase{"zero integer is a value", CDaoVariant::Long(0), PropertyForm::Integer, "0"},
        TextCase{"text as stored", CDaoVariant::Text(QStringLiteral("bcc")), PropertyForm::Text, "bcc"},
        TextCase{"yes", CDaoVariant::Bool(true), PropertyForm::YesNo, "Yes"},
        TextCase{"no", CDaoVariant::Bool(false), PropertyForm::YesNo, "No"},
        TextCase{"null yes/no", CDaoVariant::Null(), PropertyForm::YesNo, ""},
        TextCase{"null real", CDaoVariant::Null(), PropertyForm::Real4, ""},
        TextCase{"null integer", CDaoVariant::Null(), PropertyForm::Integer, ""},
        TextCase{"empty text", CDaoVariant::Text(QString()), PropertyForm::Text, ""}),
    CaseName);

// The sheet reads every column by the name and in the form the schema stores it.
TEST(PropertyFieldList, MatchesTheStoredColumns)
{
    const auto& fields = PropertyFields();
    const auto& columns = Schema::PropertyColumns();
    // Both tables are read with the same index, so their order has to agree as well as their
    // names.
    for (int i = 0; i < kPropertyFieldCount; ++i) {
        SCOPED_TRACE(fields[i].column);
        EXPECT_STREQ(fields[i].column, columns[i].name);
        using S = Schema::PropertyStorage;
        // There is no default branch; a new form needs its own case for its storage to be checked.
        switch (fields[i].form) {
        case PropertyForm::Integer:
            EXPECT_EQ(columns[i].storage, S::Integer);
            break;
        case PropertyForm::Real4:
            EXPECT_EQ(columns[i].storage, S::Single);
            break;
        case PropertyForm::Real8:
            EXPECT_EQ(columns[i].storage, S::Double);
            break;
        case PropertyForm::YesNo:
            EXPECT_EQ(columns[i].storage, S::YesNo);
            break;
        case PropertyForm::Text:
            // The sheet shows short and long texts in the same form.
            EXPECT_TRUE(columns[i].storage == S::Text || columns[i].storage == S::Memo);
            break;
        }
    }
}

TEST(PropertyFieldList, ControlsAreUniquePerPage)
{
    // The key is page and id together, since the same id may appear on different pages.
    std::set<std::pair<int, int>> seen;
    for (const PropertyFieldDef& f : PropertyFields()) {
        // A negative page marks a field without a control.
        if (f.page < 0)
            continue;
        EXPECT_TRUE(seen.insert({f.page, f.controlId}).second) << f.column;
        // Compares addresses, so the lookup must return this very entry of the shared table, not
        // an equal one.
        EXPECT_EQ(&PropertyFields()[PropertyFieldOfControl(f.page, f.controlId)], &f);
    }
    EXPECT_EQ(PropertyFieldOfControl(0, 1118), -1);
    EXPECT_EQ(PropertyFields()[kPropSymbol].page, -1);
    EXPECT_EQ(PropertyFields()[kPropSpecificResistance].page, -1);
}

} // namespace
