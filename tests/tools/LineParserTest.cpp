/*
 * Feeds short texts to the importers of NIST ASD tables, CSV lists, kalzium XML, IRAF lamp lists
 * and the neat list, and checks the records and counts that come back. An import test hands its
 * CollectedLines to an importer as sink and report, so c.lines holds the delivered lines in text
 * order. Waves arrive in angstroms, whatever unit the text uses. Where the counts are checked,
 * read equals delivered plus left out plus skipped; headers, blank lines and comments are in none
 * of them. The tests of IonName and of the digit helpers call them directly.
 */
#include "ImportTestSupport.h"
#include "IonName.h"
#include "IrafLampImporter.h"
#include "KalziumLinesImporter.h"
#include "LineCsvImporter.h"
#include "LinesDbWriter.h"
#include "NeatLineListImporter.h"
#include "NistAsdImporter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using AirVacuum::Medium;

// --- spectrum names ---------------------------------------------------------

struct NameCase {
    const char* text;
    bool ok;
    // Compared only when ok is true, as is the stage; the rejected cases carry fillers here.
    const char* element;
    int stage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\"";
}

class IonNameParse : public ::testing::TestWithParam<NameCase> {};

TEST_P(IonNameParse, SplitsSymbolAndStage)
{
    const NameCase c = GetParam();
    QString element;
    // No case expects -1, so a Parse that returns true without setting the stage fails the
    // comparison below.
    int stage = -1;
    EXPECT_EQ(IonName::Parse(QLatin1String(c.text), element, stage), c.ok) << c.text;
    // What Parse leaves in element and stage after a refusal is not tested, so a caller should not
    // read them then.
    if (c.ok) {
        EXPECT_EQ(element, QLatin1String(c.element));
        EXPECT_EQ(stage, c.stage);
    }
}

// The blanks between symbol and numeral may be several or none, and FE is folded to Fe. Numerals
// are read subtractively (IX is 9) and must be well formed, so IIII is refused. H IX passes
// although hydrogen has one electron: the stage is not checked against the element.
INSTANTIATE_TEST_SUITE_P(Names, IonNameParse,
                         ::testing::Values(NameCase{"Fe I", true, "Fe", 1}, NameCase{"FE   II", true, "Fe", 2},
                                           NameCase{"fe iv", false, "", 0}, NameCase{"ArII", true, "Ar", 2},
                                           NameCase{"NeI", true, "Ne", 1}, NameCase{"W XXX", true, "W", 30},
                                           NameCase{"H IX", true, "H", 9}, NameCase{"Xx I", false, "", 0},
                                           NameCase{"Fe", false, "", 0}, NameCase{"Fe IIII", false, "", 0},
                                           NameCase{"blend", false, "", 0}, NameCase{"", false, "", 0}));

// --- NIST ASD text ----------------------------------------------------------

namespace {
const char* const kAsdHeader = "---------------------------------------------------------------------------------------"
                               "--------------------------\n"
                               "  FE   |Wavelength|    Rel.  |    Aki   |Acc |    Ei    |    Ek    |Line Refs\n"
                               "  I    |   Air    |    Int.  | (10^8s-1)|    |   (eV)   |   (eV)   |         \n"
                               "       |   (nm)   |          |          |    |          |          |         \n"
                               "---------------------------------------------------------------------------------------"
                               "--------------------------\n";

// One row in the columns of kAsdHeader.
QString AsdRow(const char* spectrum, const char* wave, const char* intensity, const char* ei, const char* ek,
               const char* refs)
{
    // The widths repeat those of the header columns, and the blank between two fields falls where
    // the header has its bar: the spectrum fills places 0 to 6, the wavelength 8 to 17. A negative
    // width aligns to the left. Change a width here and in kAsdHeader together, or the cells are
    // cut in the wrong places.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
        .arg(QLatin1String(spectrum), -7)
        .arg(QLatin1String(wave), 10)
        .arg(QLatin1String(intensity), 10)
        .arg(QLatin1String("1.000E+00"), 10)
        .arg(QLatin1String("C"), -4)
        .arg(QLatin1String(ei), 10)
        .arg(QLatin1String(ek), 10)
        .arg(QLatin1String(refs));
}
} // namespace

