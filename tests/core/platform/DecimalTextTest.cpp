/*
 * Checks, digit by digit, the decimal texts made from doubles and floats, and the changes made to
 * such texts: moving the point, padding with zeros, and going back from a displayed product to the
 * stored value. Expected results are exact strings, so one wrong last digit fails a case.
 */
#include "platform/DecimalText.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

TEST(DecimalText, ShortestTextsReadBackAsTheValue)
{
    // Very small and very large values are written out without an exponent, and negative zero
    // loses its sign.
    const std::pair<double, const char*> doubles[] = {
        {3217.6407, "3217.6407"},     {3000.0, "3000"},  {0.5, "0.5"},       {-0.0, "0"},
        {2050000.125, "2050000.125"}, {1e-5, "0.00001"}, {1e9, "1000000000"}};
    for (const auto& [v, text] : doubles)
        EXPECT_EQ(DecimalText::Shortest(v), QLatin1String(text)) << text;
    // A float keeps what was typed as far as a float holds it (its 24 bits
    // cannot tell 204.05497 from 204.05498).
    const std::pair<float, const char*> floats[] = {
        {2040.5497f, "2040.5497"}, {3.3325f, "3.3325"}, {0.09f, "0.09"}, {204.05497f, "204.05498"}, {2000.0f, "2000"}};
    for (const auto& [f, text] : floats)
        EXPECT_EQ(DecimalText::Shortest(f), QLatin1String(text)) << text;
}

TEST(DecimalText, MovingThePointChangesNoDigit)
{
    // Negative places move the point left, positive ones right. Zeros fill in where digits run out
    // (12 by 2 gives 1200), and no empty decimals stay behind (300 by -1 gives 30, not 30.0).
    struct Case {
        const char* text;
        int places;
        const char* moved;
    };
    for (const Case& c : {Case{"3217.6407", -1, "321.76407"}, Case{"204.05", 1, "2040.5"}, Case{"0.5", 1, "5"},
                          Case{"300", -1, "30"}, Case{"3", -1, "0.3"}, Case{"0.05", -1, "0.005"}, Case{"12", 2, "1200"},
                          Case{"-4.5", 1, "-45"}, Case{"0", -1, "0"}, Case{"-0.0", 1, "0"}})
        EXPECT_EQ(DecimalText::MovePoint(QLatin1String(c.text), c.places), QLatin1String(c.moved)) << c.text;
}

TEST(DecimalText, AtLeastTheDecimalsAsked)
{
    EXPECT_EQ(DecimalText::WithDecimals(QStringLiteral("2000"), 3), QStringLiteral("2000.000"));
    EXPECT_EQ(DecimalText::WithDecimals(QStringLiteral("2000.5"), 3), QStringLiteral("2000.500"));
    // The count is a minimum: a fourth decimal stays and is not rounded away.
    EXPECT_EQ(DecimalText::WithDecimals(QStringLiteral("2040.5497"), 3), QStringLiteral("2040.5497"));
    EXPECT_EQ(DecimalText::WithDecimals(QStringLiteral("7"), 0), QStringLiteral("7"));
}

TEST(DecimalText, TheStoredValueBehindAProductInTheDisplayUnit)
{
    // 3099.1206 * 0.1 is 309.91206000000005, not the double nearest 309.91206.
    for (const char* stored : {"3099.1206", "3217.6407", "2040.5497", "4861.2785", "3000.05", "35", "2050000.25"}) {
        const double angstroms = QByteArray(stored).toDouble();
        // Multiplying by the factor again must explain the displayed double, so its rounding noise
        // does not reach the text.
        EXPECT_EQ(DecimalText::StoredAngstroms(angstroms * 0.1, 0.1), QLatin1String(stored)) << stored;
        EXPECT_EQ(DecimalText::StoredAngstroms(angstroms, 1.0), QLatin1String(stored)) << stored;
    }
    // A value no product gives is divided on its digits.
    EXPECT_EQ(DecimalText::StoredAngstroms(309.91206, 0.1), QStringLiteral("3099.1206"));
}
