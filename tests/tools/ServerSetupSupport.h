#pragma once

// What the tests of tarvo-mkdb's server runs share: running the tool as an
// administrator does, and a local laboratory's files to copy.
#include "Fixture.h"
#include "Workgroup.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <unistd.h>

namespace servertool {

struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

inline ToolRun RunTool(const QStringList& args, const QString& password = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    // The tool reads the lines-database password setting; keep it away from
    // the user's.
    static QTemporaryDir config;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    // No terminal to ask on either, also when the tests run in one.
    p.setChildProcessModifier([] { ::setsid(); });
    // No terminal to ask on: the password comes from PGPASSWORD or not at all.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QDir(QStringLiteral(TARVO_TOOLS_DIR)).filePath(QStringLiteral("tarvo-mkdb")), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A local laboratory: Admin, anna (an administrator) and bob in the
// workgroup file; in the filters database trees of both, a filter each, and
// rows no tree shows.
struct LocalFiles {
    fixture::TestFolder folder;
    QString workgroup;
    QString anna, bob;
    QByteArray annaFilter = QByteArray("\x00\x01stored form\xff", 14);

    explicit LocalFiles(const QString& annaName, const QString& bobName) : anna(annaName), bob(bobName)
    {
        workgroup = folder.MakeWorkgroup();
        CDaoWorkgroup wg(workgroup);
        const QString admin = QStringLiteral("Admin");
        wg.CreateUser(admin, anna, QStringLiteral("pid0000000001"), QStringLiteral("old-a"));
        wg.CreateUser(admin, bob, QStringLiteral("pid0000000002"), QStringLiteral("old-b"));
        wg.AddMembership(admin, anna, QStringLiteral("Admins"), QString());
        auto db = folder.MakeFiltersDb();
        // Children made before their parents' siblings, and a subgroup whose
        // key is smaller than its parent's.
        const int metals = db->AddGroup(QStringLiteral("Metals"), 0, anna, fixture::StateText({0, 1, 2}));
        const int iron = db->AddGroup(QStringLiteral("Iron's kin"), metals, anna, fixture::StateText({0, 1}));
        db->AddGroup(QStringLiteral("Gases"), 0, anna, fixture::StateText({5}));
        db->AddGroup(QStringLiteral("Deep"), iron, anna, fixture::StateText({1}));
        const int bobs = db->AddGroup(QStringLiteral("Metals"), 0, bob, fixture::StateText({3}));
        db->AddGroup(QStringLiteral("Lost"), 9999, anna, fixture::StateText({1}));
        db->AddGroup(QStringLiteral("Stranger's"), 0, QStringLiteral("ghost"), fixture::StateText({1}));
        db->AddFilter(QStringLiteral("Steel"), iron, anna, annaFilter);
        db->AddFilter(QStringLiteral("Bob's"), bobs, bob, QByteArray("b"));
        db->AddFilter(QStringLiteral("Orphan"), 8888, anna, QByteArray("o"));
        // The table as the identification store makes it.
        db->Exec(QStringLiteral("CREATE TABLE Identifications (Name TEXT(50), User TEXT(50), Saved TEXT(30), "
                                "Contents BLOB, ContentsSize INTEGER)"));
        db->Exec(QStringLiteral("INSERT INTO Identifications VALUES ('Peaks 1', '%1', '2026-12-01T10:00:00', "
                                "X'0102', 2)")
                     .arg(anna));
    }
    QString Filters() const { return folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)); }
    // A lines database of this version beside the filters database.
    QString Lines(const QString& version)
    {
        folder.MakeLinesDb()->SetVersion(version);
        return folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile));
    }
};

} // namespace servertool