TEST(NistAsdImporter, ReadsRowsByTheHeaderColumns)
{
    // The wavelengths are in nanometres, so 208.41210 has to arrive as 2084.1210 angstroms. The
    // second row leaves its references empty and the third has a letter behind its intensity.
    const QString text = QLatin1String(kAsdHeader) + AsdRow("Fe I", "208.41210", "100", "0.000000", "5.947101", "56") +
                         AsdRow("Fe I", "210.23530", "-", "0.051569", "5.947101", "") +
                         AsdRow("Fe I", "371.99345", "50h", "[0.1]", "3.332+x", "L7");
    CollectedLines c;
    CNistAsdImporter().ImportText(text, QStringLiteral("FE_I.txt"), c.Sink(), c.report);
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.report.read, 3);
    EXPECT_EQ(c.report.skipped, 0);

    const LineRecord& a = c.lines[0];
    EXPECT_EQ(a.element, QStringLiteral("Fe"));
    EXPECT_EQ(a.stage, 1);
    EXPECT_DOUBLE_EQ(a.wave, 2084.1210);
    EXPECT_EQ(a.medium, Medium::Air);
    // Stops the test before the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(a.intensity.has_value());
    EXPECT_DOUBLE_EQ(*a.intensity, 100);
    EXPECT_DOUBLE_EQ(*a.lowerEnergy, 0.0);
    EXPECT_DOUBLE_EQ(*a.upperEnergy, 5.947101);
    EXPECT_EQ(a.reference, QStringLiteral("NIST ASD ref. 56"));

    EXPECT_FALSE(c.lines[1].intensity.has_value()) << "\"-\" is an unknown intensity";
    // With an empty reference column the text ends after the name of the source, without a
    // dangling "ref.".
    EXPECT_EQ(c.lines[1].reference, QStringLiteral("NIST ASD"));

    // A flagged intensity keeps its number; an energy relative to an unknown
    // level is no energy, so the pair is dropped.
    EXPECT_DOUBLE_EQ(*c.lines[2].intensity, 50);
    EXPECT_FALSE(c.lines[2].lowerEnergy.has_value());
    EXPECT_FALSE(c.lines[2].upperEnergy.has_value());
}

