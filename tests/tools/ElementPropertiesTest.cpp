#include "ElementPropertiesImporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QVariant Value(const CLinesDbWriter::Row& row, const char* column)
{
    for (const auto& [name, value] : row)
        if (name == QLatin1String(column))
            return value;
    return QVariant();
}

// Small excerpts in the form of bodr's files and pymatgen's table.
class ElementPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write(m_dir.filePath(QStringLiteral("elements.xml")), R"(<list xmlns="http://www.xml-cml.org/schema">
  <atom id="Ar"><scalar dictRef="bo:atomicNumber">18</scalar><label dictRef="bo:name" value="Argon" />
    <scalar dictRef="bo:electronicConfiguration">Ne 3s2 3p6</scalar><scalar dictRef="bo:family">Noblegas</scalar></atom>
  <atom id="He"><scalar dictRef="bo:atomicNumber">2</scalar><scalar dictRef="bo:electronicConfiguration">1s2</scalar></atom>
  <atom id="Ne"><scalar dictRef="bo:atomicNumber">10</scalar><scalar dictRef="bo:electronicConfiguration">He 2s2 2p6</scalar></atom>
  <atom id="Fe">
    <scalar dictRef="bo:atomicNumber">26</scalar>
    <label dictRef="bo:symbol" value="Fe" />
    <label dictRef="bo:name" xml:lang="en" value="Iron" />
    <scalar dictRef="bo:mass" units="units:atmass">55.845</scalar>
    <scalar dictRef="bo:electronegativityPauling">1.83</scalar>
    <scalar dictRef="bo:nameOrigin" xml:lang="en">Latin 'ferrum'</scalar>
    <scalar dictRef="bo:radiusCovalent" units="units:ang">1.25</scalar>
    <scalar dictRef="bo:radiusVDW" units="units:ang">2.05</scalar>
    <scalar dictRef="bo:boilingpoint" units="siUnits:kelvin">3023</scalar>
    <scalar dictRef="bo:meltingpoint" units="siUnits:kelvin">1808</scalar>
    <array dictRef="bo:discoveryCountry">ancient</array>
    <scalar dictRef="bo:discoveryDate">0</scalar>
    <scalar dictRef="bo:electronicConfiguration">Ar 3d6 4s2</scalar>
    <scalar dictRef="bo:family">Transition</scalar>
  </atom>
  <atom id="Ce"><scalar dictRef="bo:atomicNumber">58</scalar><scalar dictRef="bo:family">Rare_Earth</scalar></atom>
  <atom id="Th"><scalar dictRef="bo:atomicNumber">90</scalar><scalar dictRef="bo:family">Other_Metal</scalar></atom>
  <atom id="Pb"><scalar dictRef="bo:atomicNumber">82</scalar><scalar dictRef="bo:family">Other_Metal</scalar></atom>
  <atom id="H"><scalar dictRef="bo:atomicNumber">1</scalar><label dictRef="bo:name" value="Hydrogen" />
    <scalar dictRef="bo:discoveryDate">1766</scalar><array dictRef="bo:discoverers">C. Cavendish</array>
    <array dictRef="bo:discoveryCountry">uk</array></atom>
</list>)");
        Write(m_dir.filePath(QStringLiteral("crystalstructures.xml")), R"(<list xmlns="http://www.xml-cml.org/schema">
  <molecule id="Fe26"><crystal>
    <scalar title="a" units="units:pm">286.65</scalar><scalar title="alpha" units="units:degrees">90.0</scalar>
    <symmetry spaceGroup="229" /></crystal>
    <atomArray><atom id="a1" elementType="Fe" /></atomArray></molecule>
</list>)");
        Write(m_dir.filePath(QStringLiteral("space-groups.xml")),
              R"(<list><group id="229" HM="I m -3 m"></group></list>)");
        Write(m_dir.filePath(QStringLiteral("isotopes.xml")), R"(<cml xmlns="http://www.xml-cml.org/schema">
<isotopeList id="H">
  <isotope number="1"><scalar dictRef="bo:relativeAbundance">99.9885</scalar><scalar dictRef="bo:atomicNumber">1</scalar></isotope>
  <isotope number="2"><scalar dictRef="bo:relativeAbundance">0.0115</scalar><scalar dictRef="bo:atomicNumber">1</scalar></isotope>
</isotopeList>
<isotopeList id="Fe">
  <isotope number="54"><scalar dictRef="bo:relativeAbundance">5.845</scalar><scalar dictRef="bo:atomicNumber">26</scalar></isotope>
  <isotope number="56"><scalar dictRef="bo:relativeAbundance">91.754</scalar><scalar dictRef="bo:atomicNumber">26</scalar></isotope>
  <isotope number="60"><scalar dictRef="bo:atomicNumber">26</scalar></isotope>
</isotopeList></cml>)");
        Write(m_dir.filePath(QStringLiteral("periodic_table.json")), R"({"Fe": {
  "Atomic radius": 1.4, "Boiling point": "3134 K", "Melting point": "about 1811 K",
  "Brinell hardness": "490 MN m<sup>-2</sup>", "Bulk modulus": "170 GPa",
  "Density of solid": "7874 kg m<sup>-3</sup>", "Electrical resistivity": "10 10<sup>-8</sup> &Omega; m",
  "Molar volume": "7.09 cm<sup>3</sup>", "Mineral hardness": "4.0", "Poissons ratio": "0.29",
  "Reflectivity": "65 %", "Refractive index": "no data", "Youngs modulus": "no data GPa",
  "Oxidation states": [-2, 2, 3], "Ionization energies": [7.9024681, 16.19921, 30.651]}})");
    }
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(ElementPropertiesTest, FillsWhatTheSourcesStateAndNothingElse)
{
    CElementPropertiesImporter importer(m_dir.path(), m_dir.filePath(QStringLiteral("periodic_table.json")));
    importer.Load();
    const CLinesDbWriter::Row fe = importer.RowOf(26);
    EXPECT_EQ(Value(fe, "Number").toInt(), 26);
    EXPECT_EQ(Value(fe, "Title").toString(), QStringLiteral("Iron"));
    EXPECT_EQ(Value(fe, "Symbol").toString(), QStringLiteral("Fe"));
    EXPECT_EQ(Value(fe, "Group").toString(), QStringLiteral("8"));
    EXPECT_EQ(Value(fe, "Period").toString(), QStringLiteral("4"));
    EXPECT_EQ(Value(fe, "Group Name").toString(), QStringLiteral("Transition metals"));
    EXPECT_DOUBLE_EQ(Value(fe, "Atomic Weight").toDouble(), 55.845);
    EXPECT_DOUBLE_EQ(Value(fe, "Covalent Radius").toDouble(), 125.0) << "Å to pm";
    EXPECT_DOUBLE_EQ(Value(fe, "Van der Waals Radius").toDouble(), 205.0);
    EXPECT_DOUBLE_EQ(Value(fe, "Atomic Radius").toDouble(), 140.0);
    EXPECT_DOUBLE_EQ(Value(fe, "Boiling Point,K").toDouble(), 3134.0) << "pymatgen's value first";
    EXPECT_DOUBLE_EQ(Value(fe, "Melting Point,K").toDouble(), 1808.0) << "bodr's, as pymatgen's is only approximate";
    EXPECT_DOUBLE_EQ(Value(fe, "Density of Solid").toDouble(), 7.874) << "kg/m3 to g/cm3";
    EXPECT_DOUBLE_EQ(Value(fe, "Molar volume").toDouble(), 7.09);
    EXPECT_DOUBLE_EQ(Value(fe, "Brinell hardness").toDouble(), 490.0);
    EXPECT_DOUBLE_EQ(Value(fe, "Bulk modulus").toDouble(), 170.0);
    EXPECT_DOUBLE_EQ(Value(fe, "Poissons ratio").toDouble(), 0.29);
    EXPECT_EQ(Value(fe, "Reflectivity").toInt(), 65);
    EXPECT_EQ(Value(fe, "Mineral hardness").toString(), QStringLiteral("4.0"));
    EXPECT_EQ(Value(fe, "Electrical resistivity").toString(), QString::fromUtf8("10 \u00d7 10^-8 \u03a9 m"));
    EXPECT_EQ(Value(fe, "Oxidation States").toString(), QStringLiteral("-2, +2, +3"));
    EXPECT_EQ(Value(fe, "History").toString(),
              QStringLiteral("Known since antiquity. Origin of the name: Latin 'ferrum'."));
    EXPECT_EQ(Value(fe, "Crystal Structure").toString(),
              QString::fromUtf8("I m -3 m (space group 229); a = 286.65 pm; alpha = 90.0\u00b0"));
    EXPECT_EQ(Value(fe, "Number of Neutron").toInt(), 30) << "of the most abundant isotope, 56Fe";
    EXPECT_DOUBLE_EQ(Value(fe, "First ionization potential").toDouble(), 7.9024681);
    EXPECT_DOUBLE_EQ(Value(fe, "Third ionization potential").toDouble(), 30.651);
    EXPECT_FALSE(Value(fe, "Fourth ionization potential").isValid());
    EXPECT_EQ(Value(fe, "K").toInt(), 2);
    EXPECT_EQ(Value(fe, "L").toInt(), 8);
    EXPECT_EQ(Value(fe, "M").toInt(), 14);
    EXPECT_EQ(Value(fe, "N").toInt(), 2);
    for (const char* absent : {"Youngs modulus", "Refractive index", "Latin Title", "Sub Group", "O", "Specific Heat"})
        EXPECT_FALSE(Value(fe, absent).isValid()) << absent;

    const CLinesDbWriter::Row h = importer.RowOf(1);
    EXPECT_EQ(Value(h, "History").toString(),
              QStringLiteral("Discovered in 1766 by C. Cavendish. Country of discovery: uk."));
    EXPECT_EQ(Value(h, "Number of Neutron"), QVariant(0)) << "1H has no neutron";
    EXPECT_EQ(Value(importer.RowOf(58), "Group Name").toString(), QStringLiteral("Rare earth metals"));
    EXPECT_EQ(Value(importer.RowOf(90), "Group Name").toString(), QStringLiteral("Actinides"));
    EXPECT_EQ(Value(importer.RowOf(82), "Group Name").toString(), QStringLiteral("Other metals"));
    const CLinesDbWriter::Row unknown = importer.RowOf(110);
    EXPECT_EQ(unknown.size(), 4u) << "number, symbol, group and period only";
}

