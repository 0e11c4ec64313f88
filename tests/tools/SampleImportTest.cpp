/*
 * Runs the importers inside the test process on the NIST exports that come with the project and
 * compares the results with exact counts. The first test feeds the ASD folder through
 * CNistAsdImporter into a collecting sink and looks at the raw records. The other two give
 * MkDb::BuildLinesDatabase a single source each, check its report and then query the database it
 * wrote. The numbers belong to the shipped data, so a changed export or a changed rule for merging
 * lines moves them.
 */
#include "DaoPassword.h"
#include "Fixture.h"
#include "ImportTestSupport.h"
#include "LineCsvImporter.h"
#include "MkDb.h"
#include "NistAsdImporter.h"
#include "platform/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The NIST exports shipped with the project.
QString SampleFolder(const char* name)
{
    return QDir(MkDb::ShippedNistData()).filePath(QLatin1String(name));
}

// A macro and not a function, because ASSERT_TRUE returns from the function it stands in. Inside a
// helper it would leave only the helper, and the test would go on without its data. A missing
// folder is a failure here, not a skip.
#define REQUIRE_SAMPLE(folder) ASSERT_TRUE(QDir(folder).exists()) << qPrintable(folder) << " is part of the project"
} // namespace

TEST(NistAsdSample, EveryRowIsRead)
{
    const QString folder = SampleFolder("nist-asd");
    REQUIRE_SAMPLE(folder);
    CollectedLines c;
    // The records arrive through the sink, while the counts and problem texts are gathered in the
    // report passed along.
    CNistAsdImporter().ImportFolder(folder, c.Sink(), c.report);
    // 32,390 rows in 150 files, 24,689 with an intensity, 15,684 with both
    // level energies.
    EXPECT_EQ(c.report.read, 32390);
    EXPECT_EQ(c.report.skipped, 0) << qPrintable(c.report.problems.join(QLatin1Char('\n')));
    long long withIntensity = 0, withLevels = 0;
    for (const LineRecord& l : c.lines) {
        withIntensity += l.intensity.has_value();
        // A row with only one of its two level energies is not counted.
        withLevels += l.lowerEnergy && l.upperEnergy;
        // ASSERT instead of EXPECT, so that a systematic error stops at the first record and does
        // not print thousands of failures.
        ASSERT_GE(l.stage, 1);
        ASSERT_LE(l.stage, 2);
        ASSERT_EQ(l.medium, AirVacuum::Medium::Air);
    }
    EXPECT_EQ(withIntensity, 24689);
    EXPECT_EQ(withLevels, 15684);
}

TEST(NistAsdSample, BuildsALinesDatabase)
{
    const QString folder = SampleFolder("nist-asd");
    REQUIRE_SAMPLE(folder);
    // Declared before the database object below, and so destroyed after it: the file is closed by
    // the time its folder is removed.
    QTemporaryDir dir;
    const FakeDebianCache cache(dir.filePath(QStringLiteral("cache")));
    MkDb::LinesBuild build;
    build.out = dir.filePath(QStringLiteral("Tarvo.dat"));
    build.cache = cache.Folder();
    // Only this source is filled in, so the counts that follow come from the ASD export alone.
    build.nistAsd = {folder};
    build.password = QLatin1String(TarvoSettings::kDefaultLinesPassword);
    const ImportReport r = MkDb::BuildLinesDatabase(build, [](const QString&) {});
    EXPECT_EQ(r.read, 32390);
    // Each row read ends up either imported or merged as a duplicate; none may vanish without
    // being counted.
    EXPECT_EQ(r.imported + r.duplicates, 32390) << "H_I.txt and H_I_comp.txt overlap";

    fixture::SqliteDb db(build.out, fixture::SqliteDb::Mode::ReadOnly);
    EXPECT_TRUE(DaoPassword::Check(db.Handle(), build.password, true));
    // 11 lines are a second transition at the wavelength of a line: rows of
    // ElementLines alone.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths")), r.imported - 11);
    // With the 11 rows above this makes 32,183 imported lines, which leaves 32,390 - 32,183 = 207
    // duplicates.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths")), 32172);
    // One spectrum's line is one line, with the references of its rows.
    const auto h = db.Rows(QStringLiteral("SELECT Arc FROM WaveLengths WHERE Element='H' AND Wave=6562.7247"));
    ASSERT_EQ(h.size(), 1u);
    // Where two files hold the same line, the intensity of the one read first is kept.
    EXPECT_EQ(h[0][0].toInt(), 300) << "H_I.txt comes first";
    // The semicolon in the pattern ends the reference, so a longer one such as J10 would not
    // match.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"),
                       QStringLiteral("Element='Sc' AND Ionisation=2 AND Wave=3107.37 AND Snoska LIKE '%ref. J1;%'")),
              1);
    // The subquery counts the rows sharing element, stage and wavelength with the outer row,
    // itself included, so more than 1 means a repeated line. Rows with a NULL stage are not
    // covered, as NULL equals nothing in SQL.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"),
                       QStringLiteral("(SELECT COUNT(*) FROM WaveLengths w WHERE w.Element=WaveLengths.Element AND "
                                      "w.Ionisation=WaveLengths.Ionisation AND w.Wave=WaveLengths.Wave) > 1")),
              0);
    // Fe I 208.41210 nm in air: 2084.1210 Å, stage I, intensity 100 in Arc.
    const auto fe = db.Rows(QStringLiteral("SELECT Arc, Spark, Ionisation, Snoska FROM WaveLengths "
                                           "WHERE Element='Fe' AND Wave BETWEEN 2084.1209 AND 2084.1211"));
    ASSERT_EQ(fe.size(), 1u);
    EXPECT_EQ(fe[0][0].toInt(), 100);
    EXPECT_TRUE(fe[0][1].isNull());
    EXPECT_EQ(fe[0][2].toInt(), 1);
    EXPECT_EQ(fe[0][3].toString(), QStringLiteral("NIST ASD ref. 56; air"));
    const auto lines = db.Rows(QStringLiteral("SELECT Excitation, E1 FROM ElementLines "
                                              "WHERE Element='Fe' AND Wave BETWEEN 2084.1209 AND 2084.1211"));
    ASSERT_EQ(lines.size(), 1u);
    // The lower level is the ground state, E1 = 0, so the excitation energy equals the photon
    // energy: about 12398.4 / 2084.8 = 5.947 eV.
    EXPECT_DOUBLE_EQ(lines[0][0].toDouble(), 5.947101);
    EXPECT_DOUBLE_EQ(lines[0][1].toDouble(), 0.0);
    // Intensities of stage 2 belong in Spark; one in Arc would mean that the columns were mixed
    // up.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Ionisation=2 AND Arc IS NOT NULL")), 0);
    EXPECT_EQ(db.Count(QStringLiteral("Elements")), 110);
    EXPECT_EQ(db.Count(QStringLiteral("About")), 1);
    EXPECT_EQ(db.Count(QStringLiteral("PropertyEn")), 110) << "every element's property sheet opens";
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Title FROM PropertyEn WHERE Number=26")).toString(),
              QStringLiteral("Iron"));
}