TEST(StatedDigits, HalfAUnitOfTheLastStatedDigit)
{
    // Padding zeros (the ASD's) are no stated digits; the other lists' are.
    struct Case {
        const char* text;
        // Expected when zeros at the end of the decimals are taken as padding, in the unit of the
        // text itself.
        double padded;
        double stated;
    };
    // 309.91100 without its padding is 309.911, whose last digit is worth 0.001, so half a unit is
    // 0.0005; with the zeros counted it is 0.000005. Zeros before the decimal point stay digits
    // under both rules: 3100 gives 0.5, not 50. An exponent shifts the digit: the 5 of 1.5e3 is
    // worth 100, half of it 50. Text that is no number gives 0.
    const Case cases[] = {{"3004.51", 0.005, 0.005},
                          {"3099.1206", 0.00005, 0.00005},
                          {"309.91100", 0.0005, 0.000005},
                          {"3100", 0.5, 0.5},
                          {"3100.00", 0.5, 0.005},
                          {"3217.640", 0.005, 0.0005},
                          {" 2.5 ", 0.05, 0.05},
                          {"1.5e3", 50, 50},
                          {"x", 0, 0},
                          {"", 0, 0},
                          {"-", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(HalfUnitOfLastDigit(QLatin1String(c.text), TrailingZeros::Padding), c.padded) << c.text;
        EXPECT_DOUBLE_EQ(HalfUnitOfLastDigit(QLatin1String(c.text), TrailingZeros::Stated), c.stated) << c.text;
    }
    // The factor moves the decimal point: 309.911 has three decimals in nanometres and two in
    // angstroms.
    EXPECT_EQ(StatedDecimals(QStringLiteral("309.91100"), TrailingZeros::Padding, 10.0), 2) << "in angstroms";
    EXPECT_EQ(StatedDecimals(QStringLiteral("10000.3390"), TrailingZeros::Stated, 1.0), 4);
    // A negative count means the last digit stands left of the point: 4.5 micrometres are 45000
    // angstroms, and the 5 stands for thousands, so 1 - 4 = -3.
    EXPECT_EQ(StatedDecimals(QStringLiteral("4.5"), TrailingZeros::Stated, 1e4), -3) << "micrometres";
    // An empty result keeps text that is no number apart from a number with 0 decimals.
    EXPECT_FALSE(StatedDecimals(QStringLiteral("3.x"), TrailingZeros::Stated).has_value());
}

// EXPECT_EQ asks for the very same double. EXPECT_DOUBLE_EQ accepts a distance of four units in
// the last place and would let the plain binary products pass, which are one step away.
TEST(StatedDigits, NanometresAndMicrometresBecomeAngstromsOnTheirDigits)
{
    // The products in binary are 3099.1100000000001, 4462.7300000000005 and 3107.3700000000003.
    EXPECT_EQ(ScaledNumber(QStringLiteral("309.911"), 10.0), 3099.11);
    EXPECT_EQ(ScaledNumber(QStringLiteral("446.273"), 10.0), 4462.73);
    EXPECT_EQ(ScaledNumber(QStringLiteral("310.737"), 10.0), 3107.37);
    EXPECT_EQ(ScaledNumber(QStringLiteral("2.0586"), 1e4), 20586.0);
    EXPECT_EQ(ScaledNumber(QStringLiteral("3099.1206"), 1.0), 3099.1206);
}

TEST(NistAsdImporter, TheWavelengthKeepsTheDigitsItIsStatedWith)
{
    const QString text = QLatin1String(kAsdHeader) + AsdRow("Ni I", "309.91100", "210", "0.165167", "4.164646", "1") +
                         AsdRow("Sc II", "310.73700", "-", "0.315310", "4.304284", "");
    CollectedLines c;
    CNistAsdImporter().ImportText(text, QStringLiteral("NI_I.txt"), c.Sink(), c.report);
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_EQ(c.lines[0].wave, 3099.11);
    // Half of the last digit of 309.911 is 0.0005 nm, and the half unit is scaled to angstroms
    // like the wavelength: 0.005.
    EXPECT_DOUBLE_EQ(c.lines[0].waveHalfUnit, 0.005) << "309.911 nm, the zeros are the export's padding";
    EXPECT_EQ(c.lines[1].wave, 3107.37);
    const QString csv = QStringLiteral("Ni,3100.02,210,C+,1,nist,L3475,A\nFe,367.3359,8.2,,3,nist,L1171,nm\n");
    CollectedLines l;
    CLineCsvImporter().ImportText(csv, QStringLiteral("a.csv"), l.Sink(), l.report);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(l.lines[0].waveHalfUnit, 0.005);
    EXPECT_EQ(l.lines[1].wave, 3673.359);
    // 367.3359 nm has four decimals, so its half unit is 0.00005 nm, which is 0.0005 angstroms.
    EXPECT_DOUBLE_EQ(l.lines[1].waveHalfUnit, 0.0005);
}

TEST(NistAsdImporter, SkipsAndCountsMalformedRows)
{
    // One good row among four bad ones: a row before the header has no columns to be cut by, then
    // come a line of prose, a dash as wavelength and a symbol that is no element. Dashes for the
    // two energies are fine. The blank line at the end is not counted as read.
    const QString text = QStringLiteral("Fe I     208.41210        100\n") + QLatin1String(kAsdHeader) +
                         AsdRow("Fe I", "208.41210", "100", "-", "-", "") +
                         QStringLiteral("garbage that is no line\n") + AsdRow("Fe I", "-", "100", "-", "-", "") +
                         AsdRow("Qq I", "300.0", "5", "-", "-", "") + QStringLiteral("\n");
    CollectedLines c;
    CNistAsdImporter().ImportText(text, QStringLiteral("x.txt"), c.Sink(), c.report);
    EXPECT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.report.read, 5);
    EXPECT_EQ(c.report.skipped, 4);
    ASSERT_EQ(c.report.problems.size(), 4);
    // The messages start with the file name as passed in and a line number that counts from 1.
    EXPECT_EQ(c.report.problems[0], QStringLiteral("x.txt:1: a line before any column header"));
}

