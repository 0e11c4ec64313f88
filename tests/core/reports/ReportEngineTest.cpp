/*
 * Checks the report engine by giving it template text and comparing the filled RTF, mostly byte by
 * byte. The tests go from the colour table through conditional tags, field tags and whole sections
 * to InitReport, which reads a template file, fills it and loads the view. Many of them go through
 * Engine::Fill, which sets the template text directly and skips both the file and the colour table
 * step, so tests that look at table colours set the base or call EnsureColorTable themselves.
 * Several tests fill one Engine repeatedly and change its source in between, so their steps depend
 * on their order.
 */
#include "reports/ReportEngine.h"
#include "FakeReportSource.h"
#include "MessageBoxRecorder.h"
#include "platform/RtfEscape.h"
#include "platform/RtfReader.h"
#include "reports/RtfTableExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// A day above 12 and an hour after noon, so that the order of day and month and the 12 or 24 hour
// clock show in the text: 13.06.24 and 14:03:27 in German, 6/13/24 and 2:03:27 PM in US English.
const QDateTime kNow(QDate(2024, 6, 13), QTime(14, 3, 27));

// An engine over a source, with a fixed clock and locale.
struct Engine {
    Engine()
    {
        engine.SetClock([] { return kNow; });
        engine.SetLocale(QLocale(QLocale::German, QLocale::Germany));
        // BuildReport is called without InitReport here, so the source has to be set by hand. The
        // pointer is to this object's own member: a copied Engine would still read the source of
        // the first one.
        engine.m_pSource = &source;
    }

    // Fills the template text as it stands.
    QByteArray Fill(const QByteArray& templ)
    {
        engine.m_strTemplateText = templ;
        // BuildReport reuses the table text it has until the table is marked stale. Without this,
        // a second Fill after a change of the source would show the old table.
        engine.MarkTableStale();
        engine.BuildReport(nullptr);
        return engine.m_strReportText;
    }

    // Declared before the engine, so it is destroyed after the engine that points to it.
    FakeReportSource source;
    CReportEngine engine;
};

// Returns the full path, or an empty string if the file cannot be opened or is not written whole.
// An existing file of that name is replaced, which lets a test change a template between two
// reports. The file is closed on return, before the caller uses the path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return dir.filePath(name);
}

} // namespace

// --- the colour table ---

struct ColourCase {
    const char* name;
    QByteArray before;
    bool result;
    QByteArray after; // null: unchanged
    int base;         // m_nColorBase afterwards; it starts at 7
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the bytes of the structure.
void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnsureColorTable : public ::testing::TestWithParam<ColourCase> {};

TEST_P(EnsureColorTable, CompletesTheTemplatesColourTable)
{
    const ColourCase& c = GetParam();
    CReportEngine engine;
    engine.m_strTemplateText = c.before;
    // No successful case ends with 7, so the failing cases also prove that the base is left alone.
    engine.m_nColorBase = 7;
    EXPECT_EQ(engine.EnsureColorTable(), c.result);
    // The test is for null and not for empty, so a case could still expect an empty text as its
    // result.
    EXPECT_EQ(engine.m_strTemplateText, c.after.isNull() ? c.before : c.after);
    EXPECT_EQ(engine.m_nColorBase, c.base);
}

// The base is the index of the first colour added, which equals the number of entries already in
// the table, each closed by a semicolon. The first case has an empty entry and two colours, so the
// base is 3. Where there is no table, one with a single empty entry is put directly after "\rtf1",
// so the base is 1. In the failing cases the table is not closed, or no "\rtf1" followed by a
// control word is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnsureColorTable,
    ::testing::Values(ColourCase{"WithAutoAndTwoColours",
                                 "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}x}", true,
                                 QByteArray("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;") +
                                     CReportEngine::kTableColours + "}x}",
                                 3},
                      // Two entries: the table colours get indices 2 to 5.
                      ColourCase{"TwoEntries", "{\\rtf1{\\colortbl\\red1\\green1\\blue1;\\red2\\green2\\blue2;}x}",
                                 true,
                                 QByteArray("{\\rtf1{\\colortbl\\red1\\green1\\blue1;\\red2\\green2\\blue2;") +
                                     CReportEngine::kTableColours + "}x}",
                                 2},
                      ColourCase{"NoColourTable", "{\\rtf1\\ansi\\deff0 x}", true,
                                 QByteArray("{\\rtf1{\\colortbl;") + CReportEngine::kTableColours + "}\\ansi\\deff0 x}",
                                 1},
                      ColourCase{"ColourTableNotClosed", "{\\rtf1{\\colortbl;\\red1", false, QByteArray(), 7},
                      ColourCase{"NoRtf1", "{\\rtf2\\ansi x}", false, QByteArray(), 7},
                      ColourCase{"NothingAfterRtf1", "{\\rtf1 plain text}", false, QByteArray(), 7},
                      ColourCase{"Empty", "", false, QByteArray(), 7}));

// --- conditional tags ---

struct ConditionalCase {
    const char* name;
    QByteArray section; // "<?c>" stands for "<?flt_linter>"
    // The state of the lines extension, which is the condition that "<?flt_linter>" asks for.
    bool keep;
    QByteArray expected;
};

void PrintTo(const ConditionalCase& c, std::ostream* os)
{
    *os << c.name;
}

class Conditional : public ::testing::TestWithParam<ConditionalCase> {};

