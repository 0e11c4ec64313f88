// Reading peak lists: formats, headers and comments, every kind of bad row
// with its line number, units and media, and files that are refused.
#include "identify/PeakList.h"
#include "QStringPrinter.h"
#include "data/AirVacuum.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Feeds peak lists to CPeakList as strings or files and compares the peaks, bad rows and messages
// it keeps. Tests of the text itself call Parse; those of the PeakListFile fixture mostly write
// bytes to a temporary folder and go through ReadFile, which can also refuse a list. Two
// parameterised suites run one body over a table of cases, one for lists read without a bad row
// and one for single faulty rows. Where unit and medium do not matter, the default format is used.
PeakListFormat Angstrom()
{
    return PeakListFormat{};
}

// Wavelengths as typed, before a conversion of unit or medium.
std::vector<double> Given(const CPeakList& list)
{
    std::vector<double> out;
    for (const Peak& p : list.Peaks())
        out.push_back(p.given);
    return out;
}

std::vector<int> LineNumbers(const CPeakList& list)
{
    std::vector<int> out;
    for (const Peak& p : list.Peaks())
        out.push_back(p.lineNo);
    return out;
}

// waves and intensities run in parallel. An empty intensity means that the row gave none, which
// differs from a stated 0. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct FormatCase {
    const char* name;
    const char* text;
    std::vector<double> waves;
    std::vector<std::optional<double>> intensities;
};

class PeakListFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PeakListFormats, ReadsEveryPeakWithItsIntensity)
{
    const FormatCase& c = GetParam();
    CPeakList list;
    list.Parse(QString::fromUtf8(c.text), Angstrom());
    // The message is built just when the expectation fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(list.BadRows().empty()) << CPeakList::BadRowMessage(list.BadRows().front()).toStdString();
    EXPECT_EQ(Given(list), c.waves);
    ASSERT_EQ(list.Peaks().size(), c.intensities.size());
    for (size_t i = 0; i < c.intensities.size(); ++i)
        EXPECT_EQ(list.Peaks()[i].intensity, c.intensities[i]) << i;
}