TEST(NistAsdImporter, ARowCutOffBeforeItsIntensityOrLevelsIsMalformed)
{
    // Source of the shortened rows. Cutting at "0.000000" keeps the intensity but loses both
    // energies; cutting at " 56" loses nothing but the reference. Both searches rely on these
    // strings not occurring earlier in the row.
    const QString full = AsdRow("Fe I", "208.41210", "100", "0.000000", "5.947101", "56");
    // The second row differs by blanks and a carriage return at its end, yet gets the same message
    // as the first: trailing white space does not count as a filled column. A dash would, since it
    // states that the value is unknown.
    const QString text = QLatin1String(kAsdHeader) + QStringLiteral("Fe I     208.41210\n") +
                         QStringLiteral("Fe I     208.41210   \r\n") +
                         full.left(full.indexOf(QLatin1String("0.000000"))) + QLatin1Char('\n') +
                         full.left(full.indexOf(QLatin1String(" 56"))) + QLatin1Char('\n') + full;
    CollectedLines c;
    CNistAsdImporter().ImportText(text, QStringLiteral("FE_I.txt"), c.Sink(), c.report);
    EXPECT_EQ(c.report.read, 5);
    EXPECT_EQ(c.report.skipped, 3);
    EXPECT_EQ(c.report.problems,
              (QStringList{QStringLiteral("FE_I.txt:6: the row is cut off after its wavelength"),
                           QStringLiteral("FE_I.txt:7: the row is cut off after its wavelength"),
                           QStringLiteral("FE_I.txt:8: the row is cut off before its \"Ei (eV)\" column")}));
    ASSERT_EQ(c.lines.size(), 2u) << "a row that lacks only its references keeps its data";
    EXPECT_TRUE(c.lines[0].upperEnergy.has_value());
    EXPECT_EQ(c.lines[0].reference, QStringLiteral("NIST ASD"));
    EXPECT_EQ(c.lines[1].reference, QStringLiteral("NIST ASD ref. 56"));
}

TEST(NistAsdImporter, EachHeaderBlockStatesMediumAndUnit)
{
    // This table has no energy columns, and its rows are still complete: a row is measured against
    // the columns its own header names.
    const QString vacuumHeader = QStringLiteral("  H    |Wavelength|    Rel.  |\n"
                                                "  I    |   Vac    |    Int.  |\n"
                                                "       |   (A)    |          |\n"
                                                "-------------------------------\n");
    const QString airHeader = QStringLiteral("  H    |Wavelength|    Rel.  |\n"
                                             "  I    |   Air    |    Int.  |\n"
                                             "       |   (nm)   |          |\n");
    // The second header replaces both medium and unit for the rows after it: 1215.668 stays as it
    // is, while 656.2800 nm becomes 6562.8 angstroms. The air header has no closing rule, so the
    // first data row alone must end the block.
    const QString text = vacuumHeader + QStringLiteral("H I     1215.668        1000\n") + airHeader +
                         QStringLiteral("H I     656.2800         500\n");
    CollectedLines c;
    CNistAsdImporter().ImportText(text, QStringLiteral("H.txt"), c.Sink(), c.report);
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_EQ(c.lines[0].medium, Medium::Vacuum);
    EXPECT_DOUBLE_EQ(c.lines[0].wave, 1215.668);
    EXPECT_EQ(c.lines[1].medium, Medium::Air);
    EXPECT_DOUBLE_EQ(c.lines[1].wave, 6562.8);
    EXPECT_FALSE(c.lines[1].lowerEnergy.has_value());
}

