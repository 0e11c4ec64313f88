// tarvo-mkdb: builds the databases Tarvolin finds next to its program.
#include "DaoException.h"
#include "LinesDbWriter.h"
#include "MkDb.h"
#include "OwnerPassword.h"
#include "ServerSetup.h"
#include "ServerUrl.h"
#include "data/ProgramFiles.h"
#include "platform/Settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>

namespace {
const char* const kDescription =
    "Builds the databases of Tarvolin.\n"
    "\n"
    "Without options it builds the lines database \"Tarvo.dat\" next to this program from real\n"
    "public data: the NIST Atomic Spectra Database exports shipped with Tarvolin (data/nist) and\n"
    "the Debian packages kalzium-data, iraf-noao, neat, bodr and python3-pymatgen, which it\n"
    "fetches with \"apt-get download\" and unpacks with \"dpkg -x\" into the cache folder; nothing\n"
    "is installed. A line that two sources give is stored once, from the first of them. With\n"
    "--nist-asd or --csv it imports those line lists instead. Every lines database takes its\n"
    "elements and their properties from bodr and python3-pymatgen.\n"
    "The lines database gets the password of the setting LinesDbPassword (default: the\n"
    "program's default). A database is written to a scratch file and put in place only when\n"
    "the whole build succeeded, so a failed build never changes an existing database.\n"
    "\n"
    "--filters and --workgroup make a new empty filters database and a new workgroup file;\n"
    "they never replace an existing file. Given alone, they build no lines database. The\n"
    "workgroup file holds the password hashes and is made readable by its owner only (0600);\n"
    "a replaced lines database keeps its mode.\n"
    "\n"
    "--server-init URL sets up the shared tables, roles and rules of Tarvolin on an empty\n"
    "database of a PostgreSQL server (postgresql://[user@]host[:port]/database; the host may be\n"
    "the folder of the server's socket, as %2Fvar%2Frun%2Fpostgresql) and makes its first\n"
    "administrator (--admin NAME, default Admin) with a new random password, which it prints\n"
    "once. It refuses a database that holds any table already. --server-import URL --filters\n"
    "FILE --workgroup FILE copies the accounts of a local workgroup file to that server, each\n"
    "with a new random password printed once (members of Admins become administrators), and\n"
    "their groups, filters and identifications from the filters database, all or nothing. It\n"
    "connects as the user of the URL, or the login name, who must own the database; a password\n"
    "comes from ~/.pgpass or PGPASSWORD, never from the command line. See docs/SERVER.md.\n"
    "\n"
    "Installed (in <prefix>/bin beside <prefix>/share/tarvolin), it writes a lines database\n"
    "only where --out names one, and keeps the downloaded packages in the user's cache folder.\n"
    "\n"
    "Exit codes: 0 done, 1 bad command line, 2 missing or unreadable input or nothing to\n"
    "import, 3 the Debian packages could not be fetched, 4 an output cannot be written (or the\n"
    "server's database is not as needed), 5 the server cannot be reached or refuses the account.";

QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

int Fail(int code, const QString& message)
{
    QTextStream err(stderr);
    err << "tarvo-mkdb: " << message << Qt::endl;
    return code;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo-mkdb"));
    QCoreApplication::setApplicationVersion(QLatin1String(TARVO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption outOption(
        QStringLiteral("out"),
        QStringLiteral("The lines database to write (default: Tarvo.dat next to this program; needed when installed)."),
        QStringLiteral("FILE"));
    const QCommandLineOption cacheOption(
        QStringLiteral("cache"),
        QStringLiteral("Folder for the downloaded Debian packages (default: data-cache next to this program; "
                       "installed: tarvolin/data-cache in the user's cache folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption asdOption(QStringLiteral("nist-asd"),
                                       QStringLiteral("Import the NIST ASD lines form's text output (*.txt) in DIR "
                                                      "instead of the default data; may be repeated."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption csvOption(
        QStringLiteral("csv"),
        QStringLiteral("Import the CSV line lists (*.csv) in DIR instead of the default data; may be repeated."),
        QStringLiteral("DIR"));
    const QCommandLineOption filtersOption(
        QStringLiteral("filters"), QStringLiteral("Make a new empty filters database FILE."), QStringLiteral("FILE"));
    const QCommandLineOption workgroupOption(QStringLiteral("workgroup"),
                                             QStringLiteral("Make a new workgroup file FILE."), QStringLiteral("FILE"));
    const QCommandLineOption serverInitOption(
        QStringLiteral("server-init"),
        QStringLiteral("Set up Tarvolin's tables, roles and rules on the empty server database URL."),
        QStringLiteral("URL"));
    const QCommandLineOption serverImportOption(
        QStringLiteral("server-import"),
        QStringLiteral("Copy the accounts of --workgroup and their rows of --filters to the server database URL."),
        QStringLiteral("URL"));
    const QCommandLineOption adminOption(
        QStringLiteral("admin"),
        QStringLiteral("With --server-init: the name of the first administrator (default: Admin)."),
        QStringLiteral("NAME"));
    const QCommandLineOption linesOption(
        QStringLiteral("lines"),
        QStringLiteral("With --server-init or --server-import: the lines database whose version the server records "
                       "(default: the one Tarvolin finds beside this program or in its share folder)."),
        QStringLiteral("FILE"));
    parser.addOptions({outOption, cacheOption, asdOption, csvOption, filtersOption, workgroupOption, serverInitOption,
                       serverImportOption, adminOption, linesOption});
    if (!parser.parse(QCoreApplication::arguments()))
        return Fail(MkDb::kUsage, parser.errorText() + QStringLiteral("\nTry \"tarvo-mkdb --help\"."));
    if (parser.isSet(QStringLiteral("help"))) {
        Out() << parser.helpText();
        return MkDb::kOk;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        Out() << "tarvo-mkdb " << TARVO_VERSION << Qt::endl;
        return MkDb::kOk;
    }
    if (!parser.positionalArguments().isEmpty())
        return Fail(MkDb::kUsage, QStringLiteral("unexpected argument \"%1\"\nTry \"tarvo-mkdb --help\".")
                                      .arg(parser.positionalArguments().first()));

    const auto log = [](const QString& text) { Out() << text << Qt::endl; };
    const bool linesOptions =
        parser.isSet(outOption) || parser.isSet(asdOption) || parser.isSet(csvOption) || parser.isSet(cacheOption);
    if (parser.isSet(serverInitOption) || parser.isSet(serverImportOption) || parser.isSet(adminOption) ||
        parser.isSet(linesOption)) {
        const bool init = parser.isSet(serverInitOption);
        const bool import = parser.isSet(serverImportOption);
        QString wrong;
        if (init == import)
            wrong = init ? QStringLiteral("give --server-init and --server-import in two runs")
                         : QStringLiteral("--admin and --lines belong to a server run (--server-init or "
                                          "--server-import)");
        else if (linesOptions)
            wrong = QStringLiteral("a server run builds no lines database; leave out --out, --cache, --nist-asd "
                                   "and --csv");
        else if (init && (parser.isSet(filtersOption) || parser.isSet(workgroupOption)))
            wrong = QStringLiteral("--server-init reads no local file; --filters and --workgroup belong to "
                                   "--server-import");
        else if (import && (!parser.isSet(filtersOption) || !parser.isSet(workgroupOption)))
            wrong = QStringLiteral("--server-import needs the local files: --filters FILE and --workgroup FILE");
        else if (import && parser.isSet(adminOption))
            wrong = QStringLiteral("--admin belongs to --server-init");
        else if (parser.values(init ? serverInitOption : serverImportOption).size() > 1)
            wrong = QStringLiteral("name one server database");
        if (!wrong.isEmpty())
            return Fail(MkDb::kUsage, wrong + QStringLiteral("\nTry \"tarvo-mkdb --help\"."));
        QString lines = parser.value(linesOption);
        if (lines.isEmpty()) {
            const QString found = CProgramFiles::Locate(QCoreApplication::applicationFilePath(), {}).LinesDbPath();
            if (QFileInfo(found).isFile())
                lines = found;
        } else if (!QFileInfo(lines).isFile()) {
            return Fail(MkDb::kInput, QStringLiteral("The lines database %1 is not there.").arg(lines));
        }
        try {
            if (init) {
                const ServerUrl url = ParseServerUrl(parser.value(serverInitOption));
                ServerSetup::Init(url, parser.isSet(adminOption) ? parser.value(adminOption) : QStringLiteral("Admin"),
                                  lines, OwnerPassword(url), log);
            } else {
                const ServerUrl url = ParseServerUrl(parser.value(serverImportOption));
                ServerSetup::Import(url, parser.value(filtersOption), parser.value(workgroupOption), lines,
                                    OwnerPassword(url), log);
            }
        } catch (const MkDbError& e) {
            return Fail(e.Code(), e.Message());
        }
        return MkDb::kOk;
    }

    const QDir programDir(QCoreApplication::applicationDirPath());
    const bool lines = linesOptions || (!parser.isSet(filtersOption) && !parser.isSet(workgroupOption));
    // An installed copy's folder is the system's bin folder: a lines database
    // written there would turn the installed program into a portable one.
    const bool installed = CProgramFiles::Locate(QCoreApplication::applicationFilePath(), {}).IsInstalled();
    if (installed && lines && !parser.isSet(outOption))
        return Fail(MkDb::kUsage, QStringLiteral("name the lines database to write with --out FILE; an installed "
                                                 "tarvo-mkdb writes none beside itself.\nTry \"tarvo-mkdb --help\"."));
    const QString defaultCache = installed ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                                                 QStringLiteral("/tarvolin/data-cache")
                                           : programDir.filePath(QStringLiteral("data-cache"));
    try {
        if (parser.isSet(workgroupOption)) {
            MkDb::CreateWorkgroupFile(parser.value(workgroupOption));
            log(QStringLiteral("Wrote the workgroup file %1.").arg(QDir(parser.value(workgroupOption)).absolutePath()));
        }
        if (parser.isSet(filtersOption)) {
            MkDb::CreateFiltersDatabase(parser.value(filtersOption));
            log(QStringLiteral("Wrote the filters database %1.").arg(QDir(parser.value(filtersOption)).absolutePath()));
        }
        if (lines) {
            MkDb::LinesBuild build;
            build.out =
                parser.isSet(outOption) ? parser.value(outOption) : programDir.filePath(QStringLiteral("Tarvo.dat"));
            build.cache = parser.isSet(cacheOption) ? parser.value(cacheOption) : defaultCache;
            build.nistAsd = parser.values(asdOption);
            build.csv = parser.values(csvOption);
            build.password = TarvoSettings::LinesDbPassword();
            MkDb::BuildLinesDatabase(build, log);
        }
    } catch (const MkDbError& e) {
        return Fail(e.Code(), e.Message());
    } catch (const CDaoException& e) {
        return Fail(MkDb::kOutput, e.GetDescription());
    } catch (const std::exception& e) {
        return Fail(MkDb::kOutput, QString::fromLocal8Bit(e.what()));
    }
    return MkDb::kOk;
}
