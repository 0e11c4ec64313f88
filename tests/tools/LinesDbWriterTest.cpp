/*
 * Fills CLinesDbWriter with hand-made records, commits, and reads the resulting SQLite file back;
 * the last tests run the MkDb functions on files in a temporary folder. AddLine returns true when
 * the record added something and false when it was merged into a line already held. BeginSource
 * separates one source from the next, and it decides how lines are compared: by equal wavelength
 * within a source, within a tolerance across sources. Intensities go to WaveLengths as whole
 * numbers, in Arc or Spark, while ElementLines takes level energies, lamp lines and the intensity
 * as given.
 */
#include "LinesDbWriter.h"
#include "Dao.h"
#include "Fixture.h"
#include "ImportTestSupport.h"
#include "MkDb.h"
#include "Workgroup.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using AirVacuum::Medium;

namespace {
// Builds a record whose medium follows from the wavelength: below 2000 angstroms vacuum, from 2000
// on air. The source and the half unit keep their defaults, so a test that needs a lamp or stated
// digits sets them afterwards.
LineRecord Line(const char* element, int stage, double wave, std::optional<double> intensity = std::nullopt)
{
    LineRecord l;
    l.element = QLatin1String(element);
    l.stage = stage;
    l.wave = wave;
    l.medium = wave < 2000 ? Medium::Vacuum : Medium::Air;
    l.intensity = intensity;
    l.reference = QStringLiteral("test ref");
    return l;
}

class LinesDbWriterTest : public ::testing::Test {
protected:
    QString Target() const { return m_dir.filePath(QStringLiteral("Tarvo.dat")); }
    // Commits the writer and opens the result for reading.
    std::unique_ptr<fixture::SqliteDb> Commit(CLinesDbWriter& w)
    {
        // Has to run before the file is opened: until then the lines are in a scratch file, and a
        // read-only open does not create the target.
        w.Commit(QStringLiteral("secret"));
        return std::make_unique<fixture::SqliteDb>(Target(), fixture::SqliteDb::Mode::ReadOnly);
    }
    // A member of the fixture, so it outlives the writer and the database, which are locals of the
    // test body; the folder is removed after both are gone. Each test gets its own.
    QTemporaryDir m_dir;
};
} // namespace

struct StageCase {
    int stage;
    // True when the intensity belongs in Spark, with Arc left NULL.
    bool spark;
};

void PrintTo(const StageCase& c, std::ostream* os)
{
    *os << "stage " << c.stage;
}

class IntensityColumn : public ::testing::TestWithParam<StageCase> {};

// Arc spectra are dominated by atom lines, spark spectra by ion lines.
TEST_P(IntensityColumn, FollowsTheStage)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Tarvo.dat"));
    {
        CLinesDbWriter w(target);
        ASSERT_TRUE(w.AddLine(Line("Fe", GetParam().stage, 3000.0, 250)));
        w.Commit(QString());
    }
    fixture::SqliteDb db(target, fixture::SqliteDb::Mode::ReadOnly);
    const auto rows = db.Rows(QStringLiteral("SELECT Arc, Spark, Ionisation FROM WaveLengths"));
    ASSERT_EQ(rows.size(), 1u);
    // Exactly one of the two columns is filled: stage 2 gives NULL in Arc and 250 in Spark, stage
    // 1 the reverse.
    EXPECT_EQ(rows[0][0].isNull(), GetParam().spark);
    EXPECT_EQ(rows[0][1].isNull(), !GetParam().spark);
    EXPECT_EQ((GetParam().spark ? rows[0][1] : rows[0][0]).toInt(), 250);
    // Stage 0 means that no stage is known and is stored as NULL, not as 0.
    EXPECT_EQ(rows[0][2].isNull(), GetParam().stage == 0);
}

// The switch lies between 1 and 2. An unknown stage goes with the atom lines into Arc.
INSTANTIATE_TEST_SUITE_P(Stages, IntensityColumn,
                         ::testing::Values(StageCase{0, false}, StageCase{1, false}, StageCase{2, true},
                                           StageCase{5, true}));

struct IntensityCase {
    std::optional<double> given;
    // An invalid QVariant stands for NULL.
    QVariant stored;
    const char* note; // what Snoska ends with
};

void PrintTo(const IntensityCase& c, std::ostream* os)
{
    // An optional has no stream output of its own, so the empty case needs its own text.
    if (c.given)
        *os << "intensity " << *c.given;
    else
        *os << "no intensity";
}

