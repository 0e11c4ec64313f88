// The small shared operations of the application shell.
#include "app/AboutDlg.h"
#include "platform/OsVersion.h"
#include "widgets/WidgetHelpers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cstdlib>
#include <gtest/gtest.h>

// Checks the shell's small helpers through tables of input and expected output, including values
// at and beyond the edges of their ranges. RomanNumeral covers 0 to 15, with empty text for 0, and
// gives plain digits for the values tried outside that range. The version tests turn a packed
// number into text and parts and pass these on to the About box's layout.
TEST(Helpers, RomanNumerals)
{
    const char* expected[] = {"",     "I",  "II", "III", "IV",  "V",    "VI",  "VII",
                              "VIII", "IX", "X",  "XI",  "XII", "XIII", "XIV", "XV"};
    for (int n = 0; n <= 15; ++n)
        EXPECT_EQ(RomanNumeral(n), QString::fromLatin1(expected[n])) << n;
    EXPECT_EQ(RomanNumeral(16), QStringLiteral("16"));
    EXPECT_EQ(RomanNumeral(-1), QStringLiteral("-1"));
}

TEST(Helpers, TrimNumberText)
{
    // Zeros are dropped after a decimal sign, so 100 stays whole while 12.000 loses its sign as
    // well. A comma counts as a decimal sign and is kept: 3,40 becomes 3,4.
    const std::pair<const char*, const char*> cases[] = {
        {" 12.500 ", "12.5"}, {"12.000", "12"}, {"3,40", "3,4"}, {"100", "100"},
        {"100.", "100"},      {"0.0", "0"},     {"  7  ", "7"},  {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TrimNumberText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(Helpers, NearlyEqual)
{
    // The tolerance lies between 5e-11 and 2e-10, and the order of the arguments does not matter.
    EXPECT_TRUE(NearlyEqual(1.0, 1.0 + 5e-11));
    EXPECT_TRUE(NearlyEqual(1.0 + 5e-11, 1.0));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0 + 2e-10));
}

TEST(Helpers, RandomNamesUseLettersAndDigitsOnly)
{
    std::srand(12345);
    for (int len : {0, 5, 14}) {
        const QString name = MakeRandomName(len);
        ASSERT_EQ(name.size(), len);
        for (QChar c : name)
            EXPECT_TRUE((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
    }
}

TEST(Helpers, EditControls)
{
    QLineEdit line;
    QTextEdit text;
    QPlainTextEdit plain;
    QPushButton button;
    EXPECT_TRUE(IsEditControl(&line));
    EXPECT_TRUE(IsEditControl(&text));
    EXPECT_TRUE(IsEditControl(&plain));
    EXPECT_FALSE(IsEditControl(&button));
    EXPECT_FALSE(IsEditControl(nullptr));
}

// The low byte is the major version, the next byte the minor. With the top bit clear the high word
// is the build: 0x08930005 gives 5, 0 and 0x0893 = 2195. With the top bit set the build is 0:
// 0x80005A04 gives 4 and 0x5A = 90.
struct PackedCase {
    unsigned long packed;
    const char* text;
    int major, minor, build;
    const char* about;
};

class OsVersionRecord : public ::testing::TestWithParam<PackedCase> {};

// The version record's rule and the About box's layout over it.
TEST_P(OsVersionRecord, TextAndAboutLine)
{
    const PackedCase c = GetParam();
    const OsVersion v = OsVersionFromPacked(c.packed);
    EXPECT_EQ(v.text, QString::fromLatin1(c.text));
    EXPECT_EQ(v.major, c.major);
    EXPECT_EQ(v.minor, c.minor);
    EXPECT_EQ(v.build, c.build);
    // The minor is padded to two digits, so 5 and 0 appear as 5.00.
    EXPECT_EQ(CAboutDlg::FormatSystemText(v.text, v.major, v.minor), QString::fromLatin1(c.about));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OsVersionRecord,
    ::testing::Values(PackedCase{0x08930005UL, "Microsoft Windows 2000 Build 2195", 5, 0, 2195,
                                 "Microsoft Windows 2000 Build 2195  [ 5.00 ]"},
                      PackedCase{0x80000A04UL, "Microsoft Windows 98", 4, 10, 0, "Microsoft Windows 98  [ 4.10 ]"},
                      PackedCase{0x80000004UL, "Microsoft Windows 95", 4, 0, 0, "Microsoft Windows 95  [ 4.00 ]"},
                      PackedCase{0x80005A04UL, "Microsoft Windows Me", 4, 90, 0, "Microsoft Windows Me  [ 4.90 ]"},
                      PackedCase{0x05650004UL, "Microsoft Windows NT Build 1381", 4, 0, 1381,
                                 "Microsoft Windows NT Build 1381  [ 4.00 ]"}));

TEST(Helpers, RealSystemHasAName)
{
    // The text depends on the machine, so just its presence is checked.
    const OsVersion v = GetOsVersionText();
    EXPECT_FALSE(v.text.isEmpty());
}
