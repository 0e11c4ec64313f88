/*
 * Builds the element property rows of the lines database from two sources, the bodr XML files and
 * pymatgen's JSON, on top of the built-in table of standard elements. Load parses the sources into
 * maps, bodr by atomic number and pymatgen by symbol; it has to run before Write, which has RowOf
 * merge them for one element at a time and inserts the result. Values pass through small
 * converters that return a null QVariant for what they cannot read, and null values are left out
 * of the row, so a gap in a source does not turn into a zero.
 */
#include "ElementPropertiesImporter.h"

#include "StandardData.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace {
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw MkDbError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

// The reader's atEnd() is also true after a parse error, so a loop over a broken file ends like
// one over a whole file. Call this after each loop, or a truncated file would pass as a short one.
void CheckXml(const QXmlStreamReader& r, const QString& path)
{
    if (r.hasError())
        throw MkDbError(
            QStringLiteral("%1 is not readable: %2 (line %3)").arg(path, r.errorString()).arg(r.lineNumber()));
}

// A family that is not in the table gives an empty string, and RowOf then writes no group name.
QString GroupName(const QString& family)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("Alkali_Earth"), QStringLiteral("Alkali metals")},
        {QStringLiteral("Alkaline_Earth"), QStringLiteral("Alkaline earth metals")},
        {QStringLiteral("Halogen"), QStringLiteral("Halogens")},
        {QStringLiteral("Metalloids"), QStringLiteral("Metalloids")},
        {QStringLiteral("Noblegas"), QStringLiteral("Noble gases")},
        {QStringLiteral("Non-Metal"), QStringLiteral("Non-metals")},
        {QStringLiteral("Other_Metal"), QStringLiteral("Other metals")},
        {QStringLiteral("Rare_Earth"), QStringLiteral("Rare earth metals")},
        {QStringLiteral("Transition"), QStringLiteral("Transition metals")},
    };
    return names.value(family);
}

// Actinium to lawrencium.
bool IsActinide(int z)
{
    return z >= 89 && z <= 103;
}

QVariant Number(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? QVariant(v) : QVariant();
}

QVariant Scaled(const QVariant& v, double factor)
{
    // Null is passed on as it is; multiplying it would store 0 for an unknown value.
    return v.isNull() ? v : QVariant(v.toDouble() * factor);
}

// For properties kept as text because they may carry units, ranges or remarks. The "(no units)"
// marker is cut out first, so a field holding nothing else ends up empty and becomes null, as does
// one that begins with "no data".
QVariant Text(const QString& html)
{
    QString t = CElementPropertiesImporter::CleanText(html);
    t.remove(QStringLiteral("(no units)"));
    t = t.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1String("no data")))
        return QVariant();
    return t;
}
} // namespace

CElementPropertiesImporter::CElementPropertiesImporter(const QString& bodrFolder, const QString& pymatgenJson)
    : m_strBodr(bodrFolder), m_strPymatgen(pymatgenJson)
{
}

// An empty path leaves that source out, and rows are then built from the other one and the
// standard table.
void CElementPropertiesImporter::Load()
{
    if (!m_strBodr.isEmpty())
        LoadBodr();
    if (!m_strPymatgen.isEmpty())
        LoadPymatgen();
}