TEST_P(Conditional, KeepsOrDropsItsRegion)
{
    Engine e;
    e.source.linesExtension = GetParam().keep;
    QByteArray section = GetParam().section;
    QByteArray expected = GetParam().expected;
    section.replace("<?c>", "<?flt_linter>");
    // The expected text needs the replacement too, because a tag with no end after it stays in the
    // result.
    expected.replace("<?c>", "<?flt_linter>");
    EXPECT_EQ(e.Fill("<begin>" + section + "<end>"), expected);
}

// Whichever end comes first after the tag decides the region. With "<?>" first, only the text
// between the two tags goes. With "\par" first, the paragraph goes from just after the previous
// "\par", or from the section's start, up to and including its own "\par". DroppedParagraph thus
// loses " <?c>B\par" and keeps "A\par" and " C\par", while DroppedInlineRegion loses only "B" and
// keeps both blanks around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Conditional,
    ::testing::Values(
        ConditionalCase{"KeptLosesOnlyTheTag", "A\\par <?c>B\\par <?c>C<?>D", true, "A\\par B\\par CD"},
        // The paragraph goes with its "\par"; the one before is untouched.
        ConditionalCase{"DroppedParagraph", "A\\par <?c>B\\par C\\par", false, "A\\par C\\par"},
        ConditionalCase{"DroppedInlineRegion", "A <?c>B<?> C\\par D", false, "A  C\\par D"},
        ConditionalCase{"FirstParagraphOfTheSection", "<?c>A\\par B\\par", false, " B\\par"},
        ConditionalCase{"InlineEndAfterTheParIsAParagraph", "A\\par <?c>B\\par C<?>D", false, "A\\par CD"},
        ConditionalCase{"ParAfterTheInlineEndIsInline", "A\\par <?c>B<?>C\\par", false, "A\\par C\\par"},
        ConditionalCase{"NeitherAfterTheTagStays", "A\\par B <?c>C", false, "A\\par B <?c>C"},
        ConditionalCase{"SeveralOccurrences", "<?c>A\\par B\\par <?c>C\\par D <?c>E<?>F", false, " B\\par D F"},
        // A paragraph ends at the control word "\par", not at "\pard" (which
        // begins a paragraph's formatting) nor at an escaped "\\par" (text).
        ConditionalCase{"PardEndsNoParagraph", "A\\pard <?c>B\\pard C", false, "A\\pard <?c>B\\pard C"},
        ConditionalCase{"PardGoesWithItsParagraph", "A\\par \\pard\\b <?c>B\\b0\\par \\pard C\\par", false,
                        "A\\par \\pard C\\par"},
        ConditionalCase{"EscapedParIsText", "A\\par B\\\\par <?c>C\\par D", false, "A\\par D"},
        ConditionalCase{"ParBeforeALineEnd", "A\\par\r\n<?c>B\\par C", false, "A\\par C"},
        // A paragraph as a word processor saves it: formatting, then a group.
        ConditionalCase{"SavedByAWordProcessor",
                        "{\\f1 A}\n\\par \\pard\\plain\\ql{\\f1\n<?c>B}\n\\par \\pard\\plain\\ql{\\f1\nC}", false,
                        "{\\f1 A}\n\\par \\pard\\plain\\ql{\\f1\nC}"},
        ConditionalCase{"TwoTagsInOneParagraph", "A\\par <?c>B <?c>C\\par D\\par", false, "A\\par D\\par"},
        // Fields before the tag in its paragraph go with it.
        ConditionalCase{"FieldsOfTheDroppedParagraph", "A\\par <username> <?c>B\\par C", false, "A\\par C"},
        // A region ends at the first "<?>" after its tag: regions do not nest.
        ConditionalCase{"RegionsDoNotNest", "<?flt_locwaves>A<?c>B<?>C<?>D\\par", false, "CD\\par"},
        // A "\par" in a value does not end a paragraph.
        ConditionalCase{"ParOfAValue", "A\\par <flt_linterdelta>B <?c>C\\par D", false, "A\\par D"},
        ConditionalCase{"EmptySection", "", false, ""}));

TEST(Conditional, ParInAValueIsNoParagraphsEnd)
{
    Engine e;
    e.source.controls[1019] = QStringLiteral("\\par");
    // The value's "\par" is text; the dropped paragraph reaches back to the
    // template's own "\par".
    EXPECT_EQ(e.Fill("<begin>A\\par <flt_linterdelta> <?flt_linter>B\\par C<end>"), "A\\par C");
    e.source.linesExtension = true;
    // With the condition met the paragraph stays, and the value stands in it with its backslash
    // doubled, which RTF shows as the text "\par".
    EXPECT_EQ(e.Fill("<begin>A\\par <flt_linterdelta> <?flt_linter>B\\par C<end>"), "A\\par \\\\par B\\par C");
}

// --- field tags ---

struct FieldCase {
    const char* name;
    QByteArray section;
    QString value;
    QByteArray expected;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class Field : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Field, ReplacesTheTag)
{
    Engine e;
    // Control 1022 supplies <flt_arcmin>, the field that these cases fill.
    e.source.controls[1022] = GetParam().value;
    EXPECT_EQ(e.Fill("<begin>" + GetParam().section + "<end>"), GetParam().expected);
}