TEST(NistAsdImporter, FolderWithoutTextFilesIsAnError)
{
    QTemporaryDir dir;
    CollectedLines c;
    // A folder without input throws, unlike a malformed row, which is counted while the import
    // goes on. An empty folder and a missing one are treated alike.
    EXPECT_THROW(CNistAsdImporter().ImportFolder(dir.path(), c.Sink(), c.report), MkDbError);
    EXPECT_THROW(CNistAsdImporter().ImportFolder(dir.filePath(QStringLiteral("missing")), c.Sink(), c.report),
                 MkDbError);
}

// --- CSV line lists ---------------------------------------------------------

TEST(LineCsvImporter, ReadsRecordsAndTreatsZeroIntensityAsUnknown)
{
    // Both column title lines, with and without the # and at either end, stay out of the read
    // count. The record in nm ends in CR LF; a carriage return left on its last field would make
    // the unit unknown.
    const QString text = QStringLiteral("#element,wavelength,intensity,acc,state,source,reference,unit\n"
                                        "Fe,10000.3390,3090,,1,nist,L11631,A\n"
                                        "Fe,10009.601,0,,1,nist,L11631,A\n"
                                        "Ac,7292.405,2400,B+,2,nist,\"L21471,L7344\",A\n"
                                        "Fe,367.3359,8.2,,3,nist,L1171,nm\r\n"
                                        "element,wavelength,intensity,acc,state,source,reference,unit\n");
    CollectedLines c;
    CLineCsvImporter().ImportText(text, QStringLiteral("a.csv"), c.Sink(), c.report);
    ASSERT_EQ(c.lines.size(), 4u);
    EXPECT_EQ(c.report.read, 4);
    EXPECT_EQ(c.report.skipped, 0);
    // The records have no column for the medium, so the importer has to supply it.
    EXPECT_EQ(c.lines[0].medium, Medium::Vacuum);
    EXPECT_DOUBLE_EQ(c.lines[0].wave, 10000.339);
    EXPECT_DOUBLE_EQ(*c.lines[0].intensity, 3090);
    EXPECT_EQ(c.lines[0].reference, QStringLiteral("NIST ASD (CSV list) ref. L11631"));
    EXPECT_FALSE(c.lines[1].intensity.has_value()) << "0 stands for an unknown intensity in this export";
    EXPECT_EQ(c.lines[2].stage, 2);
    // The quotes keep the comma inside one field. Split at each comma, this record would have nine
    // fields instead of eight and be refused.
    EXPECT_EQ(c.lines[2].reference, QStringLiteral("NIST ASD (CSV list) ref. L21471,L7344"));
    EXPECT_DOUBLE_EQ(c.lines[3].wave, 3673.359);
    EXPECT_DOUBLE_EQ(*c.lines[3].intensity, 8.2);
}

