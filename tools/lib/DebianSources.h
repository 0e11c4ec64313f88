#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The Debian packages the default lines database is built from, fetched with
// "apt-get download" and unpacked with "dpkg -x" into a cache folder:
// nothing is installed and no dependency is pulled in. A package already in
// the cache is not fetched again.
class CDebianSources {
public:
    explicit CDebianSources(const QString& cacheFolder);

    // All packages of the default build, and those of the element data that
    // every build takes.
    static QStringList Packages();
    static QStringList ElementPackages();

    // Downloads and unpacks what is missing of the packages; MkDbError when
    // apt-get or dpkg fails or a package lacks the file it is used for.
    void Fetch(const std::function<void(const QString&)>& log, const QStringList& packages = Packages());

    QString Root() const;
    QString SpectraXml() const;     // kalzium-data: NIST strong lines
    QString LineListFolder() const; // iraf-noao: comparison-lamp lists
    QString NeatLineList() const;   // neat: nebular lines with stages
    QString BodrFolder() const;     // bodr: elements, crystal structures, isotopes
    QString PymatgenJson() const;   // python3-pymatgen: periodic_table.json
    // "bodr 10-2, kalzium-data 4:22.12.3-1, ..." from the downloaded files.
    QString Versions(const QStringList& packages = Packages()) const;

private:
    QString DebOf(const QString& package) const;
    QString FileOf(const QString& package) const;
    QString m_strCache;
};