// A "%" tag keeps what follows it in place: the value is written over the tag and blanks make up
// the rest. A longer value may also use up the blanks directly behind the tag. The 15 characters
// of the long value fit into 13 plus two blanks, but not into 13 plus one, and then the tag is
// left as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Field,
    ::testing::Values(
        FieldCase{"Plain", "Arc <flt_arcmin>, again <flt_arcmin>.", QStringLiteral("10"), "Arc 10, again 10."},
        // "<%flt_arcmin>" is 13 characters: the value fills them.
        FieldCase{"PaddedShortValue", "|<%flt_arcmin>|", QStringLiteral("10"), "|10           |"},
        FieldCase{"PaddedValueUsesTheBlanksBehind", "|<%flt_arcmin>  |", QStringLiteral("123456789012345"),
                  "|123456789012345|"},
        FieldCase{"PaddedValueTooLongStays", "|<%flt_arcmin> |", QStringLiteral("123456789012345"), "|<%flt_arcmin> |"},
        FieldCase{"EmptyValue", "[<flt_arcmin>][<%flt_arcmin>]", QStringLiteral(""), "[][             ]"},
        // Width by characters shown, not by the bytes of their escapes.
        FieldCase{"PaddedBeyondAscii", "|<%flt_arcmin>|", QStringLiteral("Å"), "|{\\uc1\\u197?}            |"},
        FieldCase{"Escaped", "<flt_arcmin>", QStringLiteral("}{\\par"), "\\}\\{\\\\par"},
        FieldCase{"OtherCaseAndBlanksNotRecognised", "<FLT_ARCMIN> < flt_arcmin> <flt_arcmin >", QStringLiteral("10"),
                  "<FLT_ARCMIN> < flt_arcmin> <flt_arcmin >"},
        FieldCase{"TagWithoutEnd", "<flt_arcmin <%flt_arcmin", QStringLiteral("10"), "<flt_arcmin <%flt_arcmin"},
        FieldCase{"UnknownTagsStay", "<flt_nothing> <%flt_nothing> <?flt_nothing> <<flt_arcmin>>", QStringLiteral("10"),
                  "<flt_nothing> <%flt_nothing> <?flt_nothing> <10>"}));

// Every field a user can fill, given a value that is itself a tag: the value
// is text in the report and is never scanned again.
struct HostileValueCase {
    const char* name;
    QByteArray tag;
    // Puts the value where the field under test reads it: a control, the user name, the element
    // list or the local windows.
    std::function<void(FakeReportSource&, const QString&)> set;
    bool anglesRemoved; // the field drops "<" and ">" of its value
    int paddedTo = 0;   // a padded tag: the characters its value and blanks take
};

void PrintTo(const HostileValueCase& c, std::ostream* os)
{
    *os << c.name;
}

// Makes a setter for one control's text. The id is captured by value because the returned function
// outlives this call.
std::function<void(FakeReportSource&, const QString&)> Control(int id)
{
    return [id](FakeReportSource& s, const QString& v) { s.controls[id] = v; };
}

class ValueThatIsATag : public ::testing::TestWithParam<HostileValueCase> {};

TEST_P(ValueThatIsATag, StaysText)
{
    const HostileValueCase& c = GetParam();
    // The values cover each way a second scan could go wrong: a table, another field, a condition
    // with its own paragraph end, a padded tag and section marks.
    for (const QString& value :
         {QStringLiteral("<table>"), QStringLiteral("<flt_elements>"), QStringLiteral("<?flt_linter>x\\par"),
          QStringLiteral("<%flt_arcmin> "), QStringLiteral("<begin><end>")}) {
        Engine e;
        // Fill does not run EnsureColorTable, so the colour base is given here.
        e.engine.m_nColorBase = 1;
        c.set(e.source, value);
        QString shown = value;
        // For such a field "<begin><end>" is expected as "beginend".
        if (c.anglesRemoved) {
            shown.remove(QLatin1Char('<'));
            shown.remove(QLatin1Char('>'));
        }
        // The 33 characters are the 13 of the tag and the 20 blanks behind it. The longest value
        // here has 18, so it always fits and the rest is blanks.
        if (c.paddedTo > 0)
            shown = shown.leftJustified(c.paddedTo);
        const QByteArray filled = e.Fill("{\\rtf1 <begin>[" + c.tag + "]\\par<end>}");
        // The whole text is compared, so a value that was scanned again would show as a
        // difference, as would a lost bracket or "\par".
        EXPECT_EQ(filled, "{\\rtf1 [" + RtfEscape(shown) + "]\\par}") << value.toStdString();
        QTextDocument doc;
        CRtfReader::Read(filled, doc);
        // Reading the RTF back must give the value's own characters, which proves that the escapes
        // are right and not merely consistent. The line break comes from the "\par".
        EXPECT_EQ(doc.toPlainText(), QLatin1Char('[') + shown + QStringLiteral("]\n")) << value.toStdString();
    }
}

