/*
 * Feeds rich text to CRtfReader::Read and inspects the QTextDocument it fills: plain text, blocks,
 * character formats and paragraph formats. The helpers locate a piece of text by searching for it,
 * so the words in a sample serve as labels for the formats applied to them. After the well-formed
 * samples comes a table of broken or extreme inputs with the text still expected from them, and
 * last a run of random input that only has to be read to its end. Each test fills documents of its
 * own, so no state passes between them.
 */
#include "platform/RtfReader.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Takes the length from the array, because a QByteArray made from a plain char pointer stops at
// the first NUL. N - 1 leaves out the literal's own terminator, so "a\x00" gives two bytes.
template <size_t N> QByteArray Bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

// Drops the reader's verdict on whether the input was rich text; tests that need it call
// CRtfReader::Read themselves. The returned pointer is to the caller's own document.
QTextDocument* Read(QTextDocument& doc, const QByteArray& rtf)
{
    CRtfReader::Read(rtf, doc);
    return &doc;
}

// The character format at the first occurrence of text.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& text)
{
    // The search ignores case by default and stops at the first hit, so a label must not occur
    // earlier in the sample in either case.
    QTextCursor c = doc.find(text);
    if (c.isNull())
        return {};
    // charFormat() describes the character before the cursor, so the cursor has to stand just
    // after the first character found. At the start of the match it would report the text in front
    // of it.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

// When the text is not found the cursor is null and the block invalid.
QTextBlock BlockOf(const QTextDocument& doc, const QString& text)
{
    return doc.find(text).block();
}

// One entry for each paragraph. An empty paragraph counts as an empty string, which shows whether
// a final \par opened another one.
QStringList Blocks(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

} // namespace

TEST(RtfReader, ParagraphsAndLineBreaks)
{
    QTextDocument doc;
    // \line stays inside its block as U+2028, while \par starts a new one. The line break in the
    // source after the second \par is no text, and the last paragraph needs no \par of its own.
    EXPECT_TRUE(CRtfReader::Read("{\\rtf1\\ansi First\\par Second\\line third\\par\r\nLast}", doc));
    EXPECT_EQ(Blocks(doc),
              (QStringList{QStringLiteral("First"), QStringLiteral("Second\u2028third"), QStringLiteral("Last")}));
}

TEST(RtfReader, SpecialCharactersAndEscapes)
{
    QTextDocument doc;
    // The space that ends a control word belongs to it and is not shown, as in "\lquote x". \-
    // marks a place for an optional hyphen and leaves nothing in the text, so "f\-g" reads as
    // "fg".
    Read(doc, "{\\rtf1 a\\{b\\}c\\\\d\\~e\\_f\\-g\\emdash\\endash\\bullet\\lquote x\\rquote\\ldblquote "
              "y\\rdblquote\\tab z}");
    EXPECT_EQ(doc.begin().text(),
              QStringLiteral("a{b}c\\d\u00A0e\u2011fg\u2014\u2013\u2022\u2018x\u2019\u201Cy\u201D\tz"));
}

TEST(RtfReader, FontTableFamiliesAndSizes)
{
    QTextDocument doc;
    // \fs counts half points: 20 is 10 points, 32 is 16. The Serif group sets no size and takes
    // the 10 points in force around it; after both groups the outer font is back.
    Read(doc, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
              "{\\f1\\fmodern\\fprq1\\fcharset204{\\*\\fname Courier New;}Courier New CYR;}"
              "{\\f2\\froman Times New Roman;}}"
              "\\f0\\fs20 Plain {\\f1\\fs32 Mono}{\\f2 Serif} Back\\plain Default}");
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Plain")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Arial")});
    EXPECT_DOUBLE_EQ(FormatOf(doc, QStringLiteral("Plain")).fontPointSize(), 10.0);
    // The name given in \*\fname comes first, the entry's own name follows as the fallback.
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Mono")).fontFamilies().toStringList(),
              (QStringList{QStringLiteral("Courier New"), QStringLiteral("Courier New CYR")}));
    EXPECT_DOUBLE_EQ(FormatOf(doc, QStringLiteral("Mono")).fontPointSize(), 16.0);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Serif")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Times New Roman")});
    EXPECT_DOUBLE_EQ(FormatOf(doc, QStringLiteral("Serif")).fontPointSize(), 10.0);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Back")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Arial")});
    // \plain: the default font at 12 points.
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Default")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Arial")});
    EXPECT_DOUBLE_EQ(FormatOf(doc, QStringLiteral("Default")).fontPointSize(), 12.0);
}

