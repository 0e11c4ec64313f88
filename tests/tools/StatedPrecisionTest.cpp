// The precision the line lists state: the importers keep the decimals of
// each wavelength in ångström terms and the new lines database stores them
// beside the line, whatever medium the line is stored in.
#include "Fixture.h"
#include "ImportTestSupport.h"
#include "LineCsvImporter.h"
#include "LinesDbWriter.h"
#include "NistAsdImporter.h"
#include "QStringPrinter.h"
#include "data/Schema.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// An ASD lines-form header of wavelengths in nm or Å.
QString AsdText(const char* unit, std::initializer_list<const char*> waves)
{
    // The unit goes into the header because the rows carry bare numbers; the importer has to take
    // it from there.
    QString text = QStringLiteral("-----------------------------------------------------------------------------\n"
                                  "  FE   |Wavelength|    Rel.  |    Ei    |    Ek    |Line Refs\n"
                                  "  I    |   Air    |    Int.  |   (eV)   |   (eV)   |         \n"
                                  "       |   (%1)   |          |          |          |         \n"
                                  "-----------------------------------------------------------------------------\n")
                       .arg(QLatin1String(unit));
    // Wavelengths arrive as text, since a double could not keep how many digits were written. The
    // field widths, 7 and then 10, follow the header, with a blank where the header has its bar;
    // the negative width aligns to the left.
    for (const char* wave : waves)
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(QStringLiteral("Fe I"), -7)
                    .arg(QLatin1String(wave), 10)
                    .arg(QStringLiteral("100"), 10)
                    .arg(QStringLiteral("-"), 10)
                    .arg(QStringLiteral("-"), 10)
                    .arg(QStringLiteral("56"));
    return text;
}

std::vector<std::optional<int>> Decimals(const CollectedLines& c)
{
    // Keeps an empty optional as it is, so a line without a stated precision stays distinct from
    // one with 0 decimals.
    std::vector<std::optional<int>> out;
    for (const LineRecord& l : c.lines)
        out.push_back(l.waveDecimals);
    return out;
}

TEST(StatedPrecision, TheAsdTextInNanometresAndAngstroms)
{
    CollectedLines nm;
    CNistAsdImporter().ImportText(AsdText("nm", {"324.754", "371.99345", "300"}), QStringLiteral("FE_I.txt"), nm.Sink(),
                                  nm.report);
    // One nanometre is ten ångströms, so a value in nm loses one decimal: 324.754 nm is 3247.54 Å,
    // giving 2, and 371.99345 gives 4. "300" has none to lose and gives -1, meaning it is stated
    // to the nearest 10 Å.
    EXPECT_EQ(Decimals(nm), (std::vector<std::optional<int>>{2, 4, -1}));
    CollectedLines a;
    CNistAsdImporter().ImportText(AsdText("A", {"3247.54", "3719.9345"}), QStringLiteral("FE_I.txt"), a.Sink(),
                                  a.report);
    EXPECT_EQ(Decimals(a), (std::vector<std::optional<int>>{2, 4}));
}

TEST(StatedPrecision, TheCsvListsInAngstromsAndNanometres)
{
    CollectedLines c;
    // The last field is the unit. The final zero of 10000.3390 counts, giving 4 decimals; 367.3359
    // nm has 4 and becomes 3 in ångströms; 5000 Å gives 0, which is a stated precision and not a
    // missing one.
    CLineCsvImporter().ImportText(QStringLiteral("Fe,10000.3390,3090,,1,nist,L11631,A\n"
                                                 "Fe,367.3359,8.2,,3,nist,L1171,nm\n"
                                                 "Fe,5000,2,,1,nist,L1,A\n"),
                                  QStringLiteral("a.csv"), c.Sink(), c.report);
    EXPECT_EQ(Decimals(c), (std::vector<std::optional<int>>{4, 3, 0}));
}

TEST(StatedPrecision, TheNewDatabaseStoresThemBesideTheLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tarvo.dat"));
    {
        // The block ends the writer's life before the file is opened again for reading.
        CLinesDbWriter writer(path);
        LineRecord vacuum;
        vacuum.element = QStringLiteral("Fe");
        vacuum.stage = 1;
        vacuum.wave = 3248.4758;
        vacuum.medium = AirVacuum::Medium::Vacuum; // stored as air, converted
        vacuum.waveDecimals = 4;
        vacuum.intensity = 10;
        writer.AddLine(vacuum);
        // A copy of the first line, so medium and decimals must be set anew. With a source given,
        // the line is expected in ElementLines, while the two without one go to WaveLengths.
        LineRecord lamp = vacuum;
        lamp.wave = 5000.1;
        lamp.medium = AirVacuum::Medium::Air;
        lamp.waveDecimals = 1;
        lamp.source = QStringLiteral("FeAr");
        writer.AddLine(lamp);
        LineRecord unknown = vacuum;
        unknown.wave = 6000.25;
        unknown.medium = AirVacuum::Medium::Air;
        // The copy brought along the 4 of the first line; without the reset that would be stored
        // instead of NULL.
        unknown.waveDecimals.reset();
        writer.AddLine(unknown);
        writer.Commit(QString());
    }
    fixture::SqliteDb db(path, fixture::SqliteDb::Mode::ReadOnly);
    // The order decides the indexes: the converted line near 3247.5 comes first and 6000.25
    // second. The 4 must be unchanged although the conversion to air altered the wavelength
    // itself.
    const auto waves = db.Rows(QStringLiteral("SELECT Wave, WaveDecimals FROM WaveLengths ORDER BY Wave"));
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0][1].toInt(), 4);
    EXPECT_TRUE(waves[1][1].isNull());
    const auto elements = db.Rows(QStringLiteral("SELECT Wave, WaveDecimals FROM ElementLines"));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0][1].toInt(), 1);
}
} // namespace