class StoredIntensity : public ::testing::TestWithParam<IntensityCase> {};

TEST_P(StoredIntensity, FitsTheIntegerColumnOrStaysInTheReference)
{
    const IntensityCase c = GetParam();
    EXPECT_EQ(CLinesDbWriter::StoredIntensity(c.given), c.stored);
    LineRecord l = Line("Fe", 1, 3000.0, c.given);
    // SnoskaText also wants the wavelength as it will be stored. 3000 in air needs no conversion,
    // so the text after the reference is plain "air", plus the intensity where the column can't
    // hold it exactly.
    const QString snoska = CLinesDbWriter::SnoskaText(l, AirVacuum::ToStorage(l.wave, l.medium));
    EXPECT_TRUE(snoska.endsWith(QLatin1String(c.note))) << qPrintable(snoska);
    EXPECT_TRUE(snoska.startsWith(QLatin1String("test ref; air"))) << qPrintable(snoska);
}

// Where rounding changes the value, the given number goes into Snoska: 8.2 is stored as 8 with ";
// intensity 8.2". 0.3 rounds to 0 and becomes NULL, while 0.6 becomes 1. The upper limit is that
// of a signed 32-bit integer: 2147483647 fits, one more gives NULL, and the text shows the digits
// in full instead of an exponent.
INSTANTIATE_TEST_SUITE_P(Values, StoredIntensity,
                         ::testing::Values(IntensityCase{std::nullopt, QVariant(), "air"},
                                           IntensityCase{5000.0, QVariant(5000), "air"},
                                           IntensityCase{32767.0, QVariant(32767), "air"},
                                           IntensityCase{8.2, QVariant(8), "; intensity 8.2"},
                                           IntensityCase{0.6, QVariant(1), "; intensity 0.6"},
                                           IntensityCase{0.3, QVariant(), "; intensity 0.3"},
                                           IntensityCase{0.0, QVariant(), "; intensity 0"},
                                           IntensityCase{40000.0, QVariant(40000), "air"},
                                           IntensityCase{2000000.0, QVariant(2000000), "air"},
                                           IntensityCase{2147483647.0, QVariant(2147483647), "air"},
                                           IntensityCase{2147483648.0, QVariant(), "; intensity 2147483648"},
                                           IntensityCase{48000000000.0, QVariant(), "; intensity 48000000000"}));

TEST_F(LinesDbWriterTest, LevelEnergiesAndLampsGoIntoElementLines)
{
    CLinesDbWriter w(Target());
    LineRecord levels = Line("Fe", 1, 3719.935, 8.5);
    levels.lowerEnergy = 0.0;
    levels.upperEnergy = 3.332;
    // Has an upper energy without a lower one. Such a half pair gets no row in ElementLines, but
    // the line still goes into WaveLengths.
    LineRecord halfLevels = Line("Fe", 1, 3734.864, 10);
    halfLevels.upperEnergy = 4.1;
    LineRecord lamp = Line("Ar", 2, 3243.6887);
    lamp.source = QStringLiteral("FeAr");
    w.AddSource(QStringLiteral("FeAr"), QStringLiteral("Iron-argon lamp"));
    // A second call with the same key adds no row, as the count of Source shows at the end.
    w.AddSource(QStringLiteral("FeAr"), QStringLiteral("again"));
    EXPECT_TRUE(w.AddLine(levels));
    EXPECT_TRUE(w.AddLine(halfLevels));
    EXPECT_TRUE(w.AddLine(lamp));
    // The iron lines make the two rows here; the lamp line and the iron line with both energies
    // make the two rows of ElementLines.
    EXPECT_EQ(w.WaveLinesWritten(), 2);
    EXPECT_EQ(w.ElementLinesWritten(), 2);
    auto db = Commit(w);

    const auto el = db->Rows(QStringLiteral("SELECT Element, Wave, Excitation, E1, Bright, Ionisation, Source, Snoska "
                                            "FROM ElementLines ORDER BY Wave"));
    ASSERT_EQ(el.size(), 2u);
    // Sorted by wavelength, so the argon line at 3243.6887 comes before the iron line at 3719.935.
    EXPECT_EQ(el[0][0].toString(), QStringLiteral("Ar"));
    EXPECT_TRUE(el[0][2].isNull());
    EXPECT_TRUE(el[0][4].isNull());
    EXPECT_EQ(el[0][5].toInt(), 2);
    EXPECT_EQ(el[0][6].toString(), QStringLiteral("FeAr"));
    EXPECT_DOUBLE_EQ(el[1][2].toDouble(), 3.332) << "upper level energy";
    EXPECT_DOUBLE_EQ(el[1][3].toDouble(), 0.0) << "lower level energy";
    EXPECT_DOUBLE_EQ(el[1][4].toDouble(), 8.5) << "Bright keeps the intensity as given";
    EXPECT_TRUE(el[1][6].isNull());

    EXPECT_EQ(db->Count(QStringLiteral("WaveLengths"), QStringLiteral("Element='Ar'")), 0)
        << "lamp lines carry no intensity";
    // 8.5 is rounded up to 9 for the integer column, while Bright above keeps 8.5.
    EXPECT_EQ(db->Count(QStringLiteral("WaveLengths"), QStringLiteral("Element='Fe' AND Arc=9 AND Ion_Rely1=1")), 1);
    EXPECT_EQ(db->Count(QStringLiteral("Source")), 1);
}