TEST(RtfReader, ColourTable)
{
    QTextDocument doc;
    // The first semicolon closes an empty entry, number 0, which stands for the automatic colour;
    // red is therefore number 1.
    Read(doc, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green110\\blue0;\\red0\\green0\\blue255;}"
              "\\cf1 Red \\cf2 Green \\cf3 Blue \\cf0 Auto \\cf9 Beyond {\\cf3 In}Out}");
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Green")).foreground().color(), QColor(0, 110, 0));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Blue")).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("In")).foreground().color(), QColor(0, 0, 255));
    // Asks for the property and not for the colour, because a brush that was never set also
    // reports black.
    EXPECT_FALSE(FormatOf(doc, QStringLiteral("Auto")).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(FormatOf(doc, QStringLiteral("Beyond")).hasProperty(QTextFormat::ForegroundBrush));
    // Out: after the group the colour of before (none) again.
    EXPECT_FALSE(FormatOf(doc, QStringLiteral("Out")).hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfReader, BoldItalicUnderlineAndTheirEnds)
{
    QTextDocument doc;
    Read(doc, "{\\rtf1 \\b B\\b0 /\\i I\\i0 /\\ul U\\ulnone /\\ul V\\ul0 /\\strike S\\strike0 /"
              "{\\b\\i\\ul All}none \\super 2\\nosupersub x\\sub 3}");
    EXPECT_EQ(FormatOf(doc, QStringLiteral("B")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("I")).fontItalic());
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("U")).fontUnderline());
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("V")).fontUnderline());
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("S")).fontStrikeOut());
    QTextCharFormat all = FormatOf(doc, QStringLiteral("All"));
    EXPECT_EQ(all.fontWeight(), QFont::Bold);
    EXPECT_TRUE(all.fontItalic());
    EXPECT_TRUE(all.fontUnderline());
    QTextCharFormat none = FormatOf(doc, QStringLiteral("none"));
    EXPECT_EQ(none.fontWeight(), QFont::Normal);
    EXPECT_FALSE(none.fontItalic());
    EXPECT_FALSE(none.fontUnderline());
    EXPECT_FALSE(none.fontStrikeOut());
    EXPECT_EQ(FormatOf(doc, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("x")).verticalAlignment(), QTextCharFormat::AlignNormal);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("3")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("B/I/U/V/S/Allnone 2x3"));
}