// The naming function at the end gives each test its case's name instead of a number, so the names
// must be unique and hold only characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(
    Fields, ValueThatIsATag,
    ::testing::Values(HostileValueCase{"UserName", "<username>",
                                       [](FakeReportSource& s, const QString& v) { s.user = v; }, false},
                      HostileValueCase{"WaveMin", "<flt_wavemin>", Control(1010), false},
                      HostileValueCase{"WaveMax", "<flt_wavemax>", Control(1011), false},
                      HostileValueCase{"WaveUnits", "<flt_waveunits>", Control(1021), false},
                      HostileValueCase{"Source", "<flt_source>", Control(1018), true},
                      HostileValueCase{"IonMin", "<flt_ionmin>", Control(1016), true},
                      HostileValueCase{"IonMax", "<flt_ionmax>", Control(1017), true},
                      HostileValueCase{"LinterType", "<flt_lintertype>", Control(1041), false},
                      HostileValueCase{"LinterDelta", "<flt_linterdelta>", Control(1019), false},
                      HostileValueCase{"ExcitMin", "<flt_excitmin>", Control(1014), false},
                      HostileValueCase{"ExcitMax", "<flt_excitmax>", Control(1015), false},
                      HostileValueCase{"ArcMin", "<flt_arcmin>", Control(1022), false},
                      HostileValueCase{"PaddedArcMin", "<%flt_arcmin>                    ", Control(1022), false, 33},
                      HostileValueCase{"ArcMax", "<flt_arcmax>", Control(1023), false},
                      HostileValueCase{"SparkMin", "<flt_sparkmin>", Control(1024), false},
                      HostileValueCase{"SparkMax", "<flt_sparkmax>", Control(1025), false},
                      HostileValueCase{"Elements", "<flt_elements>",
                                       [](FakeReportSource& s, const QString& v) {
                                           // The list is emptied first, so that the value is the
                                           // only element name in the field.
                                           s.elements.RemoveAll();
                                           s.AddElement(v, true);
                                       },
                                       false},
                      HostileValueCase{"LocalWindows", "<flt_locwaves>",
                                       [](FakeReportSource& s, const QString& v) { s.localWindows = v; }, false}),
    [](const ::testing::TestParamInfo<HostileValueCase>& info) { return std::string(info.param.name); });

// --- filling a template ---

TEST(BuildReport, OnlyTheSectionIsFilledAndAConditionalLineFollowsTheExtension)
{
    Engine e;
    const QByteArray templ =
        "{\\rtf1 Head <flt_elements>\\par <begin>Elements: <flt_elements>\\par <?flt_linter>Search: "
        "<flt_lintertype>, delta <flt_linterdelta>\\par Range: <flt_wavemin> - <flt_wavemax> "
        "<flt_waveunits>\\par<end> Tail <flt_type>}";
    EXPECT_EQ(
        e.Fill(templ),
        "{\\rtf1 Head <flt_elements>\\par Elements: Cu, Fe\\par Range: 2000 - 2100 angstroms\\par Tail <flt_type>}");
    // The same template now keeps its search line. In both results the section marks are gone,
    // while the field tags before and after the section stay unfilled.
    e.source.linesExtension = true;
    EXPECT_EQ(e.Fill(templ), "{\\rtf1 Head <flt_elements>\\par Elements: Cu, Fe\\par Search: overlapping lines search, "
                             "delta 0.05\\par Range: 2000 - 2100 angstroms\\par Tail <flt_type>}");
}

TEST(BuildReport, EveryFieldInOrder)
{
    Engine e;
    // The bars show at once which field is missing, swapped or left unfilled.
    const QByteArray templ = "<begin><username>|<flt_table>|<flt_type>|<time>|<date>|<flt_wavemin>|<flt_wavemax>|"
                             "<flt_waveunits>|<flt_source>|<flt_ionmin>|<flt_ionmax>|<flt_lintertype>|"
                             "<flt_linterdelta>|<flt_excitmin>|<flt_excitmax>|<flt_arcmin>|<flt_arcmax>|"
                             "<flt_sparkmin>|<flt_sparkmax>|<flt_elements>|<flt_locwaves><end>";
    e.source.localWindows = QStringLiteral("Cu=([3247.50;3247.60])");
    EXPECT_EQ(e.Fill(templ), "Admin|Table \"Lines Length\"|Inclusive|14:03:27|13.06.24|2000|2100|angstroms|All "
                             "sources|I|III|overlapping lines search|0.05|0.00|12.50|10|9000|0|5000|Cu, "
                             "Fe|Cu=([3247.50;3247.60])");

    // Each of these four switches changes one field of the shorter template below: the table's
    // name, the type, the units and the search type. The locale changes the time and the date.
    e.source.byWavelengths = false;
    e.source.inclusive = false;
    e.source.nanometres = true;
    e.source.overlapping = false;
    e.engine.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const QByteArray second =
        e.Fill("<begin><flt_table>|<flt_type>|<flt_waveunits>|<flt_lintertype>|<time>|<date><end>");
    EXPECT_EQ(second,
              "Table \"Lines of Elements\"|Exclusive|nanometers|nonoverlapping lines search|2:03:27 PM|6/13/24");
}

