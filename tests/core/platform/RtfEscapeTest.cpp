#include "platform/RtfEscape.h"
#include "platform/RtfReader.h"

#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

TEST(RtfEscape, AsciiTextStaysAsItIs)
{
    EXPECT_EQ(RtfEscape(QStringLiteral("Fe, Cu 3247.54 <flt_type> (ICP) - a;b")),
              QByteArray("Fe, Cu 3247.54 <flt_type> (ICP) - a;b"));
    EXPECT_EQ(RtfEscape(QString()), QByteArray());
}

TEST(RtfEscape, StructureCharactersAndBreaks)
{
    EXPECT_EQ(RtfEscape(QStringLiteral("a\\b{c}d")), QByteArray("a\\\\b\\{c\\}d"));
    EXPECT_EQ(RtfEscape(QStringLiteral("x}\\par{\\*\\evil}")), QByteArray("x\\}\\\\par\\{\\\\*\\\\evil\\}"));
    EXPECT_EQ(RtfEscape(QStringLiteral("a\tb\r\nc\nd\re")), QByteArray("a\\tab b\\line c\\line d\\line e"));
    EXPECT_EQ(RtfEscape(QStringLiteral("a\x01\x1f\x7f"
                                       "b")),
              QByteArray("ab"));
}

TEST(RtfEscape, BeyondAsciiAsUnicodeInAGroup)
{
    EXPECT_EQ(RtfEscape(QStringLiteral("Å")), QByteArray("{\\uc1\\u197?}"));
    EXPECT_EQ(RtfEscape(QStringLiteral("Привет!")),
              QByteArray("{\\uc1\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?}!"));
    // Above 32767 the number is negative; a pair of surrogates goes one by one.
    EXPECT_EQ(RtfEscape(QStringLiteral("\uF0B7")), QByteArray("{\\uc1\\u-3913?}"));
    EXPECT_EQ(RtfEscape(QStringLiteral("😀")), QByteArray("{\\uc1\\u-10179?\\u-8704?}"));
}

// Whatever the text, escaped into a document it reads back as itself and
// leaves the text after it alone, also where the document skips two
// characters after each \u.
TEST(RtfEscape, ReadsBackAsTheSameText)
{
    std::mt19937 rng(7);
    const char16_t kAlphabet[] = u"ab {}\\;*'<>?-\u00C5\u0416\u20AC\uF0B7";
    for (int round = 0; round < 500; ++round) {
        QString text;
        const int len = static_cast<int>(rng() % 40);
        for (int i = 0; i < len; ++i)
            text += QChar(kAlphabet[rng() % (std::size(kAlphabet) - 1)]);
        QTextDocument doc;
        CRtfReader::Read("{\\rtf1\\uc2 " + RtfEscape(text) + "|end}", doc);
        ASSERT_EQ(doc.toPlainText(), text + QStringLiteral("|end")) << text.toStdString();
    }
}