TEST(LineCsvImporter, SkipsAndCountsMalformedRecords)
{
    // The first record is good, so an importer that refuses everything fails too. The open quote
    // must not swallow the records after it, or fewer than nine would be read. A stage of 0 and a
    // negative intensity are errors here, whereas an intensity of 0 is accepted as unknown.
    const QString text = QStringLiteral("Fe,3000.1,10,,1,nist,L1,A\n"
                                        "Fe,3000.2,10,,1,nist,L1\n"         // 7 fields
                                        "Fe,3000.3,10,,1,nist,\"L1,A\n"     // unclosed quote
                                        "Qq,3000.4,10,,1,nist,L1,A\n"       // no such element
                                        "Fe,abc,10,,1,nist,L1,A\n"          // no wavelength
                                        "Fe,3000.5,10,,0,nist,L1,A\n"       // stage 0
                                        "Fe,3000.6,-3,,1,nist,L1,A\n"       // negative intensity
                                        "Fe,3000.7,10,,1,nist,L1,furlong\n" // unknown unit
                                        "Fe,-1,10,,1,nist,L1,A\n");
    CollectedLines c;
    CLineCsvImporter().ImportText(text, QStringLiteral("b.csv"), c.Sink(), c.report);
    EXPECT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.report.read, 9);
    EXPECT_EQ(c.report.skipped, 8);
}

TEST(LineCsvImporter, SplitsQuotedFields)
{
    QStringList f;
    // Inside quotes a doubled quote stands for one, so "d""e" becomes d"e. The empty field between
    // two commas is kept, otherwise later fields would move to the left.
    ASSERT_TRUE(CLineCsvImporter::SplitRecord(QStringLiteral("a,\"b,c\",\"d\"\"e\",,f"), f));
    EXPECT_EQ(f, (QStringList{QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("d\"e"), QString(),
                              QStringLiteral("f")}));
    EXPECT_FALSE(CLineCsvImporter::SplitRecord(QStringLiteral("a,\"b"), f));
}

// --- kalzium-data spectra.xml -----------------------------------------------

TEST(KalziumLinesImporter, ReadsPeaksOfEachElement)
{
    // The axes are easily mistaken: yValue is the wavelength and xValue the intensity. The number
    // in the spectrum's id is the atomic number, so e11 is Na. The two skipped peaks are the one
    // with "oops" and the one under e999, which no element has.
    const QByteArray xml =
        R"(<bo:spectrumdata xmlns:bo="http://www.blueobelisk.org/schema" xmlns="http://www.xml-cml.org/schema">
  <spectrum id="e1"><peakList>
    <peak xValue="1000" yValue="1215.66824" xUnits="units:dimensionless" yUnits="units:ang" />
    <peak xValue="90" yValue="6562.7110" xUnits="units:dimensionless" yUnits="units:ang" />
  </peakList></spectrum>
  <spectrum id="e11"><peakList>
    <peak xValue="1000" yValue="588.9950" yUnits="units:nm" />
    <peak xValue="5" yValue="oops" yUnits="units:ang" />
  </peakList></spectrum>
  <spectrum id="e999"><peakList><peak xValue="5" yValue="3000" /></peakList></spectrum>
</bo:spectrumdata>)";
    CollectedLines c;
    CKalziumLinesImporter().ImportText(xml, QStringLiteral("spectra.xml"), c.Sink(), c.report);
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.report.read, 5);
    EXPECT_EQ(c.report.skipped, 2);
    EXPECT_EQ(c.lines[0].element, QStringLiteral("H"));
    EXPECT_EQ(c.lines[0].stage, 0) << "the list gives no stage";
    // The XML names no medium; 1215.66824 angstroms comes out as vacuum and 6562.7110 as air, both
    // from the same spectrum.
    EXPECT_EQ(c.lines[0].medium, Medium::Vacuum);
    EXPECT_EQ(c.lines[1].medium, Medium::Air);
    EXPECT_EQ(c.lines[2].element, QStringLiteral("Na"));
    EXPECT_DOUBLE_EQ(c.lines[2].wave, 5889.95);
    EXPECT_DOUBLE_EQ(*c.lines[2].intensity, 1000);
}

TEST(KalziumLinesImporter, BrokenXmlIsAnError)
{
    CollectedLines c;
    // XML that ends inside a tag stops the import with an exception, while a single peak with a
    // bad value is merely skipped.
    EXPECT_THROW(
        CKalziumLinesImporter().ImportText("<spectrum id=\"e1\"><peak", QStringLiteral("s.xml"), c.Sink(), c.report),
        MkDbError);
}