TEST_F(LinesDbWriterTest, UntouchedColumnsStayNull)
{
    CLinesDbWriter w(Target());
    // A stage of 2 sets Ionisation; Ionisation2 is a different column and must not be filled from
    // it.
    w.AddLine(Line("Fe", 2, 2500.0, 10));
    auto db = Commit(w);
    const auto r =
        db->Rows(QStringLiteral("SELECT Ionisation2, Ion_Rely2, Self_Reversal_A, Self_Reversal_S, Harrison, Kant, Gas "
                                "FROM WaveLengths"));
    ASSERT_EQ(r.size(), 1u);
    for (const QVariant& v : r[0])
        EXPECT_TRUE(v.isNull());
}

TEST_F(LinesDbWriterTest, DuplicatesAreStoredOnce)
{
    CLinesDbWriter w(Target());
    EXPECT_TRUE(w.AddLine(Line("Fe", 1, 3000.0, 10)));
    EXPECT_FALSE(w.AddLine(Line("Fe", 1, 3000.0, 10)));
    // The wavelength and the spectrum decide, not the intensity: the first row wins and keeps 10.
    EXPECT_FALSE(w.AddLine(Line("Fe", 1, 3000.0, 20))) << "Fe I's line at 3000 A, with another intensity";
    EXPECT_TRUE(w.AddLine(Line("Fe", 2, 3000.0, 10)));
    // Counts the merged row that differed in its intensity. The exact repetition before it is not
    // counted.
    EXPECT_EQ(w.SameSpectrumMatches(), 1);
    auto db = Commit(w);
    EXPECT_EQ(db->Count(QStringLiteral("WaveLengths")), 2);
    EXPECT_EQ(db->Count(QStringLiteral("WaveLengths"), QStringLiteral("Ionisation=1 AND Arc=10")), 1);
}

namespace {
// Takes the record by value, so it can wrap the result of Line directly. It sets both energies,
// since a lone one gives no ElementLines row.
LineRecord WithLevels(LineRecord l, double lower, double upper, const char* reference)
{
    l.lowerEnergy = lower;
    l.upperEnergy = upper;
    l.reference = QLatin1String(reference);
    return l;
}
} // namespace