TEST(BuildReport, ConditionsFollowTheFilter)
{
    Engine e;
    // The two table conditions read different things: <?flt_linetbl> follows the form,
    // byWavelengths, and <?flt_wavetbl> follows the last result, resultByWavelengths. They are not
    // opposites, so both may hold at once or neither.
    const QByteArray templ = "<begin>A\\par <?flt_linter>X\\par <?flt_linetbl>L\\par <?flt_wavetbl>W\\par "
                             "<?flt_locwaves>P\\par <?flt_activetbl>T\\par Z<end>";
    // At the start the lines extension is off and there are no local windows, while the table is
    // enabled and by wavelength, so only W and T stay besides A and Z.
    EXPECT_EQ(e.Fill(templ), "A\\par W\\par T\\par Z");
    e.source.linesExtension = true;
    e.source.localWindows = QStringLiteral("Cu=([1;2])");
    e.source.table.enabled = false;
    EXPECT_EQ(e.Fill(templ), "A\\par X\\par W\\par P\\par Z");
    // The form set to lines of elements after a search by wavelength: both kept.
    e.source.byWavelengths = false;
    EXPECT_EQ(e.Fill(templ), "A\\par X\\par L\\par W\\par P\\par Z");
    // And the other way round: both dropped.
    e.source.byWavelengths = true;
    e.source.resultByWavelengths = false;
    EXPECT_EQ(e.Fill(templ), "A\\par X\\par P\\par Z");
}

TEST(BuildReport, LocalWindowsInlineRegion)
{
    Engine e;
    // The same name serves as condition and as field. Without windows the region goes with its
    // leading blank and parentheses, so the full stop follows the element names directly.
    const QByteArray templ = "<begin>Elements <flt_elements><?flt_locwaves> (windows <flt_locwaves>)<?>.\\par<end>";
    EXPECT_EQ(e.Fill(templ), "Elements Cu, Fe.\\par");
    e.source.localWindows = QStringLiteral("Cu=([3247.50;3247.60]); Fe=([3719.90;3720.00],[3734.80;3735.00])");
    EXPECT_EQ(e.Fill(templ),
              "Elements Cu, Fe (windows Cu=([3247.50;3247.60]); Fe=([3719.90;3720.00],[3734.80;3735.00])).\\par");
}

TEST(BuildReport, NoTickedElementGivesEmptyText)
{
    Engine e;
    // The elements stay in the list and only lose their ticks, so the empty text is due to the
    // ticks and not to an empty list.
    for (int i = 0; i < e.source.elements.GetSize(); ++i)
        e.source.elements[i]->m_bChecked = false;
    EXPECT_EQ(e.Fill("<begin>[<flt_elements>]<end>"), "[]");
}

TEST(BuildReport, SectionsAndTheTextAroundThem)
{
    Engine e;
    // No section: exactly as stored.
    const QByteArray none = "{\\rtf1 <username> <flt_type> <table> <?flt_linter>x\\par}";
    EXPECT_EQ(e.Fill(none), none);
    // Two sections filled independently; text between keeps its tags.
    EXPECT_EQ(e.Fill("<begin><username><end> <username> <begin><flt_type><end>"), "Admin <username> Inclusive");
    // A "<begin>" inside a section disappears with it.
    EXPECT_EQ(e.Fill("<begin>a <begin>b <username><end>"), "a b Admin");
    // A "<begin>" without an "<end>" stays as text.
    EXPECT_EQ(e.Fill("<end> <begin><username>"), "<end> <begin><username>");
    // The unclosed second section keeps its tags and does not disturb the complete one before it.
    EXPECT_EQ(e.Fill("<begin><username><end><begin><username>"), "Admin<begin><username>");
    // An empty section.
    EXPECT_EQ(e.Fill("x<begin><end><begin><username><end>"), "xAdmin");
}

TEST(BuildReport, AValueHoldingALaterTagStaysText)
{
    Engine e;
    e.source.user = QStringLiteral("<flt_type>");
    // Replacing one kind of tag after another would turn this value into "Inclusive" in a later
    // pass.
    EXPECT_EQ(e.Fill("<begin><username><end>"), "<flt_type>");
}

TEST(BuildReport, ValuesCannotChangeTheDocumentsStructure)
{
    Engine e;
    // These values hold braces and control words that would close a group or switch the formatting
    // if they reached the report unescaped.
    e.source.user = QStringLiteral("Eve}{\\b");
    e.source.controls[1018] = QStringLiteral("(ICP) - Plasma {\\i x}");
    e.source.AddElement(QStringLiteral("Å}"), true);
    const QByteArray filled =
        e.Fill("{\\rtf1\\ansi <begin>User <username>\\par Source <flt_source>\\par <flt_elements>\\par<end>}");
    EXPECT_EQ(filled, "{\\rtf1\\ansi User Eve\\}\\{\\\\b\\par Source (ICP) - Plasma \\{\\\\i x\\}\\par Cu, Fe, "
                      "{\\uc1\\u197?}\\}\\par}");
    QTextDocument doc;
    CRtfReader::Read(filled, doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("User Eve}{\\b\nSource (ICP) - Plasma {\\i x}\nCu, Fe, Å}\n"));
}

TEST(BuildReport, OneClockReadingPerSection)
{
    Engine e;
    int calls = 0;
    // Each reading is one second later than the last, so the text shows how often the clock was
    // read. Both times of the first section share the first reading, and the second section takes
    // the next.
    e.engine.SetClock([&calls] { return kNow.addSecs(calls++); });
    EXPECT_EQ(e.Fill("<begin><time> <time><end> <begin><time><end>"), "14:03:27 14:03:27 14:03:28");
}