// --- iraf-noao lamp lists ---------------------------------------------------

TEST(IrafLampImporter, TakesLabelledLinesAndLeavesOutTheRest)
{
    // A label may carry a multiplet number in brackets, as in AII(70), which is dropped. Left out
    // are the three rows that mention a blend, even the one that starts with a good NeI label, the
    // one marked B and the bare wavelength. Only the row whose wavelength is no number is
    // malformed.
    const QString text = QStringLiteral("# units Angstroms\n"
                                        "\n"
                                        "3020.6391  FeI\n"
                                        "3243.6887  ArII\n"
                                        "3464.14     AII(70)\n"
                                        "4044.418    AI(4)\n"
                                        "3520.5      NeI 3520.472 blend with A 3520.0\n"
                                        "4072.2      blend A 4072.01 and 4072.40\n"
                                        "8782.1872   Low disp. blend of 8780.622 and 8783.755\n"
                                        "11947.1 B\n"
                                        " 3187.745\n"
                                        "not-a-number HeI\n");
    CollectedLines c;
    CIrafLampImporter().ImportText(text, QStringLiteral("/x/henear.dat"), QStringLiteral("HeNeAr"), c.Sink(), c.report);
    ASSERT_EQ(c.lines.size(), 4u);
    EXPECT_EQ(c.report.read, 10);
    EXPECT_EQ(c.report.leftOut, 5);
    EXPECT_EQ(c.report.skipped, 1);
    EXPECT_EQ(c.lines[0].element, QStringLiteral("Fe"));
    EXPECT_EQ(c.lines[0].stage, 1);
    EXPECT_EQ(c.lines[1].element, QStringLiteral("Ar"));
    EXPECT_EQ(c.lines[1].stage, 2);
    EXPECT_EQ(c.lines[2].element, QStringLiteral("Ar")) << "A is the old symbol of argon";
    EXPECT_EQ(c.lines[2].stage, 2);
    EXPECT_EQ(c.lines[3].stage, 1);
    for (const LineRecord& l : c.lines) {
        EXPECT_EQ(l.source, QStringLiteral("HeNeAr"));
        EXPECT_EQ(l.medium, Medium::Air);
        // The reference takes the bare file name, not the path that was passed in.
        EXPECT_EQ(l.reference, QStringLiteral("iraf-noao henear.dat"));
        EXPECT_FALSE(l.intensity.has_value());
    }
}

TEST(IrafLampImporter, AOneGasLampsListGivesThatGassLines)
{
    // Here the second column is an intensity instead of a label. A bare wavelength is therefore a
    // usable line without intensity, though the labelled lists leave it out, and the label FeI
    // makes its row malformed.
    const QString text = QStringLiteral("# units Angstroms\n"
                                        "11491.2 120   \n"
                                        "11947.1 B   \n"
                                        "12000.4\n"
                                        "abc 5\n"
                                        "12080.5 FeI\n");
    CollectedLines c;
    CIrafLampImporter().ImportElementText(text, QStringLiteral("/x/argon.dat"), QStringLiteral("Ar"),
                                          QStringLiteral("Ar"), Medium::Vacuum, c.Sink(), c.report);
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_EQ(c.report.read, 5);
    EXPECT_EQ(c.report.leftOut, 1) << "the blend";
    EXPECT_EQ(c.report.skipped, 2);
    EXPECT_DOUBLE_EQ(c.lines[0].wave, 11491.2);
    EXPECT_DOUBLE_EQ(*c.lines[0].intensity, 120);
    EXPECT_FALSE(c.lines[1].intensity.has_value());
    for (const LineRecord& l : c.lines) {
        EXPECT_EQ(l.element, QStringLiteral("Ar"));
        EXPECT_EQ(l.stage, 0) << "the list gives no stage";
        EXPECT_EQ(l.medium, Medium::Vacuum);
        EXPECT_EQ(l.source, QStringLiteral("Ar"));
        EXPECT_EQ(l.reference, QStringLiteral("iraf-noao argon.dat"));
    }
}