// The ASD gives H I in H_I.txt and again in H_I_comp.txt.
TEST_F(LinesDbWriterTest, OneSpectrumsLineIsOneLine)
{
    CLinesDbWriter w(Target());
    // The first intensity stands: the repeated row gives 120, but 300 is what the query below
    // finds in Arc.
    EXPECT_TRUE(w.AddLine(WithLevels(Line("H", 1, 6562.7247, 300), 10.19881, 12.08751, "NIST ASD ref. 214")));
    EXPECT_FALSE(w.AddLine(WithLevels(Line("H", 1, 6562.7247, 120), 10.19881, 12.08751, "NIST ASD ref. 214")));
    // The first row lacks the intensity and the reference the second gives.
    EXPECT_TRUE(w.AddLine(WithLevels(Line("Mg", 1, 9414.943), 5.945915, 7.262442, "NIST ASD")));
    // Merging fills gaps. The stored row had neither intensity nor reference code, so it takes 25
    // and "ref. R1", in WaveLengths as well as in Bright.
    EXPECT_FALSE(w.AddLine(WithLevels(Line("Mg", 1, 9414.943, 25), 5.945915, 7.262442, "NIST ASD ref. R1")));
    // Two transitions of one wavelength: one line, two rows of ElementLines.
    EXPECT_TRUE(w.AddLine(WithLevels(Line("Al", 1, 2079.64), 0.0, 5.959, "NIST ASD ref. P3")));
    // Returns true because the other pair of energies adds a row to ElementLines, although
    // WaveLengths keeps a single row for the wavelength.
    EXPECT_TRUE(w.AddLine(WithLevels(Line("Al", 1, 2079.64), 0.013893, 5.9738, "NIST ASD ref. P3")));
    // Not the same spectrum's line at that wavelength.
    EXPECT_TRUE(w.AddLine(Line("H", 1, 6562.7248, 10)));
    // Within one source 0.0001 angstroms make another line, and so does another stage at the same
    // wavelength. Neither adds to the two matches, which come from the repeated H and Mg rows.
    EXPECT_TRUE(w.AddLine(Line("H", 2, 6562.7247, 10)));
    EXPECT_EQ(w.SameSpectrumMatches(), 2);
    auto db = Commit(w);
    const auto h = db->Rows(
        QStringLiteral("SELECT Arc, Snoska FROM WaveLengths WHERE Element='H' AND Ionisation=1 ORDER BY Wave"));
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0][0].toInt(), 300);
    EXPECT_EQ(db->Count(QStringLiteral("ElementLines"), QStringLiteral("Element='H'")), 1);
    const auto mg = db->Rows(QStringLiteral("SELECT Arc, Snoska FROM WaveLengths WHERE Element='Mg'"));
    ASSERT_EQ(mg.size(), 1u);
    EXPECT_EQ(mg[0][0].toInt(), 25);
    EXPECT_EQ(mg[0][1].toString(), QStringLiteral("NIST ASD ref. R1; air"));
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT Bright FROM ElementLines WHERE Element='Mg'")).toDouble(), 25.0);
    EXPECT_EQ(db->Count(QStringLiteral("WaveLengths"), QStringLiteral("Element='Al'")), 1);
    EXPECT_EQ(db->Count(QStringLiteral("ElementLines"), QStringLiteral("Element='Al'")), 2);
}

TEST_F(LinesDbWriterTest, MergedRowsKeepEveryReference)
{
    CLinesDbWriter w(Target());
    // Leaves the intensity out, so that rows differ in nothing but their reference.
    const auto line = [](const char* element, int stage, double wave, const char* reference) {
        LineRecord l = Line(element, stage, wave);
        l.reference = QLatin1String(reference);
        return l;
    };
    // Equal rows: the first without a code, then with codes, then once more.
    w.AddLine(line("Sc", 2, 3107.37, "NIST ASD"));
    // The code replaces the bare name of the source, so Snoska becomes "NIST ASD ref. J1".
    EXPECT_FALSE(w.AddLine(line("Sc", 2, 3107.37, "NIST ASD ref. J1")));
    w.AddLine(line("Al", 3, 170.11, "NIST ASD (CSV list) ref. L10378"));
    // A new code is appended behind a comma. The two calls after this one add nothing: one repeats
    // a code that is there, the other has none.
    EXPECT_FALSE(w.AddLine(line("Al", 3, 170.11, "NIST ASD (CSV list) ref. L10300")));
    EXPECT_FALSE(w.AddLine(line("Al", 3, 170.11, "NIST ASD (CSV list) ref. L10378")));
    EXPECT_FALSE(w.AddLine(line("Al", 3, 170.11, "NIST ASD (CSV list)")));
    // A line of a later source keeps the earlier line's Snoska, which names its source.
    w.AddLine(line("Fe", 1, 3000.0, "NIST ASD"));
    // From here on the rows belong to another source. Their codes must not be joined to the Fe
    // line, whose Snoska names the first source.
    w.BeginSource();
    EXPECT_FALSE(w.AddLine(line("Fe", 1, 3000.0, "NIST ASD (CSV list) ref. L11631")));
    EXPECT_FALSE(w.AddLine(line("Fe", 1, 3000.0, "NIST ASD ref. 56"))) << "a repetition of the line of source 1";
    // J1 and L10300 are the two; repeated codes and those of the later source are not counted.
    EXPECT_EQ(w.ReferencesKept(), 2);
    auto db = Commit(w);
    const auto snoska = [&](const char* element) {
        return db
            ->Scalar(QStringLiteral("SELECT Snoska FROM WaveLengths WHERE Element='%1'").arg(QLatin1String(element)))
            .toString();
    };
    EXPECT_EQ(snoska("Sc"), QStringLiteral("NIST ASD ref. J1; air"));
    EXPECT_EQ(snoska("Al"), QStringLiteral("NIST ASD (CSV list) ref. L10378,L10300; vacuum"));
    EXPECT_EQ(snoska("Fe"), QStringLiteral("NIST ASD; air"));
}