TEST(BuildReport, TimeWithoutTimeZoneInTheLocalesFormat)
{
    // The locale decides on the leading zero as well: German writes 09, while US English writes 9
    // and adds AM or PM.
    EXPECT_EQ(CReportEngine::FormatTime(QTime(9, 5, 7), QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("09:05:07"));
    EXPECT_EQ(CReportEngine::FormatTime(QTime(21, 5, 7), QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("9:05:07 PM"));
    // The number of year digits also follows the locale: four here, but two for the German and US
    // dates in the tests above.
    EXPECT_EQ(CReportEngine::FormatDate(QDate(2024, 1, 31), QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("31/01/2024"));
    EXPECT_EQ(CReportEngine::FormatDate(QDate(2024, 1, 31), QLocale(QLocale::Russian, QLocale::Russia)),
              QStringLiteral("31.01.2024"));
}

TEST(BuildReport, TableWithTheTemplatesColourBase)
{
    Engine e;
    // Fill cannot be used in this test: it would replace the template text that EnsureColorTable
    // has completed.
    e.engine.m_strTemplateText = "{\\rtf1{\\colortbl\\red1\\green1\\blue1;\\red2\\green2\\blue2;}<begin>{<table><end>}";
    // Must come before BuildReport, which writes the colour base into the table's "\cf" numbers.
    // The two colours of the template make the base 2.
    ASSERT_TRUE(e.engine.EnsureColorTable());
    e.engine.MarkTableStale();
    e.engine.BuildReport(nullptr);
    QByteArray table;
    BuildRtfDocument(e.source.table, table, 2);
    EXPECT_TRUE(table.contains("\\cf3 5000")); // red is the base + 1
    // The first brace is the template's own and opens the table's group, which the table text
    // itself closes. The last one closes the document.
    EXPECT_EQ(e.engine.m_strReportText, "{\\rtf1{\\colortbl\\red1\\green1\\blue1;\\red2\\green2\\blue2;" +
                                            QByteArray(CReportEngine::kTableColours) + "}{" + table + "}");
}

// "<table>" as typed in a word processor and "{<table>" as written in the
// RTF source give the same document; the table's group is always whole.
struct TableFormCase {
    const char* name;
    QByteArray section;
    QByteArray before; // what the filled section holds before the table's text
    QByteArray after;
};

void PrintTo(const TableFormCase& c, std::ostream* os)
{
    *os << c.name;
}

class TableForm : public ::testing::TestWithParam<TableFormCase> {};

TEST_P(TableForm, TheTablesGroupIsWhole)
{
    Engine e;
    e.engine.m_nColorBase = 1;
    QByteArray table;
    // The text built here ends with a closing brace but has no opening one. That is why each
    // case's "before" ends with a brace, whether the template has it or the engine adds it.
    BuildRtfDocument(e.source.table, table, 1);
    const QByteArray filled = e.Fill("{\\rtf1 <begin>" + GetParam().section + "<end>}");
    EXPECT_EQ(filled, "{\\rtf1 " + GetParam().before + table + GetParam().after + "}");
    int depth = 0;
    for (qsizetype i = 0; i < filled.size(); ++i) {
        // The character after a backslash is skipped, so that "\{" and "\}" count as text and not
        // as groups.
        if (filled[i] == '\\') {
            ++i;
        } else if (filled[i] == '{') {
            ++depth;
        } else if (filled[i] == '}') {
            // The depth is compared before it is lowered, so a closing brace met at depth 0 fails
            // at once.
            ASSERT_GT(depth--, 0) << "the document closes early at " << i;
        }
    }
    EXPECT_EQ(depth, 0);
    QTextDocument doc;
    CRtfReader::Read(filled, doc);
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Cu\t3247.54\tI\t5000\t2000\t")));
    // The paragraph behind the table must still be read as part of the document.
    EXPECT_TRUE(doc.toPlainText().endsWith(QStringLiteral("After\n"))) << doc.toPlainText().toStdString();
}

// In EscapedBackslashThenBrace the two backslashes are one escaped backslash, so the brace after
// them is a real one and no second is added. In AfterAValue the tag follows the text of a field,
// so the brace has to be added.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableForm,
    ::testing::Values(
        TableFormCase{"BraceInTheSource", "Lines:\\par {<table>After\\par", "Lines:\\par {", "After\\par"},
        TableFormCase{"BareTag", "Lines:\\par <table>After\\par", "Lines:\\par {", "After\\par"},
        // An escaped brace is text, not the table's group.
        TableFormCase{"EscapedBraceBefore", "Lines \\{\\par <table>After\\par", "Lines \\{\\par {", "After\\par"},
        TableFormCase{"EscapedBackslashThenBrace", "\\\\{<table>After\\par", "\\\\{", "After\\par"},
        // A brace that a value ends with is escaped: never the table's.
        TableFormCase{"AfterAValue", "<flt_elements><table>After\\par", "Cu, Fe{", "After\\par"}));

TEST(BuildReport, LinesFoundAndListed)
{
    Engine e;
    e.engine.m_nColorBase = 1;
    const QByteArray templ = "<begin><flt_linesfound> lines found; the first <flt_lineslisted> are listed<end>";
    EXPECT_EQ(e.Fill(templ), "2 lines found; the first 2 are listed");
    // With the two rows already there this makes 150. The number found counts them all, while the
    // number listed stops at 100. Two cells a row are enough, since the table gives blanks for the
    // others.
    for (int i = 0; i < 148; ++i)
        e.source.table.AddRow({{QStringLiteral("Fe")}, {QString::number(3000 + i)}});
    EXPECT_EQ(e.Fill(templ), "150 lines found; the first 100 are listed");
    e.source.table.rows.clear();
    EXPECT_EQ(e.Fill(templ), "0 lines found; the first 0 are listed");
}

TEST(BuildReport, TableIsRebuiltOnlyWhenStale)
{
    Engine e;
    e.engine.m_nColorBase = 1;
    const QByteArray templ = "<begin><table><end>";
    const QByteArray first = e.Fill(templ);
    EXPECT_TRUE(first.contains("Cu\\tab"));
    e.source.table.rows.erase(e.source.table.rows.begin());
    // Called directly because Fill would mark the table stale. The row of Cu is gone from the
    // source, but the report must still show the table built before.
    e.engine.BuildReport(nullptr);
    EXPECT_EQ(e.engine.m_strReportText, first);
    e.engine.MarkTableStale();
    e.engine.BuildReport(nullptr);
    EXPECT_FALSE(e.engine.m_strReportText.contains("Cu\\tab"));
    EXPECT_TRUE(e.engine.m_strReportText.contains("Fe*\\tab"));
}

TEST(BuildReport, OutOfDateTableInTheReport)
{
    Engine e;
    e.engine.m_nColorBase = 1;
    e.source.table.enabled = false;
    // The condition drops the heading, while <table> still puts something in the report: the
    // notice in place of the rows.
    const QByteArray filled = e.Fill("<begin><?flt_activetbl>Lines found:\\par <table><end>");
    EXPECT_FALSE(filled.contains("Lines found"));
    // With the base at 1, the base plus 1 is "\cf2", the red of the table colours.
    EXPECT_TRUE(filled.contains(" \\cf2 \\fs14 The table does not correspond to the filter settings."));
    EXPECT_FALSE(filled.contains("Cu"));
}

TEST(BuildReport, LoadsTheFilledReportIntoTheView)
{
    Engine e;
    QTextDocument view;
    // Earlier text in the view shows that loading a report replaces it and does not add to it.
    view.setPlainText(QStringLiteral("previous"));
    e.engine.m_strTemplateText = "{\\rtf1\\ansi <begin>Made by <username>\\par<end>}";
    EXPECT_TRUE(e.engine.BuildReport(&view));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Made by Admin\n"));
}

TEST(BuildReport, HostileTemplatesFinish)
{
    Engine e;
    e.engine.m_nColorBase = 1;
    // The test sets no time limit, so repeated scanning would show as a slow run: looking through
    // 20000 tags again for each of them makes 400 million steps.
    const QByteArray begins = QByteArray("<begin>").repeated(20000);
    const QByteArray tags = QByteArray("<?flt_linter>").repeated(20000);
    // The first tag's paragraph reaches to the first "\par"; each later tag
    // then opens the section's first paragraph.
    EXPECT_EQ(e.Fill(begins + tags + QByteArray("<?flt_linter>x\\par").repeated(5000) + "<end>" + begins), begins);
    // Without a "\par" or "<?>" after them the tags stay.
    EXPECT_EQ(e.Fill("<begin>" + tags + "<end>"), tags);
    // A megabyte of dropped paragraphs, with the lines extension off.
    const QByteArray dropped = QByteArray("<?flt_linter>drop me\\par ").repeated(40000);
    // Each dropped paragraph takes the blank before its tag with it, left there by the one before.
    // Only the last blank remains, in front of B.
    EXPECT_EQ(e.Fill("{\\rtf1 <begin>A\\par" + dropped + "B<end>}"), "{\\rtf1 A\\par B}");
    // Many sections, each without a "\par" after its tag.
    const QByteArray sections = QByteArray("<begin><?flt_linter>x<end>").repeated(20000);
    // The only "\par" stands behind the last section. A region cannot end outside its own section,
    // so each tag stays.
    EXPECT_EQ(e.Fill(sections + "\\par"), QByteArray("<?flt_linter>x").repeated(20000) + "\\par");

    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // round comes back in the next run.
    std::mt19937 rng(11);
    static const char* const kPieces[] = {"<begin>",
                                          "<end>",
                                          "<?flt_linter>",
                                          "<?flt_locwaves>",
                                          "<?>",
                                          "\\par",
                                          "\\pard",
                                          "<%flt_arcmin>",
                                          "<username>",
                                          "<table>",
                                          " ",
                                          "x",
                                          "{",
                                          "}",
                                          "<"};
    for (int round = 0; round < 300; ++round) {
        QByteArray t = "{\\rtf1 ";
        for (int i = 0; i < 80; ++i)
            t += kPieces[rng() % std::size(kPieces)];
        e.source.linesExtension = rng() % 2;
        e.engine.m_strTemplateText = t;
        // The result is ignored on purpose of the loop: a template that cannot take a colour table
        // must still be filled.
        e.engine.EnsureColorTable();
        QTextDocument doc;
        // The contents are random, so the check is only that each report is built and loaded into
        // a document.
        ASSERT_TRUE(e.engine.BuildReport(&doc));
    }
}

// --- the whole report ---

class InitReport : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so the engine starts without a template path or a
    // report, which the test without a source relies on.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        e.source.templatePath =
            WriteFile(dir, QStringLiteral("Short.wri"), "{\\rtf1\\ansi <begin><username>: {<table><end>}");
    }

    QTemporaryDir dir;
    Engine e;
    // A count of 0 means that the engine had nothing to report to the user.
    MessageBoxRecorder boxes;
};