TEST(RtfReader, TabStopsAlignmentAndIndents)
{
    QTextDocument doc;
    // \tqr and \tqc set the kind of the next \tx only, so the first stop is a left one. \qr
    // follows \par without \pard and replaces the centring by itself.
    Read(doc, "{\\rtf1\\pard\\tx1260\\tqr\\tx3060\\tqc\\tx4500 a\\tab b\\tab c\\par"
              "\\pard\\qc Centre\\par\\qr Right\\par\\pard\\li600\\fi-300\\ri150\\sb120\\sa240 Indented\\par"
              "\\ql Left}");
    const QTextBlock tabs = BlockOf(doc, QStringLiteral("a\tb\tc"));
    ASSERT_TRUE(tabs.isValid());
    const QList<QTextOption::Tab> stops = tabs.blockFormat().tabPositions();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_DOUBLE_EQ(stops[0].position, 1260.0 / CRtfReader::kTwipsPerPixel);
    EXPECT_EQ(stops[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(stops[1].position, 3060.0 / CRtfReader::kTwipsPerPixel);
    EXPECT_EQ(stops[1].type, QTextOption::RightTab);
    EXPECT_EQ(stops[2].type, QTextOption::CenterTab);
    EXPECT_EQ(BlockOf(doc, QStringLiteral("Centre")).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_TRUE(BlockOf(doc, QStringLiteral("Centre")).blockFormat().tabPositions().isEmpty()); // \pard cleared them
    EXPECT_EQ(BlockOf(doc, QStringLiteral("Right")).blockFormat().alignment(), Qt::AlignRight);
    const QTextBlockFormat ind = BlockOf(doc, QStringLiteral("Indented")).blockFormat();
    EXPECT_EQ(ind.alignment(), Qt::AlignLeft);
    // 600 twips make 40 pixels, 15 to a pixel; the other distances follow the same scale, such as
    // -300 to -20.
    EXPECT_DOUBLE_EQ(ind.leftMargin(), 40.0);
    EXPECT_DOUBLE_EQ(ind.textIndent(), -20.0);
    EXPECT_DOUBLE_EQ(ind.rightMargin(), 10.0);
    EXPECT_DOUBLE_EQ(ind.topMargin(), 8.0);
    EXPECT_DOUBLE_EQ(ind.bottomMargin(), 16.0);
    // \ql changes the alignment alone. Without a \pard the indent of the paragraph before carries
    // on.
    EXPECT_DOUBLE_EQ(BlockOf(doc, QStringLiteral("Left")).blockFormat().leftMargin(), 40.0);
}

TEST(RtfReader, LastParagraphWithoutParKeepsItsFormat)
{
    QTextDocument doc;
    // The group closes, and its paragraph settings with it, before the paragraph itself ends. The
    // block must have received the centring by then.
    Read(doc, "{\\rtf1{\\pard\\qc Title}}");
    EXPECT_EQ(BlockOf(doc, QStringLiteral("Title")).blockFormat().alignment(), Qt::AlignHCenter);
}

TEST(RtfReader, HexBytesInTheFontsCodePage)
{
    QTextDocument doc;
    // The same byte reads differently by font: E8 is "и" under charset 204 and "č" under 238. Font
    // 4 names no charset, so its E9 falls back to the code page of \ansicpg and gives "é".
    Read(doc, "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial CYR;}"
              "{\\f2\\fcharset238 Arial CE;}{\\f3\\fcharset161 Arial Greek;}{\\f4 Default;}}"
              "\\f0 caf\\'e9 {\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2} {\\f2 \\'8a\\'e8} {\\f3 \\'e1} {\\f4 \\'e9}}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("café Привет Šč α é"));
}

TEST(RtfReader, DefaultCodePageFromAnsicpg)
{
    QTextDocument doc;
    // Without a font table \ansicpg decides, for a byte written raw as well as for one written as
    // \'c4: both are "Д".
    Read(doc, "{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0 \xc4}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Да Д"));
}

TEST(RtfReader, DoubleByteCodePage)
{
    QTextDocument doc;
    // "日ア" in Shift JIS; the trail byte of the second is written as a plain character.
    Read(doc, "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'83Ax}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("日アx"));
}

TEST(RtfReader, UnicodeWithSkipCounts)
{
    QTextDocument doc;
    Read(doc, "{\\rtf1 \\u1058?\\u1077? | {\\uc2\\u1046\\'3f\\'3fx} | {\\uc0\\u1046 y} | \\u-3913? | "
              "\\u55357?\\u56832? | \\u1046\\'d6z}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Те | Жx | Жy | \uF0B7 | 😀 | Жz"));
}

TEST(RtfReader, SkippedDestinations)
{
    QTextDocument doc;
    // An unknown destination marked \* goes with all groups inside it, "nested" included. Of a
    // field only the result is shown, not its instruction. Hidden text is left out, and the
    // letters A to D prove that reading resumes after each skipped group.
    Read(doc, "{\\rtf1{\\*\\generator Writer 1.0;}{\\info{\\title Secret}{\\author Nobody}}"
              "{\\stylesheet{\\s0 Normal;}}{\\*\\unknown {nested} text}A"
              "{\\pict\\wmetafile8 0123456789abcdef}B{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt Link}}"
              "{\\header Head}C{\\v hidden}D}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ABLinkCD"));
}

TEST(RtfReader, NestedRtfGroupWithItsOwnFontTable)
{
    // The result table is placed into a template as a group of its own that
    // opens with \rtf1 and a font table.
    QTextDocument doc;
    Read(doc, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 Before\\par"
              "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204{\\*\\fname Arial;}Arial CYR;}}"
              "\\pard\\nowidctlpar\\tx1260\\f0\\fs16 Fe\\tab 3020.64\\par}After\\par}");
    // The final empty entry comes from the last \par. The inner group's closing brace adds no
    // paragraph of its own.
    EXPECT_EQ(Blocks(doc), (QStringList{QStringLiteral("Before"), QStringLiteral("Fe\t3020.64"),
                                        QStringLiteral("After"), QStringLiteral("")}));
    EXPECT_EQ(BlockOf(doc, QStringLiteral("Fe")).blockFormat().tabPositions().size(), 1);
    // Tab stops and font size set in the inner group end with it: After has no stops and the
    // default 12 points, not the 8 of \fs16.
    EXPECT_TRUE(BlockOf(doc, QStringLiteral("After")).blockFormat().tabPositions().isEmpty());
    EXPECT_DOUBLE_EQ(FormatOf(doc, QStringLiteral("Fe")).fontPointSize(), 8.0);
    EXPECT_DOUBLE_EQ(FormatOf(doc, QStringLiteral("After")).fontPointSize(), 12.0);
}

TEST(RtfReader, LooksLikeRtf)
{
    EXPECT_TRUE(CRtfReader::LooksLikeRtf("{\\rtf1 x}"));
    // A UTF-8 byte order mark and white space may stand before the opening brace.
    EXPECT_TRUE(CRtfReader::LooksLikeRtf("\xEF\xBB\xBF \r\n{\\rtf1 x}"));
    EXPECT_FALSE(CRtfReader::LooksLikeRtf("Plain text"));
    EXPECT_FALSE(CRtfReader::LooksLikeRtf("{\\rt"));
    EXPECT_FALSE(CRtfReader::LooksLikeRtf(QByteArray()));
    QTextDocument doc;
    // False does not mean that nothing was loaded: the text is still put into the document, with
    // the braces taken as groups and not shown.
    EXPECT_FALSE(CRtfReader::Read("Plain {text}", doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Plain text"));
}

TEST(RtfReader, ReplacesPreviousContent)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    Read(doc, "{\\rtf1 new}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new"));
    // Loading is nothing to undo.
    EXPECT_FALSE(doc.isUndoAvailable());
    // Later edits must be undoable, so undo has to be on after loading.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
}

// One input for the parameterised test below. The name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct HostileCase {
    const char* name;
    QByteArray rtf;
    QString expected; // the plain text it shows; null: anything
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostileCase. It keeps reports to the name; without it the raw bytes of the struct would be
// printed.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfReaderHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(RtfReaderHostile, ReadsWhatItCan)
{
    QTextDocument doc;
    CRtfReader::Read(GetParam().rtf, doc);
    // A null string skips the comparison, an empty one demands an empty document.
    if (!GetParam().expected.isNull()) {
        EXPECT_EQ(doc.toPlainText(), GetParam().expected);
    }
    // Laying the text out must work too.
    EXPECT_GE(doc.pageCount(), 1);
}

QByteArray Repeat(const QByteArray& s, int n)
{
    return s.repeated(n);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderHostile,
    ::testing::Values(
        HostileCase{"Empty", QByteArray(), QStringLiteral("")}, HostileCase{"OnlyBrace", "{", QStringLiteral("")},
        HostileCase{"BackslashAtEnd", "{\\rtf1 abc\\", QStringLiteral("abc")},
        HostileCase{"TruncatedControlWord", "{\\rtf1 abc\\pa", QStringLiteral("abc")},
        HostileCase{"TruncatedParameter", "{\\rtf1 abc\\fs-", QStringLiteral("abc-")},
        HostileCase{"TruncatedHex", "{\\rtf1 a\\'4", QStringLiteral("a")},
        HostileCase{"HexWithoutDigits", "{\\rtf1 a\\'zz}", QStringLiteral("azz")},
        HostileCase{"StrayClosingBraces", "}}}{\\rtf1 a}}}b}", QStringLiteral("ab")},
        HostileCase{"UnclosedGroups", "{\\rtf1 a{\\b b{\\i c", QStringLiteral("abc")},
        HostileCase{"DeepNesting", Repeat("{", 100000) + "deep" + Repeat("}", 100000) + "after",
                    QStringLiteral("deepafter")},
        HostileCase{"DeepNestingUnclosed", Repeat("{\\b ", 50000) + "x", QStringLiteral("x")},
        HostileCase{"HugeUnicode", "{\\rtf1 \\u99999999999999999999 a\\u-99999999? b\\u65535 c}",
                    QStringLiteral("\uFFFD\uFFFD b\uFFFF")},
        HostileCase{"UnicodeZero", "{\\rtf1 a\\u0 b}", QStringLiteral("a")},
        HostileCase{"HugeSkipCount", "{\\rtf1 {\\uc2147483647\\u1046 abcdef}after}", QStringLiteral("Жafter")},
        HostileCase{"BinarySkipped", Bytes("{\\rtf1 a{\\*\\blob\\bin6 \x00}{\\\xff\x01}b}"), QStringLiteral("ab")},
        HostileCase{"BinaryInText", "{\\rtf1 a\\bin3 }}}b}", QStringLiteral("ab")},
        HostileCase{"BinaryBeyondEnd", "{\\rtf1 a\\bin2147483647 xyz", QStringLiteral("a")},
        HostileCase{"BinaryNegative", "{\\rtf1 a\\bin-5 b}", QStringLiteral("ab")},
        HostileCase{"LongControlWord", "{\\rtf1 a\\" + Repeat("x", 5000) + " b}", QStringLiteral("ab")},
        HostileCase{"LongParameter", "{\\rtf1 a\\fs" + Repeat("9", 5000) + " b\\li-" + Repeat("9", 400) + " c}",
                    QStringLiteral("abc")},
        HostileCase{"ManyTabStops", "{\\rtf1 " + Repeat("\\tx100", 100000) + " a\\tab b\\par}",
                    QStringLiteral("a\tb\n")},
        HostileCase{"HugeSizesAndIndents", "{\\rtf1\\fs2147483647\\li2147483647\\fi-2147483647\\sb99999999 a}",
                    QStringLiteral("a")},
        HostileCase{"ColourIndexHuge", "{\\rtf1{\\colortbl;\\red999\\green-5\\blue7;}\\cf2147483647 a\\cf1 b}",
                    QStringLiteral("ab")},
        HostileCase{"FontTableUnclosed", "{\\rtf1{\\fonttbl{\\f0 Arial", QStringLiteral("")},
        HostileCase{"FontIndexHuge", "{\\rtf1{\\fonttbl{\\f2147483647\\fcharset204 X;}}\\f2147483647\\'c0}",
                    QStringLiteral("А")},
        HostileCase{"NulAndControlBytes", Bytes("{\\rtf1 a\x00\x01\x1f\x7f b}"), QStringLiteral("a b")},
        HostileCase{"StarWithoutWord", "{\\rtf1 {\\* plain}x}", QStringLiteral(" plainx")},
        HostileCase{"HighBytesRaw", "{\\rtf1 \x80\xff}", QStringLiteral("\u20AC\u00FF")},
        HostileCase{"LoneSurrogate", "{\\rtf1 \\u55357? x}", QStringLiteral("\uFFFD x")},
        HostileCase{"ManyParagraphs", "{\\rtf1 " + Repeat("\\par", 20000) + "}", QString(20000, QChar(u'\n'))},
        HostileCase{"NotRtfAtAll", "<html><body>Hi</body></html>", QStringLiteral("<html><body>Hi</body></html>")}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Random bytes and random sequences of rich-text tokens: the reader must
// read each to its end.
TEST(RtfReaderFuzz, RandomInputNeverFails)
{
    // The fixed seed gives the same inputs on each run, so a reported round can be repeated.
    std::mt19937 rng(20240613);
    static const char* const kTokens[] = {
        "{",       "}",    "\\",        "\\par",  "\\pard",    "\\plain",    "\\b",         "\\b0",       "\\i",
        "\\ul",    "\\fs", "\\f",       "\\cf",   "\\tx",      "\\tab",      "\\line",      "\\'",        "\\'e9",
        "\\u",     "\\uc", "\\bin",     "\\*",    "\\fonttbl", "\\colortbl", "\\red",       ";",          "\\fcharset",
        "\\fname", "\\li", "\\fi",      "\\qc",   "\\qr",      "-",          "1",           "9999999999", " ",
        "text",    "\xc0", "\\ansicpg", "\\pict", "\\v",       "\\sub",      "\\highlight", "\\~",        "\r\n"};
    const int nTokens = static_cast<int>(std::size(kTokens));
    for (int round = 0; round < 3000; ++round) {
        QByteArray in;
        const int len = static_cast<int>(rng() % 600);
        // Even rounds are raw bytes, which seldom form a control word. Odd rounds string up to 199
        // tokens together after a valid opening and so get deeper into the reader; their groups
        // are often left open or closed too often.
        if (round % 2 == 0) {
            for (int i = 0; i < len; ++i)
                in += static_cast<char>(rng() & 0xFF);
        } else {
            in = "{\\rtf1 ";
            for (int i = 0; i < len / 3; ++i)
                in += kTokens[rng() % nTokens];
        }
        QTextDocument doc;
        CRtfReader::Read(in, doc);
        // No text is expected here. What counts is that Read returned and left a usable document,
        // which has at least one block even when empty.
        ASSERT_GE(doc.blockCount(), 1) << "round " << round;
    }
}