struct StatedCase {
    const char* what;
    // The half unit is half of the last stated digit in angstroms; 0 means that no digits are
    // known.
    double earlier, earlierHalf;
    double later, laterHalf;
    // True when the later line has to be merged into the earlier one.
    bool same;
};

void PrintTo(const StatedCase& c, std::ostream* os)
{
    *os << c.what;
}

class StatedDigitsOfTwoSources : public ::testing::TestWithParam<StatedCase> {};

// Two lines of Ni I, the earlier of the ASD export, the later of the CSV list.
TEST_P(StatedDigitsOfTwoSources, WidenTheTolerance)
{
    const StatedCase& c = GetParam();
    QTemporaryDir dir;
    CLinesDbWriter w(dir.filePath(QStringLiteral("Tarvo.dat")));
    LineRecord earlier = Line("Ni", 1, c.earlier, 210);
    earlier.waveHalfUnit = c.earlierHalf;
    ASSERT_TRUE(w.AddLine(earlier));
    // Without this call both lines would belong to one source, where close wavelengths stay
    // separate, and none of the pairs would be merged.
    w.BeginSource();
    LineRecord later = Line("Ni", 1, c.later, 210);
    later.waveHalfUnit = c.laterHalf;
    EXPECT_EQ(w.AddLine(later), !c.same);
    EXPECT_EQ(w.EarlierSourceMatches(), c.same ? 1 : 0);
}

// The base is 0.01 angstroms, and the stated digits widen it by no more than 0.005. Ni differs by
// 0.0106 and passes thanks to the 0.005 of 3099.11. Cr differs by 0.0131, and its half units of
// 0.0005 and 0.00005 don't reach that far. Half units of 0.05 and 0.5 still leave 0.0151 outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatedDigitsOfTwoSources,
    ::testing::Values(StatedCase{"Ni 3099.11 and 3099.1206", 3099.11, 0.005, 3099.1206, 0.00005, true},
                      StatedCase{"the CSV list's two decimals count too", 3003.621, 0.0005, 3003.6345, 0.005, true},
                      StatedCase{"Cr 3013.699 and 3013.7121, both precise", 3013.699, 0.0005, 3013.7121, 0.00005,
                                 false},
                      StatedCase{"at the widened tolerance", 3000.0, 0.005, 3000.015, 0, true},
                      StatedCase{"beyond it", 3000.0, 0.005, 3000.0151, 0, false},
                      StatedCase{"a coarser statement adds no more", 3000.0, 0.05, 3000.0151, 0.5, false},
                      StatedCase{"no stated digits: 0.01", 3000.0, 0, 3000.0101, 0, false}));

struct SameLineCase {
    const char* what;
    const char* element;
    int stage;
    double wave;
    const char* source;
    // The expected return value of AddLine: true for a line of its own, false for one merged into
    // Fe I 3000.
    bool stored;
};

void PrintTo(const SameLineCase& c, std::ostream* os)
{
    *os << c.what;
}

class LineOfALaterSource : public ::testing::TestWithParam<SameLineCase> {};

// The earlier source gave Fe I 3000.000 Å.
TEST_P(LineOfALaterSource, IsStoredUnlessTheEarlierSourceGaveIt)
{
    const SameLineCase& c = GetParam();
    QTemporaryDir dir;
    CLinesDbWriter w(dir.filePath(QStringLiteral("Tarvo.dat")));
    ASSERT_TRUE(w.AddLine(Line("Fe", 1, 3000.0, 10)));
    w.BeginSource();
    // Intensity and reference differ from those of the earlier line, so the query at the end would
    // notice if the later line had overwritten either.
    LineRecord later = Line(c.element, c.stage, c.wave, 700);
    later.reference = QStringLiteral("later ref");
    later.source = QLatin1String(c.source);
    EXPECT_EQ(w.AddLine(later), c.stored);
    EXPECT_EQ(w.EarlierSourceMatches(), c.stored ? 0 : 1);
    w.Commit(QString());
    fixture::SqliteDb db(dir.filePath(QStringLiteral("Tarvo.dat")), fixture::SqliteDb::Mode::ReadOnly);
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Snoska LIKE 'test ref%' AND Arc=10")), 1)
        << "the earlier source's line stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Cases, LineOfALaterSource,
                         ::testing::Values(SameLineCase{"0.005 A away", "Fe", 1, 3000.005, "", false},
                                           SameLineCase{"exactly the tolerance above", "Fe", 1, 3000.01, "", false},
                                           SameLineCase{"exactly the tolerance below", "Fe", 1, 2999.99, "", false},
                                           SameLineCase{"beyond the tolerance", "Fe", 1, 3000.0101, "", true},
                                           SameLineCase{"another stage", "Fe", 2, 3000.0, "", true},
                                           SameLineCase{"without a stage", "Fe", 0, 3000.002, "", false},
                                           SameLineCase{"another element", "Ni", 1, 3000.0, "", true},
                                           SameLineCase{"a lamp's line", "Fe", 1, 3000.0, "FeAr", true}));