TEST(CsvSample, EveryRecordIsReadAndZeroIntensitiesAreUnknown)
{
    const QString folder = SampleFolder("nist-lines-csv");
    REQUIRE_SAMPLE(folder);
    QTemporaryDir dir;
    const FakeDebianCache cache(dir.filePath(QStringLiteral("cache")));
    MkDb::LinesBuild build;
    build.out = dir.filePath(QStringLiteral("big.dat"));
    build.cache = cache.Folder();
    build.csv = {folder};
    build.password = QLatin1String(TarvoSettings::kDefaultLinesPassword);
    const ImportReport r = MkDb::BuildLinesDatabase(build, [](const QString&) {});
    // 231,598 records in 485 files; the export repeats whole files under the
    // next stage's name and some rows with another accuracy code.
    EXPECT_EQ(r.read, 231598);
    EXPECT_EQ(r.skipped, 0) << qPrintable(r.problems.join(QLatin1Char('\n')));
    EXPECT_EQ(r.imported + r.duplicates, r.read);
    // A lower bound in place of an exact count: fewer than 41,598 of the 231,598 records may be
    // merged away.
    EXPECT_GT(r.imported, 190000);

    fixture::SqliteDb db(build.out, fixture::SqliteDb::Mode::ReadOnly);
    // A zero in the export means that the intensity is not known, so it must not be stored as a
    // measured 0.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Arc=0 OR Spark=0")), 0);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT MAX(Ionisation) FROM WaveLengths")).toInt(), 5);
    // Fe I 10000.3390 Å in vacuum is 9997.6 Å in air.
    const auto fe =
        db.Rows(QStringLiteral("SELECT Wave, Arc, Snoska FROM WaveLengths WHERE Element='Fe' AND Ionisation=1 "
                               "AND Wave BETWEEN 9997 AND 9998.5 AND Arc=3090"));
    // Arc=3090 in the query singles this line out from others in the same 1.5 Å window.
    ASSERT_EQ(fe.size(), 1u);
    EXPECT_NEAR(fe[0][0].toDouble(), AirVacuum::VacuumToAir(10000.339), 1e-4);
    EXPECT_EQ(fe[0][2].toString(), QStringLiteral("NIST ASD (CSV list) ref. L11631; air, converted from vacuum"));
    // Fe I 3441.5918 Å in vacuum has a relative intensity of 1,350,000; 6,525
    // lines are stronger than 16 bits hold. Only 776 intensities below 0.5
    // and 12 above 32 bits (C I up to 48,000,000,000) stay NULL, noted in
    // Snoska.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"),
                       QStringLiteral("Element='Fe' AND Ionisation=1 AND Wave BETWEEN 3440.60 AND 3440.61")),
              1);
    // The value must come back whole; a signed 16-bit column would end at 32,767.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Arc FROM WaveLengths WHERE Element='Fe' AND Ionisation=1 "
                                       "AND Wave BETWEEN 3440.60 AND 3440.61"))
                  .toInt(),
              1350000);
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Arc > 32767 OR Spark > 32767")), 6525);
    // The two groups together: 776 too small and 12 too large make 788. The next query picks out
    // the small ones by their leading "0.".
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"),
                       QStringLiteral("Arc IS NULL AND Spark IS NULL AND Snoska LIKE '%; intensity %'")),
              788);
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"),
                       QStringLiteral("Arc IS NULL AND Spark IS NULL AND Snoska LIKE '%; intensity 0.%'")),
              776);
    // Below 2000 Å vacuum (a vacuum line just above the boundary becomes an
    // air line just below it).
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Wave < 1999 AND Snoska NOT LIKE '%; vacuum%'")),
              0);
    // Neither query looks between 1999 and 2000 Å, where both notes can occur: a vacuum line at
    // 2000.3 Å moves by about 0.65 Å and becomes an air line near 1999.65 Å.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Wave > 2000 AND Snoska NOT LIKE '%; air%'")), 0);
}
