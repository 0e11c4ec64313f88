/*
 * Pins down the RTF that BuildRtfDocument writes for a result table, mostly by comparing bytes
 * with hand-written strings. A test builds a FakeRtfTable in the wavelength or the element layout,
 * adjusts its cells, captions, widths or enabled flag, and passes it on with an output buffer and
 * the number of the base text colour. The output is a fragment that closes one group more than it
 * opens, so whoever embeds it must write the opening brace. The last test does so and reads the
 * result back through CRtfReader.
 */
#include "reports/RtfTableExport.h"
#include "FakeRtfTable.h"
#include "MessageBoxRecorder.h"
#include "filter/ResultColumns.h"
#include "platform/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The groups opened in this string are also closed in it, so the opening brace missing before
// \rtf1 is the caller's to supply.
const QByteArray kFontTable = "\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204{\\*\\fname Arial;}Arial CYR;}}";

const QByteArray kHeading = "{\\*\\tvtablehead}";
const QByteArray kBody = "{\\*\\tvtablerow}";

// Expected separator line. Its length is the last tab stop divided by 60 in integer arithmetic:
// 9560 / 60 gives 159 hyphens, 9740 / 60 gives 162.
QByteArray Rule(int hyphens)
{
    return "\\f0\\fs16" + QByteArray(hyphens, '-') + "\\par";
}

// The two lines of the wavelength layout's example rows as the list shows them.
FakeRtfTable TwoWaveRows()
{
    FakeRtfTable t = FakeRtfTable::WithColumns(true);
    t.AddRow({{QStringLiteral("Fe*")},
              {QStringLiteral("  3020.64          "), FakeRtfTable::Colour::Blue},
              {QStringLiteral("      I, II")},
              {QStringLiteral(" 200 "), FakeRtfTable::Colour::Red},
              {QStringLiteral(" - ")},
              {QStringLiteral(" - ")},
              {QStringLiteral("NIST ASD (air)")}});
    t.AddRow({{QStringLiteral("Cu")},
              {QStringLiteral("  3247.54          ")},
              {QStringLiteral("          I*")},
              {QStringLiteral(" 5000 ")},
              {QStringLiteral(" 1500 "), FakeRtfTable::Colour::Red},
              {QStringLiteral(" 30 ")},
              {QStringLiteral("kalzium")}});
    return t;
}

// Opening minus closing braces, escaped ones not counted.
int BraceBalance(const QByteArray& rtf)
{
    int balance = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++balance;
        else if (rtf[i] == '}')
            --balance;
    }
    return balance;
}

int Count(const QByteArray& hay, const QByteArray& needle)
{
    return static_cast<int>(hay.count(needle));
}

} // namespace

TEST(ExportWidthOfTheResultColumns, TwipsByLayoutAndColumn)
{
    // A zero marks a column that is left out of the export. Plus 60, the widths add up to the last
    // tab stops expected below: 9500 + 60 = 9560 by wavelengths and 9680 + 60 = 9740 by elements.
    const int byWaves[] = {1200, 1800, 1700, 1600, 1600, 1600, 0, 0};
    const int byElements[] = {900, 1300, 1170, 2600, 1000, 0, 2710, 0, 0};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(ResultColumns::ExportWidth(true, c), byWaves[c]) << c;
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(ResultColumns::ExportWidth(false, c), byElements[c]) << c;
    EXPECT_EQ(ResultColumns::ExportWidth(true, -1), 0);
    EXPECT_EQ(ResultColumns::ExportWidth(false, 1000), 0);
}