// elements.xml is required and comes first, because the crystal structures and isotopes are
// attached to the entries it creates. The other three files are skipped when absent, but a present
// one that does not parse ends the import.
void CElementPropertiesImporter::LoadBodr()
{
    const QDir dir(m_strBodr);
    {
        const QString path = dir.filePath(QStringLiteral("elements.xml"));
        QXmlStreamReader r(ReadAll(path));
        BodrElement current;
        QString dictRef;
        QStringList texts;
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (r.name() == QLatin1String("atom")) {
                    // Starting afresh keeps an element that lacks a value from inheriting the one
                    // of the atom before it.
                    current = BodrElement();
                } else if (r.name() == QLatin1String("label")) {
                    const QStringView ref = r.attributes().value(QLatin1String("dictRef"));
                    if (ref == QLatin1String("bo:name"))
                        current.name = r.attributes().value(QLatin1String("value")).toString();
                } else if (r.name() == QLatin1String("scalar") || r.name() == QLatin1String("array")) {
                    // The prefix is dropped from the key, so "bo:mass" is looked up later as
                    // "mass".
                    dictRef = r.attributes().value(QLatin1String("dictRef")).toString().remove(QStringLiteral("bo:"));
                    current.scalars.insert(dictRef, r.readElementText().trimmed());
                }
            } else if (token == QXmlStreamReader::EndElement && r.name() == QLatin1String("atom")) {
                // A missing or unreadable atomic number converts to 0 and is dropped by the range
                // check, as are entries beyond the standard table.
                const int z = current.scalars.value(QStringLiteral("atomicNumber")).toInt();
                if (z >= 1 && z <= kStandardElementCount) {
                    // Keyed by symbol, because a configuration names its noble-gas core that way;
                    // ShellCounts looks the cores up here.
                    m_configurations.insert(QString::fromLatin1(StandardElements()[size_t(z - 1)].symbol),
                                            current.scalars.value(QStringLiteral("electronicConfiguration")));
                    m_bodr[z] = current;
                }
            }
        }
        CheckXml(r, path);
        if (m_bodr.empty())
            throw MkDbError(QStringLiteral("%1 holds no elements.").arg(path));
    }
    // Maps a space group's id to its HM symbol. It is filled before the crystal structures are
    // read, and without the file they show the bare group id.
    QHash<QString, QString> spaceGroups;
    {
        const QString path = dir.filePath(QStringLiteral("space-groups.xml"));
        if (QFile::exists(path)) {
            QXmlStreamReader r(ReadAll(path));
            while (!r.atEnd()) {
                if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("group"))
                    spaceGroups.insert(r.attributes().value(QLatin1String("id")).toString(),
                                       r.attributes().value(QLatin1String("HM")).toString());
            }
            CheckXml(r, path);
        }
    }
    {
        const QString path = dir.filePath(QStringLiteral("crystalstructures.xml"));
        if (QFile::exists(path)) {
            QXmlStreamReader r(ReadAll(path));
            QHash<QString, QString> cell;
            QString group, symbol;
            while (!r.atEnd()) {
                const auto token = r.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    if (r.name() == QLatin1String("molecule")) {
                        cell.clear();
                        group.clear();
                        symbol.clear();
                    } else if (r.name() == QLatin1String("scalar")) {
                        const QString title = r.attributes().value(QLatin1String("title")).toString();
                        cell.insert(title, r.readElementText().trimmed());
                    } else if (r.name() == QLatin1String("symmetry")) {
                        group = r.attributes().value(QLatin1String("spaceGroup")).toString();
                    } else if (r.name() == QLatin1String("atom") && symbol.isEmpty()) {
                        symbol = r.attributes().value(QLatin1String("elementType")).toString();
                    }
                } else if (token == QXmlStreamReader::EndElement && r.name() == QLatin1String("molecule")) {
                    const StandardElement* e = FindStandardElement(symbol.toLatin1().constData());
                    // Structures of elements that elements.xml did not supply are passed over, so
                    // no entry holding just a crystal text is created.
                    if (!e || m_bodr.find(e->z) == m_bodr.end())
                        continue;
                    // With group 225 named "Fm-3m" and a cell of 361 and 90 the text starts "Fm-3m
                    // (space group 225); a = 361 pm" and goes on with b, c and the angles. Cell
                    // values missing from the file are left out. If an element has several
                    // structures, the last one read stays.
                    QString text = spaceGroups.value(group);
                    text = text.isEmpty() ? QStringLiteral("space group %1").arg(group)
                                          : QStringLiteral("%1 (space group %2)").arg(text, group);
                    QStringList lengths, angles;
                    for (const char* k : {"a", "b", "c"})
                        if (cell.contains(QLatin1String(k)))
                            lengths << QStringLiteral("%1 = %2 pm").arg(QLatin1String(k), cell.value(QLatin1String(k)));
                    for (const char* k : {"alpha", "beta", "gamma"})
                        if (cell.contains(QLatin1String(k)))
                            angles << QStringLiteral("%1 = %2%3")
                                          .arg(QLatin1String(k), cell.value(QLatin1String(k)), QChar(0x00B0));
                    if (!lengths.isEmpty())
                        text += QStringLiteral("; ") + lengths.join(QStringLiteral(", "));
                    if (!angles.isEmpty())
                        text += QStringLiteral("; ") + angles.join(QStringLiteral(", "));
                    m_bodr[e->z].crystal = text;
                }
            }
            CheckXml(r, path);
        }
    }
    {
        const QString path = dir.filePath(QStringLiteral("isotopes.xml"));
        if (QFile::exists(path)) {
            QXmlStreamReader r(ReadAll(path));
            int mass = 0, z = 0;
            // -1 marks an isotope for which no abundance was given; the test for a value above 0
            // below rules it out.
            double abundance = -1;
            std::map<int, double> best;
            while (!r.atEnd()) {
                const auto token = r.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    if (r.name() == QLatin1String("isotope")) {
                        mass = r.attributes().value(QLatin1String("number")).toInt();
                        z = 0;
                        abundance = -1;
                    } else if (r.name() == QLatin1String("scalar")) {
                        const QStringView ref = r.attributes().value(QLatin1String("dictRef"));
                        const QString value = r.readElementText();
                        if (ref == QLatin1String("bo:relativeAbundance"))
                            abundance = value.toDouble();
                        else if (ref == QLatin1String("bo:atomicNumber"))
                            z = value.toInt();
                    }
                } else if (token == QXmlStreamReader::EndElement && r.name() == QLatin1String("isotope")) {
                    auto it = m_bodr.find(z);
                    // Keeps the mass number of the most abundant isotope for each element. The
                    // comparison is strict, so the first of two equal ones stays. With 69 for mass
                    // 63 and then 31 for mass 65, mass 63 is kept.
                    if (it != m_bodr.end() && abundance > 0 && (best.find(z) == best.end() || abundance > best[z])) {
                        best[z] = abundance;
                        it->second.mostAbundantMass = mass;
                    }
                }
            }
            CheckXml(r, path);
        }
    }
}