// Text before the first peak is a header, and a trailing separator adds no value: 3273.96 followed
// by a tab has no intensity. The number .5e4 is read as 5000.
INSTANTIATE_TEST_SUITE_P(
    Peaks, PeakListFormats,
    ::testing::Values(
        FormatCase{"Csv", "wavelength,intensity\n3247.54,1200\n3273.96,800\n", {3247.54, 3273.96}, {1200.0, 800.0}},
        FormatCase{"Tsv", "3247.54\t1200\n3273.96\t\n", {3247.54, 3273.96}, {1200.0, std::nullopt}},
        FormatCase{"Blanks", "  3247.54    1200 \n3273.96\t  800\n", {3247.54, 3273.96}, {1200.0, 800.0}},
        FormatCase{"Semicolons", "3247.54;1200\n3273.96;800\n", {3247.54, 3273.96}, {1200.0, 800.0}},
        FormatCase{"WavelengthOnly", "3247.54\n3273.96\n", {3247.54, 3273.96}, {std::nullopt, std::nullopt}},
        FormatCase{"QuotedAndTrailingSeparators", "\"Wave\",\"I\"\n\"3247.54\",\"1200\",,\n", {3247.54}, {1200.0}},
        FormatCase{"CommentsBlankLinesAndCrLf",
                   "# a measured spectrum\r\n\r\n3247.54,12\r\n  # note\r\n3273.96,8\r\n",
                   {3247.54, 3273.96},
                   {12.0, 8.0}},
        FormatCase{"ByteOrderMarkAndHeaders",
                   "\xef\xbb\xbfSpectrum of a steel\nWavelength (A)\tCounts\n3247.54\t5\n",
                   {3247.54},
                   {5.0}},
        FormatCase{
            "Exponents", "3.24754e3,1.2E3\n+3273.96,0\n.5e4\n", {3247.54, 3273.96, 5000}, {1200.0, 0.0, std::nullopt}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* row;
    const char* reason; // as the message gives it
};

class PeakListBadRows : public ::testing::TestWithParam<BadCase> {};

// The bad row stands between two good ones; it is left out with its line
// number (comments count as lines) and why, and nothing is guessed from it.
TEST_P(PeakListBadRows, AreReportedWithTheirLineAndLeftOut)
{
    const BadCase& c = GetParam();
    CPeakList list;
    list.Parse(QStringLiteral("3000.5,10\n# comment\n%1\n3100.5,20\n").arg(QString::fromUtf8(c.row)), Angstrom());
    EXPECT_EQ(Given(list), (std::vector<double>{3000.5, 3100.5}));
    EXPECT_EQ(LineNumbers(list), (std::vector<int>{1, 4}));
    ASSERT_EQ(list.BadRows().size(), 1u);
    const BadRow& bad = list.BadRows().front();
    EXPECT_EQ(bad.lineNo, 3);
    EXPECT_EQ(bad.reason, QString::fromUtf8(c.reason));
    EXPECT_EQ(CPeakList::BadRowMessage(bad),
              QStringLiteral("Line 3: %1; the row is left out.").arg(QString::fromUtf8(c.reason)));
}

// nan and inf are refused although common number parsers accept them. A wavelength must be above
// 0, whereas an intensity may be 0 but not less. A row with three values is dropped, not cut to
// its first two.
INSTANTIATE_TEST_SUITE_P(
    Rows, PeakListBadRows,
    ::testing::Values(BadCase{"Text", "Fe line", "\"Fe line\" is not a number"},
                      BadCase{"DecimalComma", "3247;5", "\"3247;5\" is not a number"},
                      BadCase{"TwoPoints", "3247.5.4,3", "\"3247.5.4\" is not a number"},
                      BadCase{"NotANumberWord", "nan,3", "\"nan\" is not a number"},
                      BadCase{"Infinity", "inf,3", "\"inf\" is not a number"},
                      BadCase{"CutExponent", "3e,3", "\"3e\" is not a number"},
                      BadCase{"UnitAttached", "3247.5A,3", "\"3247.5A\" is not a number"},
                      BadCase{"NoWavelength", ",25", "the row has no wavelength before its separator"},
                      BadCase{"BadIntensity", "3247.5,strong", "the intensity \"strong\" is not a number"},
                      BadCase{"TooManyValues", "3247.5,12,Fe",
                              "3 values, where a wavelength and an intensity are read"},
                      BadCase{"Zero", "0,12", "the wavelength 0 is not above 0"},
                      BadCase{"Negative", "-3247.5,12", "the wavelength -3247.5 is not above 0"},
                      BadCase{"NegativeIntensity", "3247.5,-1", "the intensity -1 is below 0"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(PeakList, TheSeparatorComesFromTheFirstDataRow)
{
    CPeakList list;
    // A list of blank-separated columns: a later row with a comma is one
    // field, not two numbers.
    list.Parse(QStringLiteral("3000.5 10\n3100.5,20\n"), Angstrom());
    EXPECT_EQ(Given(list), std::vector<double>{3000.5});
    ASSERT_EQ(list.BadRows().size(), 1u);
    EXPECT_EQ(list.BadRows()[0].reason, QStringLiteral("\"3100.5,20\" is not a number"));
}

TEST(PeakList, TextAfterTheFirstPeakIsABadRowNotAHeader)
{
    CPeakList list;
    list.Parse(QStringLiteral("wavelength\n3000.5\nwavelength\n3100.5\n"), Angstrom());
    EXPECT_EQ(list.HeaderLines(), 1);
    EXPECT_EQ(Given(list), (std::vector<double>{3000.5, 3100.5}));
    ASSERT_EQ(list.BadRows().size(), 1u);
    EXPECT_EQ(list.BadRows()[0].lineNo, 3);
}

TEST(PeakList, ALongBadRowIsShownCut)
{
    CPeakList list;
    // The 100 x come before the first peak and count as a header, so the digits ending in x are
    // the sole bad row. Of its 101 characters 57 are shown, then three dots, 60 in all.
    list.Parse(QString(100, QLatin1Char('x')) + QStringLiteral("\n3000\n") + QString(100, QLatin1Char('9')) +
                   QStringLiteral("x\n"),
               Angstrom());
    ASSERT_EQ(list.BadRows().size(), 1u);
    EXPECT_EQ(list.BadRows()[0].text.size(), 60);
    EXPECT_TRUE(list.BadRows()[0].text.endsWith(QLatin1String("...")));
}

TEST(PeakList, NanometresAreTenAngstroms)
{
    CPeakList list;
    list.Parse(QStringLiteral("324.754,1\n"), PeakListFormat{WaveUnit::Nanometre, AirVacuum::Medium::Air});
    ASSERT_EQ(list.Peaks().size(), 1u);
    EXPECT_DOUBLE_EQ(list.Peaks()[0].given, 324.754);
    EXPECT_DOUBLE_EQ(list.Peaks()[0].angstrom, 3247.54);
}

// The database keeps air above 2000 Å and vacuum below; a list in the other
// medium is converted with the importers' formula, one in the database's
// medium is taken as it is.
TEST(PeakList, MediaFollowTheDatabasesConvention)
{
    // stored comes from the same AirVacuum functions, so the cases check when and in what order a
    // conversion is applied, not the formula: 324.84758 nm first becomes 3248.4758 Å and then an
    // air wavelength.
    struct Case {
        double given;
        AirVacuum::Medium medium;
        WaveUnit unit;
        double stored;
    };
    const Case cases[] = {
        {3248.4758, AirVacuum::Medium::Vacuum, WaveUnit::Angstrom, AirVacuum::VacuumToAir(3248.4758)},
        {324.84758, AirVacuum::Medium::Vacuum, WaveUnit::Nanometre, AirVacuum::VacuumToAir(3248.4758)},
        {3247.54, AirVacuum::Medium::Air, WaveUnit::Angstrom, 3247.54},
        {1900.0, AirVacuum::Medium::Vacuum, WaveUnit::Angstrom, 1900.0},
        {1999.0, AirVacuum::Medium::Air, WaveUnit::Angstrom, AirVacuum::AirToVacuum(1999.0)},
    };
    for (const Case& c : cases) {
        CPeakList list;
        // Twelve digits keep the value whole; the default of six would turn 3248.4758 into
        // 3248.48.
        list.Parse(QString::number(c.given, 'g', 12), PeakListFormat{c.unit, c.medium});
        ASSERT_EQ(list.Peaks().size(), 1u) << c.given;
        EXPECT_DOUBLE_EQ(list.Peaks()[0].angstrom, c.stored) << c.given;
        EXPECT_DOUBLE_EQ(list.Peaks()[0].given, c.given);
    }
    // A vacuum value converted to air and back is the value again.
    CPeakList list;
    // Above 2000 Å a vacuum value is converted to air, where wavelengths are shorter, so the
    // result lies below 5000.
    list.Parse(QStringLiteral("5000"), PeakListFormat{WaveUnit::Angstrom, AirVacuum::Medium::Vacuum});
    EXPECT_NEAR(AirVacuum::AirToVacuum(list.Peaks()[0].angstrom), 5000.0, 1e-9);
    EXPECT_LT(list.Peaks()[0].angstrom, 5000.0);
}

TEST(PeakList, AnAirWavelengthAtAPoleOfTheFormulaIsABadRow)
{
    // 1594.6 Å lies on a pole of the dispersion formula; air wavelengths
    // there have no vacuum wavelength.
    CPeakList list;
    // An air value below 2000 Å has to become vacuum, so the conversion cannot be skipped. Its
    // failure costs that one row, and the peak at 3000 stays.
    list.Parse(QStringLiteral("3000\n1594.6\n"), PeakListFormat{WaveUnit::Angstrom, AirVacuum::Medium::Air});
    EXPECT_EQ(Given(list), std::vector<double>{3000});
    ASSERT_EQ(list.BadRows().size(), 1u);
    EXPECT_EQ(list.BadRows()[0].reason, QStringLiteral("the air wavelength 1594.6 cannot be converted to vacuum"));
}

class PeakListFile : public ::testing::Test {
protected:
    // f closes, and so writes out its buffer, when it goes out of scope; the file is complete by
    // the time the caller has the path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Removes the folder and its files with the fixture, which gtest makes anew for each test.
    QTemporaryDir m_dir;
};

TEST_F(PeakListFile, ReadsAFile)
{
    CPeakList list;
    QString error;
    // A bad row beside a good one does not make the reading fail: x is kept in BadRows and error
    // stays empty.
    ASSERT_TRUE(
        list.ReadFile(Write(QStringLiteral("peaks.csv"), "wavelength,intensity\n3247.54,1\nx\n"), Angstrom(), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(Given(list), std::vector<double>{3247.54});
    EXPECT_EQ(list.BadRows().size(), 1u);
    EXPECT_TRUE(list.SourceName().endsWith(QLatin1String("peaks.csv")));
}

TEST_F(PeakListFile, ListsWithoutPeaksAreRefusedNamingTheFile)
{
    struct Case {
        const char* name;
        // The binary case gives its length, because a plain string would end at the zero byte: six
        // characters, the zero and two more bytes make 9.
        QByteArray bytes;
        const char* message; // %1: the file
    };
    const Case cases[] = {
        {"empty.csv", "", "The peak list %1 holds no peaks."},
        {"header.csv", "wavelength,intensity\n# nothing measured\n", "The peak list %1 holds no peaks."},
        {"allbad.csv", "3247,5;x\n0\n", "The peak list %1 holds no peaks."},
        {"binary.dat", QByteArray("3247.5\0\x01\x02", 9), "The peak list %1 is not a text file."},
    };
    for (const Case& c : cases) {
        const QString path = Write(QLatin1String(c.name), c.bytes);
        CPeakList list;
        QString error;
        EXPECT_FALSE(list.ReadFile(path, Angstrom(), &error)) << c.name;
        EXPECT_EQ(error, QString::fromUtf8(c.message).arg(QDir::toNativeSeparators(path))) << c.name;
    }
    // The rows of a list of bad rows are still there to be shown.
    CPeakList list;
    // Reads a file that the loop above wrote, so it has to come after it. Both rows count as bad
    // although no peak precedes them: unlike the word wavelength, 3247,5;x is not taken for a
    // header. A null error pointer is accepted.
    list.ReadFile(m_dir.filePath(QStringLiteral("allbad.csv")), Angstrom(), nullptr);
    EXPECT_EQ(list.BadRows().size(), 2u);
}

TEST_F(PeakListFile, AMissingFileIsNamedWithTheReason)
{
    CPeakList list;
    QString error;
    const QString path = m_dir.filePath(QStringLiteral("none.csv"));
    EXPECT_FALSE(list.ReadFile(path, Angstrom(), &error));
    // The reason after the colon can differ between systems, so just the beginning is compared.
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("The peak list %1 cannot be read: ").arg(QDir::toNativeSeparators(path))))
        << error.toStdString();
}

TEST(PeakList, ClipboardTextWithoutPeaksNamesTheClipboard)
{
    CPeakList list;
    // Parse is given no file, so the message names the clipboard in place of a path.
    list.Parse(QStringLiteral("nothing here"), Angstrom());
    EXPECT_EQ(list.EmptyMessage(), QStringLiteral("The peak list on the clipboard holds no peaks."));
}
} // namespace