TEST(BuildRtfDocument, WavelengthLayoutByteForByte)
{
    // The buffer starts out filled so that the exact comparison also proves the old content is
    // replaced, not appended to.
    QByteArray rtf = "old text";
    FakeRtfTable t = TwoWaveRows();
    // With 5 as the base, cells without a colour come out as \cf5, red ones as \cf6 and blue ones
    // as \cf8.
    BuildRtfDocument(t, rtf, 5);
    // Tab stops after 60 twips plus each exported width; Snoska is not exported.
    const QByteArray tabs = "\\pard\\nowidctlpar\\tx1260\\tx3060\\tx4760\\tx6360\\tx7960\\tx9560";
    const QByteArray rule = Rule(9560 / 60);
    const QByteArray head = "\\f0\\fs16 \nElement\\tab\nWave\\tab\nIonisation\\tab\nArc\\tab\nSpark\\tab\nGas\\tab";
    // The heading lines and the other lines carry the marks that make
    // printing repeat the headings.
    const QByteArray row1 = kBody +
                            "\\f0\\fs16 \\cf5 Fe*\\tab \\cf8 3020.64\\tab \\cf5 I, II\\tab \\cf6 200\\tab \\cf5 -\\tab "
                            "\\cf5 -\\tab\\par";
    const QByteArray row2 = kBody +
                            "\\f0\\fs16 \\cf5 Cu\\tab \\cf5 3247.54\\tab \\cf5 I*\\tab \\cf5 5000\\tab \\cf6 1500\\tab "
                            "\\cf5 30\\tab\\par";
    // The two rules around the captions are marked as heading like the captions themselves, while
    // the closing rule is marked as a row. The final brace has no partner in the string.
    EXPECT_EQ(rtf, kFontTable + tabs + kHeading + rule + kHeading + head + "\\par" + kHeading + rule + row1 + row2 +
                       kBody + rule + "\\par}");
}