TEST_F(InitReport, BuildsTheReportOfTheFilter)
{
    QTextDocument view;
    EXPECT_TRUE(e.engine.InitReport(&e.source, &view));
    EXPECT_EQ(e.engine.m_pSource, &e.source);
    EXPECT_EQ(e.engine.m_strTitle, QStringLiteral("Filter1  REPORT"));
    EXPECT_EQ(e.engine.m_strTemplatePath, e.source.templatePath);
    // The template has no colour table, so one with a single empty entry was put in and the
    // table's colours start at 1.
    EXPECT_EQ(e.engine.m_nColorBase, 1);
    EXPECT_TRUE(e.engine.m_strTemplateText.startsWith("{\\rtf1{\\colortbl;"));
    EXPECT_TRUE(e.engine.m_strReportText.startsWith(QByteArray("{\\rtf1{\\colortbl;") + CReportEngine::kTableColours +
                                                    "}\\ansi Admin: {\\rtf1\\deff0"));
    EXPECT_TRUE(view.toPlainText().startsWith(QStringLiteral("Admin: ")));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Cu\t3247.54\tI\t5000\t2000\t")));
    // A finished report clears the flag. The tests of failures below expect it to stay set.
    EXPECT_FALSE(e.source.reportOutdated);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(InitReport, ReadsTheTemplateAgainEachTime)
{
    e.engine.InitReport(&e.source, nullptr);
    // Written over the file at the same path, so an engine that kept the earlier text would still
    // fill the old template.
    WriteFile(dir, QStringLiteral("Short.wri"), "{\\rtf1 <begin>New <flt_type><end>}");
    e.engine.InitReport(&e.source, nullptr);
    // There is no control word after "\rtf1" here, so no colour table is added, and the report is
    // built all the same.
    EXPECT_EQ(e.engine.m_strReportText, "{\\rtf1 New Inclusive}");
}

TEST_F(InitReport, NoFilterWindowDoesNothing)
{
    // A null source ends the call before a path or a report is stored.
    EXPECT_FALSE(e.engine.InitReport(nullptr, nullptr));
    EXPECT_TRUE(e.engine.m_strTemplatePath.isEmpty());
    EXPECT_TRUE(e.engine.m_strReportText.isEmpty());
}

TEST_F(InitReport, UnreadableTemplateIsReportedAndTheViewKeepsItsText)
{
    QTextDocument view;
    // A good report comes first, so that the engine and the view both hold something that the
    // failure must leave alone.
    ASSERT_TRUE(e.engine.InitReport(&e.source, &view));
    const QByteArray before = e.engine.m_strReportText;
    // The first report has cleared the flag, so it is set again to show that a failed one does not
    // clear it.
    e.source.reportOutdated = true;
    e.source.templatePath = dir.filePath(QStringLiteral("Missing.wri"));
    EXPECT_FALSE(e.engine.InitReport(&e.source, &view));
    // An ASSERT, because the checks below read the last message and need one to exist.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_TRUE(boxes.LastText().startsWith(QStringLiteral("The report template ") +
                                            QDir::toNativeSeparators(dir.filePath(QStringLiteral("Missing.wri"))) +
                                            QStringLiteral(" cannot be read: ")));
    // The type also carries other bits, such as the buttons, so it is masked down to the icon.
    EXPECT_EQ(boxes.Calls().back().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(e.engine.m_strReportText, before);
    EXPECT_TRUE(view.toPlainText().startsWith(QStringLiteral("Admin: ")));
    EXPECT_TRUE(e.source.reportOutdated);
}