TEST_F(LinesDbWriterTest, CloseLinesOfOneSourceAreAllStored)
{
    CLinesDbWriter w(Target());
    EXPECT_TRUE(w.AddLine(Line("Fe", 1, 3000.0, 10)));
    // Well within 0.01 of the line before, but a source that lists two lines means two lines. The
    // tolerance applies between sources.
    EXPECT_TRUE(w.AddLine(Line("Fe", 1, 3000.005, 20)));
    w.BeginSource();
    // The same holds for a later source: its own new lines are not merged with each other.
    EXPECT_TRUE(w.AddLine(Line("Fe", 1, 3100.0, 10)));
    EXPECT_TRUE(w.AddLine(Line("Fe", 1, 3100.005, 20)));
    auto db = Commit(w);
    EXPECT_EQ(db->Count(QStringLiteral("WaveLengths")), 4);
}

TEST_F(LinesDbWriterTest, EachStoredLineStandsForTheNearestLineOfEachLaterSource)
{
    CLinesDbWriter w(Target());
    w.AddLine(Line("Fe", 1, 3000.0, 10));
    w.AddLine(Line("Fe", 1, 3000.008, 10));
    w.BeginSource();
    // Both stored lines are in reach, at 0.007 and 0.001; the nearer one is taken, and 3000.000
    // stays free for the line that follows.
    EXPECT_FALSE(w.AddLine(Line("Fe", 1, 3000.007, 1))) << "the same as 3000.008";
    // An exact repetition is refused without using up another stored line, and it does not count
    // as a match.
    EXPECT_FALSE(w.AddLine(Line("Fe", 1, 3000.007, 1))) << "a repeated row";
    EXPECT_FALSE(w.AddLine(Line("Fe", 1, 3000.001, 2))) << "the same as 3000.000";
    // It is 0.004 from either stored line, but each can stand for one line per source and both are
    // taken, so a third line is stored.
    EXPECT_TRUE(w.AddLine(Line("Fe", 1, 3000.004, 3))) << "both lines stand for a line of this source already";
    EXPECT_EQ(w.EarlierSourceMatches(), 2);
    // Starts the count anew and frees the stored lines for the next source, including the one that
    // the second source added.
    w.BeginSource();
    EXPECT_EQ(w.EarlierSourceMatches(), 0);
    EXPECT_FALSE(w.AddLine(Line("Fe", 1, 3000.0005, 4))) << "the nearest of the three";
    // Nearest to 3000.004, which came from the second source: sources are compared with everything
    // stored before them, not just with the first.
    EXPECT_FALSE(w.AddLine(Line("Fe", 1, 3000.0045, 5)));
    auto db = Commit(w);
    const auto rows = db->Rows(QStringLiteral("SELECT Wave FROM WaveLengths ORDER BY Wave"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), 3000.0);
    EXPECT_DOUBLE_EQ(rows[1][0].toDouble(), 3000.004);
    EXPECT_DOUBLE_EQ(rows[2][0].toDouble(), 3000.008);
}