void CElementPropertiesImporter::LoadPymatgen()
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(ReadAll(m_strPymatgen), &error);
    // The top level must be an object, since elements are looked up in it by their symbol.
    if (doc.isNull() || !doc.isObject())
        throw MkDbError(QStringLiteral("%1 is not readable: %2").arg(m_strPymatgen, error.errorString()));
    m_pymatgen = doc.object();
}

// The order of the steps matters. Superscripts are rewritten before the tags are removed, or
// "10<sup>-8</sup>" would read "10-8". Tags go before the entities are decoded, or a decoded "<"
// could be taken for the start of a tag. "&amp;" is decoded last, so that "&amp;lt;" yields "&lt;"
// and not "<".
QString CElementPropertiesImporter::CleanText(const QString& html)
{
    static const QRegularExpression sup(QStringLiteral("<sup>(.*?)</sup>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString t = html;
    t.replace(sup, QStringLiteral("^\\1"));
    t.remove(tag);
    t.replace(QLatin1String("&Omega;"), QString(QChar(0x03A9)));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // pymatgen writes a factor after its number: "10 10^-8" is 10 x 10^-8.
    static const QRegularExpression factor(QStringLiteral("([0-9]) +10\\^"));
    t.replace(blanks, QStringLiteral(" "));
    // The match takes in the digit before the blank, so \1 puts it back. "10 10^-8" becomes "10 ×
    // 10^-8".
    t.replace(factor, QStringLiteral("\\1 %1 10^").arg(QChar(0x00D7)));
    return t.trimmed();
}

QVariant CElementPropertiesImporter::NumberWithUnit(const QString& html, const QString& unit)
{
    static const QRegularExpression re(QStringLiteral("^([-+]?[0-9]+(?:\\.[0-9]+)?(?:[eE][-+]?[0-9]+)?)\\s*(.*)$"));
    const QRegularExpressionMatch m = re.match(CleanText(html));
    if (!m.hasMatch() || m.captured(2).trimmed() != unit)
        return QVariant();
    return Number(m.captured(1));
}

// Adds up the electrons by shell, K to Q, resolving noble-gas cores by recursion. "Ar 3d10 4s1",
// with Ar as "Ne 3s2 3p6", Ne as "He 2s2 2p6" and He as "1s2", gives 2, 8, 18, 1 and three zeros,
// 29 in all. One token that cannot be resolved makes the whole result empty, so a partial count is
// not returned.
std::vector<int> CElementPropertiesImporter::ShellCounts(const QString& configuration,
                                                         const QHash<QString, QString>& configurations)
{
    static const QRegularExpression orbital(QStringLiteral("^([1-7])([spdf])([0-9]+)$"));
    std::vector<int> shells(7, 0);
    const QStringList tokens = configuration.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return {};
    for (const QString& token : tokens) {
        const QRegularExpressionMatch m = orbital.match(token);
        if (m.hasMatch()) {
            // The pattern admits the shell numbers 1 to 7, which keeps the index within 0 to 6.
            shells[size_t(m.captured(1).toInt() - 1)] += m.captured(3).toInt();
            continue;
        }
        // A noble-gas core such as "Ar"; its own configuration must not
        // refer back to itself.
        const QString core = configurations.value(token);
        if (core.isEmpty() || core.split(QLatin1Char(' ')).contains(token))
            return {};
        const std::vector<int> inner = ShellCounts(core, configurations);
        if (inner.empty())
            return {};
        for (size_t i = 0; i < shells.size(); ++i)
            shells[i] += inner[i];
    }
    return shells;
}

// Expects z from 1 to kStandardElementCount, since it indexes the standard table directly. Symbol,
// number, group and period come from that table, so a row is produced even for an element that
// neither source knows.
CLinesDbWriter::Row CElementPropertiesImporter::RowOf(int z) const
{
    CLinesDbWriter::Row row;
    // Appends without looking for an earlier column of the same name. A column that both sources
    // can supply has to go through replace the second time, or it would stand in the row twice.
    const auto put = [&row](const char* column, const QVariant& v) {
        if (v.isValid() && !v.isNull())
            row.emplace_back(QLatin1String(column), v);
    };
    const StandardElement& e = StandardElements()[size_t(z - 1)];
    put("Number", z);
    put("Symbol", QString::fromLatin1(e.symbol));
    put("Group", QString::number(e.group));
    put("Period", QString::number(e.period));

    const auto b = m_bodr.find(z);
    if (b != m_bodr.end()) {
        const BodrElement& be = b->second;
        const auto s = [&be](const char* key) { return be.scalars.value(QLatin1String(key)); };
        put("Title", be.name.isEmpty() ? QVariant() : QVariant(be.name));
        // bodr names the lanthanides' series ("Rare_Earth") but files the
        // actinides among the other metals; they get their series' name.
        const QString group = IsActinide(z) ? QStringLiteral("Actinides") : GroupName(s("family"));
        put("Group Name", group.isEmpty() ? QVariant() : QVariant(group));
        put("Atomic Weight", Number(s("mass")));
        // The factor 100 takes ångströms to picometres: 1.32 becomes 132.
        put("Covalent Radius", Scaled(Number(s("radiusCovalent")), 100.0));
        put("Van der Waals Radius", Scaled(Number(s("radiusVDW")), 100.0));
        put("Electronegativity (by Pauling)", Number(s("electronegativityPauling")));
        put("Melting Point,K", Number(s("meltingpoint")));
        put("Boiling Point,K", Number(s("boilingpoint")));
        put("Crystal Structure", be.crystal.isEmpty() ? QVariant() : QVariant(be.crystal));
        // 1H, the most abundant isotope of hydrogen, has no neutron.
        if (be.mostAbundantMass >= z)
            put("Number of Neutron", be.mostAbundantMass - z);

        QStringList history;
        const QString date = s("discoveryDate");
        const QString by = s("discoverers").replace(QLatin1Char(';'), QStringLiteral(", "));
        const QString country = s("discoveryCountry");
        // A date of "0" stands for antiquity and gives a sentence without discoverers. In the same
        // way the country "ancient" is left out further down.
        if (date == QLatin1String("0"))
            history << QStringLiteral("Known since antiquity.");
        else if (!date.isEmpty())
            history << (by.isEmpty() ? QStringLiteral("Discovered in %1.").arg(date)
                                     : QStringLiteral("Discovered in %1 by %2.").arg(date, by));
        if (!country.isEmpty() && country != QLatin1String("ancient"))
            history << QStringLiteral("Country of discovery: %1.")
                           .arg(country.split(QLatin1Char(',')).join(QStringLiteral(", ")));
        if (!s("nameOrigin").isEmpty())
            history << QStringLiteral("Origin of the name: %1.").arg(s("nameOrigin"));
        if (!history.isEmpty())
            put("History", history.join(QLatin1Char(' ')));

        const std::vector<int> shells = ShellCounts(s("electronicConfiguration"), m_configurations);
        static const char* const kShells[] = {"K", "L", "M", "N", "O", "P", "Q"};
        // An unreadable configuration gives an empty vector and so no shell columns. Shells
        // without electrons are left out too: copper gets K, L, M and N.
        for (size_t i = 0; i < shells.size(); ++i)
            if (shells[i] > 0)
                put(kShells[i], shells[i]);
    }

    // A symbol that is missing from the file, or a file that was not loaded, gives an empty
    // object, and the row keeps what it has so far.
    const QJsonObject p = m_pymatgen.value(QLatin1String(e.symbol)).toObject();
    if (!p.isEmpty()) {
        const auto str = [&p](const char* key) { return p.value(QLatin1String(key)).toString(); };
        // Overwrites the column if bodr filled it and appends it otherwise. A null value changes
        // nothing, so bodr's number stays where pymatgen's cannot be read.
        const auto replace = [&row](const char* column, const QVariant& v) {
            if (v.isNull())
                return;
            for (auto& [name, value] : row)
                if (name == QLatin1String(column)) {
                    value = v;
                    return;
                }
            row.emplace_back(QLatin1String(column), v);
        };
        put("Molar volume", NumberWithUnit(str("Molar volume"), QStringLiteral("cm^3")));
        // From kg per cubic metre to g per cubic centimetre: 8920 becomes 8.92.
        put("Density of Solid", Scaled(NumberWithUnit(str("Density of solid"), QStringLiteral("kg m^-3")), 1e-3));
        put("Youngs modulus", NumberWithUnit(str("Youngs modulus"), QStringLiteral("GPa")));
        put("Rigidity modulus", NumberWithUnit(str("Rigidity modulus"), QStringLiteral("GPa")));
        put("Bulk modulus", NumberWithUnit(str("Bulk modulus"), QStringLiteral("GPa")));
        put("Mineral hardness", Text(str("Mineral hardness")));
        put("Brinell hardness", NumberWithUnit(str("Brinell hardness"), QStringLiteral("MN m^-2")));
        put("Vickers hardness", NumberWithUnit(str("Vickers hardness"), QStringLiteral("MN m^-2")));
        put("Velocity of sound", NumberWithUnit(str("Velocity of sound"), QStringLiteral("m s^-1")));
        // The empty unit means that nothing may follow the number.
        put("Poissons ratio", NumberWithUnit(str("Poissons ratio"), QString()));
        put("Electrical resistivity", Text(str("Electrical resistivity")));
        put("Thermal Conductivity", Text(str("Thermal conductivity")));
        put("Refractive index", Text(str("Refractive index")));
        const QVariant reflectivity = NumberWithUnit(str("Reflectivity"), QStringLiteral("%"));
        // The column takes whole percentages: 90 is stored as an integer, while 90.5 would be left
        // out and not rounded.
        if (!reflectivity.isNull() && reflectivity.toDouble() == std::floor(reflectivity.toDouble()))
            put("Reflectivity", int(reflectivity.toDouble()));
        // pymatgen's thermal data take precedence over bodr's.
        replace("Melting Point,K", NumberWithUnit(str("Melting point"), QStringLiteral("K")));
        replace("Boiling Point,K", NumberWithUnit(str("Boiling point"), QStringLiteral("K")));
        // A text in place of the number, such as "no data", fails isDouble and writes no radius.
        // 1.35 is stored as 135.
        if (p.value(QLatin1String("Atomic radius")).isDouble())
            put("Atomic Radius", p.value(QLatin1String("Atomic radius")).toDouble() * 100.0);

        QStringList states;
        for (const QJsonValue& v : p.value(QLatin1String("Oxidation states")).toArray()) {
            const int n = v.toInt();
            // Positive states get an explicit sign, so 2, 0 and -1 read "+2, 0, -1", in the order
            // of the file.
            states << (n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n));
        }
        if (!states.isEmpty())
            put("Oxidation States", states.join(QStringLiteral(", ")));

        static const char* const kPotentials[] = {"First ionization potential", "Second ionization potential",
                                                  "Third ionization potential", "Fourth ionization potential",
                                                  "Fifth ionization potential"};
        const QJsonArray energies = p.value(QLatin1String("Ionization energies")).toArray();
        // An entry that is not a number is skipped without moving the others up, so the second
        // energy stays the second potential even if the first is missing.
        for (int i = 0; i < 5 && i < energies.size(); ++i)
            if (energies[i].isDouble())
                put(kPotentials[i], energies[i].toDouble());
    }
    return row;
}

// Inserts one row for every standard element in order of atomic number, including those known from
// the built-in table alone.
void CElementPropertiesImporter::Write(CLinesDbWriter& writer, const QString& literature) const
{
    for (int z = 1; z <= kStandardElementCount; ++z) {
        CLinesDbWriter::Row row = RowOf(z);
        // Asks the sources and not the row, which has its basic columns in any case. The
        // literature is thus credited just where bodr or pymatgen has an entry for the element.
        const bool sourced = m_bodr.find(z) != m_bodr.end() ||
                             m_pymatgen.contains(QLatin1String(StandardElements()[size_t(z - 1)].symbol));
        if (!literature.isEmpty() && sourced)
            row.emplace_back(QStringLiteral("List of the literature"), literature);
        writer.Insert(QLatin1String(Schema::kPropertyEn), row);
    }
}
