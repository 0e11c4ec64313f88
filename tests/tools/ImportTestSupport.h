#pragma once

#include "DebianSources.h"
#include "LineRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

// Collects the lines an importer delivers.
struct CollectedLines {
    std::vector<LineRecord> lines;
    ImportReport report;
    LineSink Sink()
    {
        return [this](const LineRecord& line) {
            lines.push_back(line);
            return true;
        };
    }
};

// A cache folder of tarvo-mkdb in which the Debian packages are unpacked
// already, as small files of their forms, so that a build fetches nothing:
// the element packages always, the line lists when asked for.
class FakeDebianCache {
public:
    explicit FakeDebianCache(const QString& folder) : m_strFolder(folder), m_sources(folder)
    {
        Write(m_sources.BodrFolder() + QStringLiteral("/elements.xml"),
              R"(<list xmlns="http://www.xml-cml.org/schema">
  <atom id="H"><scalar dictRef="bo:atomicNumber">1</scalar><label dictRef="bo:name" value="Hydrogen" />
    <scalar dictRef="bo:family">Non-Metal</scalar></atom>
  <atom id="Fe"><scalar dictRef="bo:atomicNumber">26</scalar><label dictRef="bo:name" value="Iron" />
    <scalar dictRef="bo:family">Transition</scalar></atom>
</list>)");
        Write(m_sources.PymatgenJson(), R"({"Fe": {"Atomic radius": 1.4}})");
    }

    const QString& Folder() const { return m_strFolder; }

    void AddLineLists(const QByteArray& spectraXml, const QByteArray& neatList, const QByteArray& fearList,
                      const QByteArray& argonList)
    {
        Write(m_sources.SpectraXml(), spectraXml);
        Write(m_sources.NeatLineList(), neatList);
        Write(m_sources.LineListFolder() + QStringLiteral("/fear.dat"), fearList);
        Write(m_sources.LineListFolder() + QStringLiteral("/argon.dat"), argonList);
    }

private:
    static void Write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }

    QString m_strFolder;
    CDebianSources m_sources;
};