// The ASD export lists many lines without an intensity that the CSV list
// gives: the line is stored once and keeps the later list's intensity.
TEST_F(LinesDbWriterTest, ALaterSourceGivesTheIntensityAStoredLineLacks)
{
    CLinesDbWriter w(Target());
    // Has both energies, so it also gets a row in ElementLines, the only one in this test; that is
    // why Bright can be read below without a condition.
    LineRecord levels = Line("Fe", 1, 3222.067);
    levels.lowerEnergy = 0.0;
    levels.upperEnergy = 6.246;
    w.AddLine(levels);
    w.AddLine(Line("Fe", 2, 3300.0, 50));
    w.BeginSource();
    LineRecord listed = Line("Fe", 1, 3222.0669, 46800);
    listed.reference = QStringLiteral("ref. L11631");
    // 0.0001 away from the stored line. The intensity is taken over, while the wavelength stays
    // 3222.067, and Snoska names the reference the intensity came from.
    EXPECT_FALSE(w.AddLine(listed)) << "the same line";
    EXPECT_FALSE(w.AddLine(Line("Fe", 2, 3300.001, 70))) << "the same line, which keeps its own intensity";
    auto db = Commit(w);
    const auto waves = db->Rows(QStringLiteral("SELECT Wave, Arc, Spark, Snoska FROM WaveLengths ORDER BY Wave"));
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_DOUBLE_EQ(waves[0][0].toDouble(), 3222.067);
    EXPECT_EQ(waves[0][1].toInt(), 46800);
    EXPECT_TRUE(waves[0][3].toString().endsWith(QStringLiteral("; intensity from ref. L11631")))
        << waves[0][3].toString().toStdString();
    // The later 70 is dropped, since the line already had 50. As Fe II it is found in Spark.
    EXPECT_EQ(waves[1][2].toInt(), 50);
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT Bright FROM ElementLines")).toDouble(), 46800.0);
}

TEST_F(LinesDbWriterTest, ConvertedWavelengthsKeepTenThousandthsOfAnAngstrom)
{
    CLinesDbWriter w(Target());
    LineRecord l = Line("Na", 1, 5891.583, 1000);
    // Overrides the medium that Line chose, so the writer has to convert to air: 5891.583 becomes
    // 5889.9507, rounded to four decimals, and Snoska records the conversion.
    l.medium = Medium::Vacuum;
    w.AddLine(l);
    auto db = Commit(w);
    EXPECT_DOUBLE_EQ(db->Scalar(QStringLiteral("SELECT Wave FROM WaveLengths")).toDouble(), 5889.9507);
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT Snoska FROM WaveLengths")).toString(),
              QStringLiteral("test ref; air, converted from vacuum"));
}

TEST_F(LinesDbWriterTest, CommitWritesTheWholeSchemaAndThePassword)
{
    {
        CLinesDbWriter w(Target());
        w.WriteElements();
        w.WriteCaptions();
        w.WriteVersion(QStringLiteral("1.0 (test)"));
        // 80000 does not fit into 16 bits, so that the kind of Arc checked at the end has to be
        // Long.
        w.AddLine(Line("Fe", 1, 3000.0, 80000));
        w.Commit(QLatin1String(TarvoSettings::kDefaultLinesPassword));
        // Checked while the writer still exists: Commit itself has to get rid of the scratch file,
        // not the destructor.
        EXPECT_FALSE(QFile::exists(w.ScratchPath()));
    }
    // Opens the file through the DAO classes this time, with a password, instead of through plain
    // SQLite. The failed attempt must leave the object fit for the second Open.
    CDaoDatabase db(nullptr);
    EXPECT_THROW(db.Open(Target(), false, true, QStringLiteral(";pwd=wrong")), CDaoException);
    ASSERT_NO_THROW(
        db.Open(Target(), false, true, QStringLiteral(";pwd=") + QLatin1String(TarvoSettings::kDefaultLinesPassword)));
    CDaoTableDefInfo info;
    for (const char* table :
         {"ElementLines", "Elements", "WaveLengths", "PropertyEn", "PropertyRu", "Source", "TableHeader", "About"})
        EXPECT_NO_THROW(db.GetTableDefInfo(QLatin1String(table), info)) << table;
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT z, name, symbol, period, metal, egroup FROM Elements ORDER BY z"));
    // A DAO dynaset counts the records visited so far, so the end has to be reached before the
    // count is right. MoveFirst then returns to z = 1 for the fields below.
    rs.MoveLast();
    rs.MoveFirst();
    EXPECT_EQ(rs.GetRecordCount(), 110);
    // The kinds are checked as well as the values, since readers of a CDaoVariant see the column's
    // type: Short for z, Long for Arc, Byte for Ionisation.
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("z")).kind(), CDaoVariant::Kind::Short);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("symbol")).toString(), QStringLiteral("H"));
    rs.Close();
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM TableHeader WHERE Table='Wave'"));
    // A field can't be read without a current record, so the test ends here if the caption is
    // missing.
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("English")).toString(), QStringLiteral("Wavelength"));
    rs.Close();
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT Arc, Ionisation FROM WaveLengths"));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Arc")).kind(), CDaoVariant::Kind::Long);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Arc")).toLong(), 80000);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Ionisation")).kind(), CDaoVariant::Kind::Byte);
}

