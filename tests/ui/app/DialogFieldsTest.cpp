// Numeric dialog fields: conversion rules and their messages.
#include "widgets/DialogFields.h"
#include "MessageBoxRecorder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// Checks numeric dialog fields at two levels. The parse functions turn text into a number or
// refuse it; the DDX_Text and DDV_ helpers work on a QLineEdit and a variable, with a first
// argument that is true for reading the field and false for writing it. A MessageBoxRecorder
// collects the messages of failed reads and range checks, so the tests compare their text and type
// in the order they were raised.
struct RealCase {
    const char* text;
    bool valid;
    double value;
};

class RealField : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealField, Parse)
{
    // The start value differs from every expected result, so a parser that reports success without
    // storing a number fails the test.
    double v = -99;
    EXPECT_EQ(ParseRealField(QString::fromLatin1(GetParam().text), v), GetParam().valid) << GetParam().text;
    if (GetParam().valid) {
        EXPECT_DOUBLE_EQ(v, GetParam().value);
    }
}

// Zero depends on its spelling: "0" and "0.000" are accepted, ".0" and "-0" are refused. Spaces
// and tabs around a number are skipped, but one stray character such as the x in "12.5x" refuses
// the whole text.
INSTANTIATE_TEST_SUITE_P(Cases, RealField,
                         ::testing::Values(RealCase{"3247.54", true, 3247.54}, RealCase{" \t12.5\t ", true, 12.5},
                                           RealCase{"0", true, 0}, RealCase{"0.000", true, 0},
                                           RealCase{"-1e3", true, -1000}, RealCase{".0", false, 0},
                                           RealCase{"-0", false, 0}, RealCase{"12,5", false, 0},
                                           RealCase{"12.5x", false, 0}, RealCase{"", false, 0},
                                           RealCase{"   ", false, 0}, RealCase{"abc", false, 0}));

TEST(IntField, Parse)
{
    // "00" counts as zero while "+0" is refused, and 99999999999 is refused because it does not
    // fit a 32-bit int.
    const std::tuple<const char*, bool, int> cases[] = {
        {"42", true, 42}, {" -7 ", true, -7}, {"0", true, 0},   {"00", true, 0},           {"4.5", false, 0},
        {"x", false, 0},  {"", false, 0},     {"+0", false, 0}, {"99999999999", false, 0},
    };
    for (const auto& [text, valid, value] : cases) {
        int v = -1;
        EXPECT_EQ(ParseIntField(QString::fromLatin1(text), v), valid) << text;
        if (valid) {
            EXPECT_EQ(v, value) << text;
        }
    }
}

TEST(DialogFields, WritingShowsTheValueWithItsDigits)
{
    QLineEdit edit;
    // A float is written with 6 significant digits, so 3247.5449 shows as 3247.54; the double
    // below gets 15.
    float f = 3247.5449f;
    EXPECT_TRUE(DDX_Text(false, &edit, f));
    EXPECT_EQ(edit.text(), QStringLiteral("3247.54"));
    double d = 3247.544912345678;
    EXPECT_TRUE(DDX_Text(false, &edit, d));
    EXPECT_EQ(edit.text(), QStringLiteral("3247.54491234568"));
    int n = -12;
    EXPECT_TRUE(DDX_Text(false, &edit, n));
    EXPECT_EQ(edit.text(), QStringLiteral("-12"));
    // The same text is left alone (the cursor stays where the user had it).
    edit.setText(QStringLiteral("5"));
    // Setting the text puts the cursor at its end, so a cursor still at 0 afterwards proves that
    // the text was not set again.
    edit.setCursorPosition(0);
    n = 5;
    DDX_Text(false, &edit, n);
    EXPECT_EQ(edit.cursorPosition(), 0);
}

TEST(DialogFields, InvalidTextsShowTheirMessagesAndFail)
{
    MessageBoxRecorder boxes;
    QLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    double d = 7;
    EXPECT_FALSE(DDX_Text(true, &edit, d));
    // A failed read leaves the variable at its old value.
    EXPECT_EQ(d, 7);
    int n = 3;
    EXPECT_FALSE(DDX_Text(true, &edit, n));
    EXPECT_EQ(n, 3);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, QStringLiteral("Please enter a number."));
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(boxes.Calls()[1].text, QStringLiteral("Please enter a whole number."));
    edit.setText(QStringLiteral(" 12.25 "));
    EXPECT_TRUE(DDX_Text(true, &edit, d));
    EXPECT_EQ(d, 12.25);
}

TEST(DialogFields, RangeMessages)
{
    MessageBoxRecorder boxes;
    QLineEdit edit;
    // Both bounds belong to the range: 2000 passes and raises no message, so the first recorded
    // call comes from the 1999.5 check.
    EXPECT_TRUE(DDV_MinMaxFloat(true, &edit, 2000.0f, 2000.0f, 4000.0f));
    EXPECT_FALSE(DDV_MinMaxFloat(true, &edit, 1999.5f, 2000.0f, 4000.5f));
    EXPECT_FALSE(DDV_MinMaxDouble(true, &edit, 0.1, 0.123456789012345678, 1.0));
    EXPECT_FALSE(DDV_MinMaxInt(true, &edit, 11, 1, 10));
    EXPECT_TRUE(DDV_MinMaxInt(false, &edit, 11, 1, 10)); // no check while writing
    ASSERT_EQ(boxes.Count(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text, QStringLiteral("Please enter a number between 2000 and 4000.5"));
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes.Calls()[1].text, QStringLiteral("Please enter a number between 0.123456789012346 and 1"));
    EXPECT_EQ(boxes.Calls()[2].text, QStringLiteral("Please enter a whole number between 1 and 10."));
}