TEST_F(InitReport, TemplateThatIsNotRichTextIsReported)
{
    QTextDocument view;
    view.setPlainText(QStringLiteral("shown before"));
    // A binary Write file and a plain text file.
    for (const QByteArray& bytes :
         {QByteArray("\x31\xbe\x00\x00\x00\xab\x00\x00", 8), QByteArray("<begin><username><end>")}) {
        // Forgets the previous file's message, so that the count of 1 belongs to this file alone.
        boxes.Clear();
        // The binary bytes contain zeros. They reach the file whole because their length, 8, is
        // given; taken as a C string they would end after two bytes.
        e.source.templatePath = WriteFile(dir, QStringLiteral("Other.wri"), bytes);
        EXPECT_FALSE(e.engine.InitReport(&e.source, &view));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.LastText(), QStringLiteral("The report template ") +
                                        QDir::toNativeSeparators(dir.filePath(QStringLiteral("Other.wri"))) +
                                        QStringLiteral(" is not a rich-text file."));
        EXPECT_EQ(view.toPlainText(), QStringLiteral("shown before"));
        EXPECT_TRUE(e.source.reportOutdated);
    }
}

TEST_F(InitReport, LoadTemplateMarksTheTableStale)
{
    // Cleared by hand, so that the flag can only have been set again by LoadTemplate.
    e.engine.m_bTableStale = false;
    EXPECT_TRUE(e.engine.LoadTemplate(e.source.templatePath));
    EXPECT_TRUE(e.engine.m_bTableStale);
    // The text is still as it is in the file: adding the colour table is a separate step after
    // loading.
    EXPECT_EQ(e.engine.m_strTemplateText, "{\\rtf1\\ansi <begin><username>: {<table><end>}");
}