TEST_F(LinesDbWriterTest, AnUncommittedBuildLeavesTheExistingDatabaseAlone)
{
    {
        QFile f(Target());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This is no database at all, so the test also shows that the writer does not need to read
        // the old file.
        f.write("the old database");
    }
    QString scratch;
    {
        CLinesDbWriter w(Target());
        // Copied, because the path is checked again after the writer is gone.
        scratch = w.ScratchPath();
        w.AddLine(Line("Fe", 1, 3000.0, 10));
        EXPECT_TRUE(QFile::exists(scratch));
    }
    // Destroying a writer that was not committed removes its scratch file.
    EXPECT_FALSE(QFile::exists(scratch));
    QFile f(Target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the old database"));
}

TEST(MkDbBuild, AnImportWithoutLinesFailsAndKeepsTheOldDatabase)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Tarvo.dat"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QDir(dir.path()).mkdir(QStringLiteral("csv"));
    {
        QFile f(dir.filePath(QStringLiteral("csv/broken.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both rows are malformed, the first by its wavelength, the second by having a single
        // field, so the build gets no line from its one list.
        f.write("Fe,abc,1,,1,nist,L1,A\nnonsense\n");
    }
    const FakeDebianCache cache(dir.filePath(QStringLiteral("cache")));
    MkDb::LinesBuild build;
    build.out = target;
    build.cache = cache.Folder();
    build.csv = {dir.filePath(QStringLiteral("csv"))};
    QStringList log;
    // A try block instead of EXPECT_THROW, because the code of the error is checked too. FAIL
    // leaves the test function at once if nothing was thrown.
    try {
        MkDb::BuildLinesDatabase(build, [&log](const QString& t) { log << t; });
        FAIL() << "the build should fail";
    } catch (const MkDbError& e) {
        EXPECT_EQ(e.Code(), MkDbError::kInput);
    }
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().contains(QLatin1String("read 2 lines: 0 imported, 2 skipped as malformed")))
        << qPrintable(log.first());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    // The one file is the old database. The csv and cache folders are not counted, and hidden
    // files are included so that a scratch file with a leading dot would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no scratch file is left behind";
}

TEST(MkDbBuild, MissingFolderOfTheTargetIsAnOutputError)
{
    QTemporaryDir dir;
    try {
        // The constructor itself has to fail, before any list is read, and its message has to name
        // the folder.
        CLinesDbWriter w(dir.filePath(QStringLiteral("no/such/Tarvo.dat")));
        FAIL();
    } catch (const MkDbError& e) {
        EXPECT_EQ(e.Code(), MkDbError::kOutput);
        EXPECT_TRUE(e.Message().contains(QLatin1String("no/such")));
    }
}

TEST(MkDbBuild, FiltersDatabaseAndWorkgroupFileAreNewFilesOnly)
{
    QTemporaryDir dir;
    const QString filters = dir.filePath(QStringLiteral("Setting.dat"));
    MkDb::CreateFiltersDatabase(filters);
    {
        fixture::SqliteDb db(filters, fixture::SqliteDb::Mode::ReadOnly);
        EXPECT_TRUE(db.HasTable(QStringLiteral("Filters")));
        EXPECT_TRUE(db.HasTable(QStringLiteral("GroupElem")));
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Version FROM About")).toString(), QLatin1String(TARVO_VERSION));
        EXPECT_EQ(db.Count(QStringLiteral("GroupElem")), 0);
    }
    // The file exists now, so a second call must refuse it instead of replacing it. The workgroup
    // file below follows the same rule.
    try {
        MkDb::CreateFiltersDatabase(filters);
        FAIL();
    } catch (const MkDbError& e) {
        EXPECT_EQ(e.Code(), MkDbError::kOutput);
    }
    const QString workgroup = dir.filePath(QStringLiteral("tarvo.mdw"));
    MkDb::CreateWorkgroupFile(workgroup);
    CDaoWorkgroup wg(workgroup);
    // The name is matched without regard to case, and the spelling stored in the file comes back.
    EXPECT_EQ(wg.Authenticate(QStringLiteral("admin"), QString()), QStringLiteral("Admin"));
    EXPECT_THROW(MkDb::CreateWorkgroupFile(workgroup), MkDbError);
}
