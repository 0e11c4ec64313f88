#pragma once

#include "LinesDbWriter.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <map>

// Element properties for table PropertyEn from the Blue Obelisk Data
// Repository (bodr: elements.xml, crystalstructures.xml, space-groups.xml,
// isotopes.xml) and from pymatgen's periodic_table.json. Only what these
// sources state is filled; every other column stays NULL. Units as the
// property pages show them: radii in pm, moduli in GPa, hardness in MN m^-2,
// temperatures in K, density in g/cm^3, molar volume in cm^3/mol,
// ionisation potentials in eV.
class CElementPropertiesImporter {
public:
    // Either folder may be empty when its package is not at hand.
    CElementPropertiesImporter(const QString& bodrFolder, const QString& pymatgenJson);

    // Reads the sources; MkDbError when a given file cannot be read or parsed.
    void Load();

    // The row of element z (1..110): column name -> value, NULLs left out.
    CLinesDbWriter::Row RowOf(int z) const;
    // Writes the 110 rows into PropertyEn.
    void Write(CLinesDbWriter& writer, const QString& literature) const;

    // Helpers, public for the tests.
    // HTML of pymatgen's values as text: "<sup>-8</sup>" -> "^-8", entities decoded.
    static QString CleanText(const QString& html);
    // The number of "1811 K" when the rest is exactly unit ("" for none);
    // null for "no data", "about 1800 K" and other qualified values.
    static QVariant NumberWithUnit(const QString& html, const QString& unit);
    // Electrons per shell K..Q (n = 1..7) of a configuration such as
    // "Ar 3d6 4s2", cores expanded through the given configurations of the
    // noble gases; empty when the text cannot be read.
    static std::vector<int> ShellCounts(const QString& configuration, const QHash<QString, QString>& configurations);

private:
    struct BodrElement {
        QHash<QString, QString> scalars; // dictRef without "bo:" -> text
        QString name;
        QString crystal;
        int mostAbundantMass = 0;
    };
    void LoadBodr();
    void LoadPymatgen();

    QString m_strBodr;
    QString m_strPymatgen;
    std::map<int, BodrElement> m_bodr;
    QHash<QString, QString> m_configurations; // symbol -> bodr configuration
    QJsonObject m_pymatgen;
};