TEST_F(ElementPropertiesTest, UnreadableSourceIsAnError)
{
    Write(m_dir.filePath(QStringLiteral("bad.json")), "{not json");
    EXPECT_THROW(CElementPropertiesImporter(QString(), m_dir.filePath(QStringLiteral("bad.json"))).Load(), MkDbError);
    EXPECT_THROW(CElementPropertiesImporter(m_dir.filePath(QStringLiteral("none")), QString()).Load(), MkDbError);
}

struct UnitCase {
    const char* text;
    const char* unit;
    QVariant value;
};

void PrintTo(const UnitCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\" in \"" << c.unit << "\"";
}

class NumberWithUnit : public ::testing::TestWithParam<UnitCase> {};

TEST_P(NumberWithUnit, TakesOnlyPlainValuesInTheExpectedUnit)
{
    const UnitCase c = GetParam();
    EXPECT_EQ(CElementPropertiesImporter::NumberWithUnit(QLatin1String(c.text), QLatin1String(c.unit)), c.value)
        << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberWithUnit,
    ::testing::Values(UnitCase{"1811 K", "K", QVariant(1811.0)}, UnitCase{"about 1811 K", "K", QVariant()},
                      UnitCase{"(white P) 317.3 K", "K", QVariant()}, UnitCase{"no data K", "K", QVariant()},
                      UnitCase{"170 GPa", "GPa", QVariant(170.0)}, UnitCase{"1.7 (liquid)GPa", "GPa", QVariant()},
                      UnitCase{"490 MN m<sup>-2</sup>", "MN m^-2", QVariant(490.0)},
                      UnitCase{"0.29", "", QVariant(0.29)}, UnitCase{"1811 K", "GPa", QVariant()}));

TEST(ElementShells, CountsElectronsPerShellThroughNobleGasCores)
{
    const QHash<QString, QString> cores = {{QStringLiteral("He"), QStringLiteral("1s2")},
                                           {QStringLiteral("Ne"), QStringLiteral("He 2s2 2p6")},
                                           {QStringLiteral("Ar"), QStringLiteral("Ne 3s2 3p6")},
                                           {QStringLiteral("Xx"), QStringLiteral("Xx 1s1")}};
    EXPECT_EQ(CElementPropertiesImporter::ShellCounts(QStringLiteral("Ar 3d6 4s2"), cores),
              (std::vector<int>{2, 8, 14, 2, 0, 0, 0}));
    EXPECT_EQ(CElementPropertiesImporter::ShellCounts(QStringLiteral("1s1"), cores),
              (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(CElementPropertiesImporter::ShellCounts(QStringLiteral("Kr 5s1"), cores).empty()) << "unknown core";
    EXPECT_TRUE(CElementPropertiesImporter::ShellCounts(QStringLiteral("Xx 2s1"), cores).empty())
        << "a core naming itself";
    EXPECT_TRUE(CElementPropertiesImporter::ShellCounts(QString(), cores).empty());
}