TEST(IrafLampImporter, TheOneGasListsAreTheArgonKryptonAndXenonLamps)
{
    QStringList gases;
    for (const CIrafLampImporter::Lamp& lamp : CIrafLampImporter::Lamps()) {
        // A null element marks a lamp without a single gas of its own; those lists have to be in
        // air, the one-gas lists in vacuum.
        if (!lamp.element) {
            EXPECT_EQ(lamp.medium, Medium::Air) << lamp.file;
            continue;
        }
        gases << QLatin1String(lamp.file) + QLatin1Char(' ') + QLatin1String(lamp.element);
        EXPECT_EQ(lamp.medium, Medium::Vacuum) << lamp.file;
        // Compares the characters; == on two const char pointers would compare addresses.
        EXPECT_STREQ(lamp.source, lamp.element) << lamp.file;
    }
    // The order counts as well, so moving these entries within Lamps() breaks the test.
    EXPECT_EQ(gases, (QStringList{QStringLiteral("argon.dat Ar"), QStringLiteral("krypton.dat Kr"),
                                  QStringLiteral("xenon.dat Xe")}));
}

// --- neat complete_line_list ------------------------------------------------

TEST(NeatLineListImporter, ReadsSpeciesAndUnits)
{
    // Brackets are stripped from the species, also the single one of "Fe II]". Left out are the
    // two species with a trailing b and the continuum; skipped are the unknown element Zz and the
    // wavelength "abc". The rows state no unit, yet 51.81 has to come back multiplied by 10000.
    const QString text =
        QStringLiteral(" 51.8100 & [O III]   &            & 2p2 3P     & 2p2 3P     &          3 &        5\n"
                       " 1908.73 & [C III]   &            & 2s2 1S     & 2s2p 3P    &          1 &        3\n"
                       " 1909.00 & [C III]b\n"
                       " 3630.00 & BalmerCont&\n"
                       " 4861.33 & H I       & H4         & 2p+ 2P*    & 4d+ 2D     &          8 &       32\n"
                       " 4267.15 & C IIb     & V6\n"
                       " 2325.00 & Fe II]    &            & a          & b          &          0 &        0\n"
                       " 7771.94 & N I ?     &\n"
                       " 9999.99 & Zz IV     &\n"
                       " abc     & O II\n");
    CollectedLines c;
    CNeatLineListImporter().ImportText(text, QStringLiteral("complete_line_list"), c.Sink(), c.report);
    ASSERT_EQ(c.lines.size(), 5u);
    EXPECT_EQ(c.report.read, 10);
    EXPECT_EQ(c.report.leftOut, 3);
    EXPECT_EQ(c.report.skipped, 2);

    EXPECT_EQ(c.lines[0].element, QStringLiteral("O"));
    EXPECT_EQ(c.lines[0].stage, 3);
    EXPECT_DOUBLE_EQ(c.lines[0].wave, 518100.0) << "infrared lines are in micrometres";
    EXPECT_EQ(c.lines[0].medium, Medium::Vacuum);
    EXPECT_EQ(c.lines[1].medium, Medium::Vacuum);
    EXPECT_EQ(c.lines[2].element, QStringLiteral("H"));
    EXPECT_EQ(c.lines[2].medium, Medium::Air);
    EXPECT_FALSE(c.lines[2].stageUncertain);
    EXPECT_EQ(c.lines[3].element, QStringLiteral("Fe"));
    EXPECT_EQ(c.lines[3].stage, 2);
    EXPECT_EQ(c.lines[4].element, QStringLiteral("N"));
    // A question mark does not cost the row its place: the line is delivered with its stage,
    // flagged as uncertain.
    EXPECT_TRUE(c.lines[4].stageUncertain);
}