TEST(BuildRtfDocument, ElementLayoutDropsSourceNameAndDashes)
{
    FakeRtfTable t = FakeRtfTable::WithColumns(false);
    // The source column loses its "(ICP)  -  " prefix and also the second "(ICP)" inside the text.
    // The excitation column keeps its dash, but runs of spaces shrink to one. The cells 4.55 and
    // "lamp list" sit in columns of export width 0, so neither is written.
    t.AddRow({{QStringLiteral("Fe")},
              {QStringLiteral("  3719.935         "), FakeRtfTable::Colour::DarkGreen},
              {QStringLiteral("        I  II  ")},
              {QStringLiteral("          0.00;  -;  3.33")},
              {QStringLiteral("  500         ")},
              {QStringLiteral(" 4.55 ")},
              {QStringLiteral("(ICP)  -  inductively coupled (ICP) plasma")},
              {QStringLiteral("lamp list")}});
    QByteArray rtf;
    BuildRtfDocument(t, rtf, 1);
    EXPECT_TRUE(rtf.startsWith(kFontTable + "\\pard\\nowidctlpar\\tx960\\tx2260\\tx3430\\tx6030\\tx7030\\tx9740"));
    EXPECT_TRUE(rtf.contains(kHeading +
                             "\\f0\\fs16 \nElement\\tab\nWave\\tab\nIonisation\\tab\nExcitation\\tab\nBright\\tab\n"
                             "Source\\tab\\par"));
    EXPECT_TRUE(rtf.contains("\\f0\\fs16 \\cf1 Fe\\tab \\cf3 3719.935\\tab \\cf1 I II\\tab \\cf1 0.00; -; 3.33\\tab "
                             "\\cf1 500\\tab \\cf1 inductively coupled plasma\\tab\\par"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith(Rule(9740 / 60) + "\\par}"));
}

TEST(BuildRtfDocument, AtMostTheFirstHundredRowsInTheListsOrder)
{
    FakeRtfTable t = FakeRtfTable::WithColumns(true);
    // Zero-padding to three digits keeps one name from being the start of another: unpadded, a
    // search for Row1 would also hit Row10.
    for (int r = 0; r < 250; ++r)
        t.AddRow({{QStringLiteral("Row%1").arg(r, 3, 10, QLatin1Char('0'))}, {QStringLiteral(" 1.00 ")}});
    QByteArray rtf;
    // \tab\par ends the caption line and the row lines but not a rule, which has a hyphen before
    // \par; the count is therefore the rows plus one.
    BuildRtfDocument(t, rtf, 1);
    // The header line and the rows.
    EXPECT_EQ(Count(rtf, "\\tab\\par"), 1 + 100);
    EXPECT_TRUE(rtf.contains("Row000\\tab"));
    EXPECT_TRUE(rtf.contains("Row099\\tab"));
    EXPECT_FALSE(rtf.contains("Row100"));
    EXPECT_LT(rtf.indexOf("Row000"), rtf.indexOf("Row001"));
    EXPECT_LT(rtf.indexOf("Row098"), rtf.indexOf("Row099"));
}

TEST(BuildRtfDocument, EmptyResultGivesTheHeaderOnly)
{
    QByteArray rtf;
    FakeRtfTable t = FakeRtfTable::WithColumns(true);
    BuildRtfDocument(t, rtf, 1);
    EXPECT_EQ(Count(rtf, "\\tab\\par"), 1);
    EXPECT_TRUE(rtf.endsWith(Rule(159) + "\\par}"));
}

struct HiddenCase {
    const char* name;
    bool byWavelengths;
    int hiddenColumn; // -1: none hidden
};

void PrintTo(const HiddenCase& c, std::ostream* os)
{
    *os << c.name;
}

class BuildRtfDocumentHidden : public ::testing::TestWithParam<HiddenCase> {};

// Columns hidden in the Columns dialog and the columns never exported ("E1",
// "Snoska") appear neither in the header nor in the rows, and take no tab stop.
TEST_P(BuildRtfDocumentHidden, HiddenAndNeverExportedColumnsDoNotAppear)
{
    const HiddenCase& hc = GetParam();
    FakeRtfTable t = FakeRtfTable::WithColumns(hc.byWavelengths);
    std::vector<FakeRtfTable::Cell> cells;
    for (int c = 0; c < t.GetColumnCount(); ++c)
        cells.push_back({QStringLiteral("cell%1").arg(c)});
    if (!hc.byWavelengths)
        cells[6].text = QStringLiteral("(src)  -  cell6"); // a source as the list shows it
    for (int r = 0; r < 3; ++r)
        t.AddRow(cells);
    // A width of 0 is how the table reports a hidden column.
    if (hc.hiddenColumn >= 0)
        t.widths[static_cast<size_t>(hc.hiddenColumn)] = 0;

    QByteArray rtf;
    BuildRtfDocument(t, rtf, 1);
    int expectedStops = 0;
    for (int c = 0; c < t.GetColumnCount(); ++c) {
        const QByteArray caption = t.captions[c].trimmed().toLatin1();
        // Both conditions matter: E1 has export width 0 in the element layout, so hiding it
        // changes nothing and 6 stops remain, while hiding the arc column leaves 5.
        const bool shown = c != hc.hiddenColumn && ResultColumns::ExportWidth(hc.byWavelengths, c) > 0;
        expectedStops += shown ? 1 : 0;
        EXPECT_EQ(rtf.contains("\n" + caption + "\\tab"), shown) << caption.toStdString();
        EXPECT_EQ(Count(rtf, " cell" + QByteArray::number(c) + "\\tab"), shown ? 3 : 0) << c;
    }
    EXPECT_FALSE(rtf.contains("E1"));
    EXPECT_FALSE(rtf.contains("Snoska"));
    EXPECT_EQ(Count(rtf, "\\tx"), expectedStops);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildRtfDocumentHidden,
                         ::testing::Values(HiddenCase{"WavesAllShown", true, -1}, HiddenCase{"WavesArcHidden", true, 3},
                                           HiddenCase{"WavesElementHidden", true, 0},
                                           HiddenCase{"ElementsAllShown", false, -1},
                                           HiddenCase{"ElementsSourceHidden", false, 6},
                                           HiddenCase{"ElementsE1Hidden", false, 5}),
                         [](const ::testing::TestParamInfo<HiddenCase>& info) { return std::string(info.param.name); });

// A column left out for want of a caption: the other columns keep the widths
// and rules of the layout columns they show.
TEST(BuildRtfDocument, WidthsFollowTheLayoutColumnShown)
{
    FakeRtfTable t = FakeRtfTable::WithColumns(false);
    t.captions.removeAt(2); // no "Ionisation"
    // Maps table columns to layout columns: with the third caption gone, table column 2 is layout
    // column 3. Captions, layoutIndex and widths must keep matching lengths.
    t.layoutIndex = {0, 1, 3, 4, 5, 6, 7};
    t.widths.pop_back();
    t.AddRow({{QStringLiteral("Cu")},
              {QStringLiteral("  324.754  ")},
              {QStringLiteral("  3.82")},
              {QStringLiteral("  20  ")},
              {QStringLiteral(" 0.00 ")},
              {QStringLiteral("(Hg)   -  lamp")},
              {QStringLiteral("ref")}});
    QByteArray rtf;
    BuildRtfDocument(t, rtf, 1);
    // The stops add up from the layout widths: 60 + 900 = 960, 2260, then + 2600 = 4860 rather
    // than + 1170 = 3430. The mark right after 8570 shows that no further stop follows.
    EXPECT_TRUE(rtf.contains("\\pard\\nowidctlpar\\tx960\\tx2260\\tx4860\\tx5860\\tx8570" + kHeading + "\\f0"));
    EXPECT_TRUE(rtf.contains("\\cf1 Cu\\tab \\cf1 324.754\\tab \\cf1 3.82\\tab \\cf1 20\\tab \\cf1 lamp\\tab\\par"))
        << rtf.toStdString();
}

TEST(BuildRtfDocument, OutOfDateTableGivesOnlyTheMessage)
{
    FakeRtfTable t = TwoWaveRows();
    t.enabled = false;
    QByteArray rtf;
    BuildRtfDocument(t, rtf, 3);
    EXPECT_EQ(rtf, kFontTable +
                       " \\cf4 \\fs14 The table does not correspond to the filter settings. Please click Apply Filter "
                       "to update it. \\par}");
}

TEST(BuildRtfDocument, TextFromTheDatabaseCannotChangeTheStructure)
{
    FakeRtfTable t = FakeRtfTable::WithColumns(true);
    t.captions[0] = QStringLiteral("  El}\\par{ment  ");
    t.AddRow({{QStringLiteral("Fe}{\\b")}, {QStringLiteral("Å\\")}});
    QByteArray rtf;
    BuildRtfDocument(t, rtf, 1);
    EXPECT_TRUE(rtf.contains("\nEl\\}\\\\par\\{ment\\tab"));
    EXPECT_TRUE(rtf.contains(" \\cf1 Fe\\}\\{\\\\b\\tab \\cf1 {\\uc1\\u197?}\\\\\\tab"));
    // One closing brace more than opening ones, as the fragment needs.
    EXPECT_EQ(BraceBalance(rtf), -1);
}

// The reader shows the table as written: text, tab stops, colours and font.
TEST(BuildRtfDocument, ReadsBackThroughTheRtfReader)
{
    QByteArray table;
    FakeRtfTable t = TwoWaveRows();
    BuildRtfDocument(t, table, 1);
    // The wrapper opens the two groups that the fragment and the final brace close. Colour 0 is
    // the empty entry before the first semicolon, so with base 1 black is 1, red 2, dark green 3
    // and blue 4.
    const QByteArray doc =
        "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green110\\blue0;"
        "\\red0\\green0\\blue255;}{" +
        table + "}";
    QTextDocument text;
    CRtfReader::Read(doc, text);
    const QStringList lines = text.toPlainText().split(QLatin1Char('\n'));
    // Rule, captions, rule, two rows and the closing rule make six lines; stopping here keeps the
    // indexing below in range.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QString(159, QLatin1Char('-')));
    EXPECT_EQ(lines[1], QStringLiteral("Element\tWave\tIonisation\tArc\tSpark\tGas\t"));
    EXPECT_EQ(lines[3], QStringLiteral("Fe*\t3020.64\tI, II\t200\t-\t-\t"));
    EXPECT_EQ(lines[4], QStringLiteral("Cu\t3247.54\tI*\t5000\t1500\t30\t"));

    const QTextBlock row = text.findBlockByNumber(3);
    const QList<QTextOption::Tab> stops = row.blockFormat().tabPositions();
    ASSERT_EQ(stops.size(), 6);
    EXPECT_DOUBLE_EQ(stops[0].position, 1260.0 / CRtfReader::kTwipsPerPixel);
    EXPECT_DOUBLE_EQ(stops[5].position, 9560.0 / CRtfReader::kTwipsPerPixel);

    // charFormat() describes the character before the cursor, so the cursor is set one past the
    // start of the match to read its first character.
    auto formatAt = [&](const QString& s) {
        QTextCursor c = text.find(s);
        c.setPosition(c.selectionStart() + 1);
        return c.charFormat();
    };
    EXPECT_EQ(formatAt(QStringLiteral("3020.64")).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatAt(QStringLiteral("200")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(QStringLiteral("Fe*")).foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(formatAt(QStringLiteral("Fe*")).fontFamilies().toStringList(),
              (QStringList{QStringLiteral("Arial"), QStringLiteral("Arial CYR")}));
    // \fs counts half-points, so \fs16 is 8 points.
    EXPECT_DOUBLE_EQ(formatAt(QStringLiteral("Fe*")).fontPointSize(), 8.0);
}
