/*
 * Loads element rows into a CElementPropertyRecord and checks the texts it makes of them, without
 * any window. The fixture supplies the database; FieldIndex turns a column name into the position
 * that Value expects. Further cases cover null values, a missing row, a negative number and a
 * missing table.
 */
#include "PropertyFixture.h"

#include "DaoException.h"
#include "properties/ElementPropertyRecord.h"

namespace {

// Searches the field list by column name. The result is -1 for a name that is not listed.
int FieldIndex(const char* column)
{
    for (int i = 0; i < kPropertyFieldCount; ++i)
        if (QLatin1String(PropertyFields()[i].column) == QLatin1String(column))
            return i;
    return -1;
}

using ElementPropertyRecordTest = PropertyFixture;

TEST_F(ElementPropertyRecordTest, ReadsEveryFormOfIron)
{
    CElementPropertyRecord record;
    ASSERT_TRUE(record.Load(m_db.get(), 26));
    // Numbers lose needless decimals (1811.0 gives "1811"), a true value reads "Yes", and columns
    // the row leaves unset give an empty text.
    const std::pair<const char*, const char*> expected[] = {
        {"Number", "26"},
        {"Title", "Iron"},
        {"Latin Title", "Ferrum"},
        {"Group", "VIII"},
        {"Sub Group", "Yes"},
        {"Period", "4"},
        {"Row", "4"},
        {"History", "Known since ancient times."},
        {"Atomic Weight", "55.845"},
        {"Density of Solid", "7874"},
        {"Melting Point,K", "1811"},
        {"Reflectivity", "65"},
        {"Poissons ratio", "0.29"},
        {"M", "14"},
        {"First ionization potential", "7.9024678"},
        {"Crystal Structure", "bcc"},
        {"Bulk modulus", ""},
        {"Group Name", ""},
        {"Q", ""},
    };
    for (const auto& [column, text] : expected)
        EXPECT_EQ(record.Value(FieldIndex(column)), QString::fromUtf8(text)) << column;
    EXPECT_EQ(record.Title(), QStringLiteral("Properties of the Element Fe (Iron)"));
}

TEST_F(ElementPropertyRecordTest, NullTitleLeavesEmptyParentheses)
{
    CElementPropertyRecord record;
    ASSERT_TRUE(record.Load(m_db.get(), 1));
    EXPECT_EQ(record.Title(), QStringLiteral("Properties of the Element H ()"));
    EXPECT_EQ(record.Value(kPropSubGroup), QStringLiteral("No"));
    EXPECT_EQ(record.Value(FieldIndex("Melting Point,K")), QStringLiteral("14.01"));
}

TEST_F(ElementPropertyRecordTest, NullSubGroupShowsNothing)
{
    CElementPropertyRecord record;
    ASSERT_TRUE(record.Load(m_db.get(), 2));
    // Null is a third state beside "Yes" and "No" and must not be shown as "No".
    EXPECT_EQ(record.Value(kPropSubGroup), QString());
    EXPECT_EQ(record.Value(kPropNumber), QStringLiteral("2"));
}

TEST_F(ElementPropertyRecordTest, MissingRowIsNotFoundAndLeavesNoValues)
{
    CElementPropertyRecord record;
    ASSERT_TRUE(record.Load(m_db.get(), 26));
    // The same record is used again on purpose: iron's values from the first load must not survive
    // the failed one.
    EXPECT_FALSE(record.Load(m_db.get(), 27));
    for (const QString& v : record.m_astrValues)
        EXPECT_TRUE(v.isEmpty());
}

class ElementPropertyRecordNoTable : public PropertyFixture {
protected:
    void SetUp() override
    {
        m_withTable = false;
        PropertyFixture::SetUp();
    }
};

TEST_F(ElementPropertyRecordNoTable, NegativeNumberIsNotFoundWithoutQuerying)
{
    CElementPropertyRecord record;
    // There is no table here, so a query would throw. A plain false shows that the number was
    // turned down before the database was asked.
    EXPECT_FALSE(record.Load(m_db.get(), -1));
}

TEST_F(ElementPropertyRecordNoTable, DatabaseErrorPropagates)
{
    CElementPropertyRecord record;
    EXPECT_THROW(record.Load(m_db.get(), 26), CDaoException);
}

} // namespace
