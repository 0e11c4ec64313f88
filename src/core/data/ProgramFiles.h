#pragma once

#include <QString>
#include <QStringList>

// Where the program's files are, in one of two layouts.
//
// Portable: the program's own folder holds "Tarvo.dat" (a build folder, a
// copy carried on a stick). The lines database, the filters database with
// its scratch file and the workgroup file are all in that folder, and the
// templates are the "Reports" folder of the start-up folder or, failing
// that, of the program folder.
//
// Installed: the program lies in <prefix>/bin without a "Tarvo.dat" beside
// it, and <prefix>/share/tarvolin exists. The lines database and the shipped
// templates are read from there (never written); the filters database and
// the workgroup file are the user's, in the user's data folder
// ($XDG_DATA_HOME/tarvolin), or in the folder a laboratory names in the
// setting "DataFolder" for every user of the computer. The user's own
// templates in the data folder's "Reports" are offered beside the shipped
// ones.
class CProgramFiles {
public:
    enum class Layout { Portable, Installed };

    // The setting that names a laboratory's folder of the filters database
    // and the workgroup file, usually set system-wide.
    static constexpr const char* kDataFolderEntry = "DataFolder";
    // The folder below <prefix>/share and below the user's data home.
    static constexpr const char* kFolderName = "tarvolin";

    // What the installed layout takes from outside the program.
    struct DataPlaces {
        QString userDataHome; // $XDG_DATA_HOME, or ~/.local/share
        QString sharedFolder; // the setting "DataFolder"; empty when not set
    };

    // Everything in programFolder; the workgroup file is named after
    // programFile.
    static CProgramFiles Portable(const QString& programFolder, const QString& programFile);
    // The layout of the program file programFile, as the start-up decides it.
    static CProgramFiles Locate(const QString& programFile, const DataPlaces& places);
    // The data home and the setting of this user and computer.
    static DataPlaces SystemDataPlaces();
    // The layout of the running program.
    static CProgramFiles OfRunningProgram();

    Layout GetLayout() const { return m_layout; }
    bool IsInstalled() const { return m_layout == Layout::Installed; }
    QString ProgramFile() const { return m_strProgramFile; }
    QString ProgramFolder() const { return m_strProgramFolder; }
    // The folder of the lines database and the shipped templates.
    QString ShareFolder() const { return m_strShareFolder; }
    // The folder of the filters database, its scratch file and the
    // workgroup file.
    QString DataFolder() const { return m_strDataFolder; }
    // The data folder is the laboratory's (the setting), not the user's own.
    bool IsSharedDataFolder() const { return m_bShared; }

    QString LinesDbPath() const;
    QString FiltersDbPath() const;
    QString FiltersScratchPath() const;
    // The program file's name with its extension replaced by ".mdw": beside
    // the program file when portable, in the data folder when installed.
    QString WorkgroupFilePath() const;
    void SetProgramFile(const QString& path) { m_strProgramFile = path; }

    // The folders the templates are listed from, first the one whose
    // template wins when two have one of the same name; each with its
    // trailing '/'. startDir: the current folder at start-up.
    QStringList ReportsFolders(const QString& startDir) const;

    // Installed: makes the user's data folder (readable by the user alone)
    // and, in the data folder, a missing filters database and a missing
    // workgroup file with "Admin" and an empty password, as the set-up makes
    // them. Portable: nothing. Returns what went wrong, empty when nothing
    // did; files that exist are never replaced.
    QString PrepareDataFolder() const;

private:
    CProgramFiles() = default;

    Layout m_layout = Layout::Portable;
    QString m_strProgramFile;
    QString m_strProgramFolder;
    QString m_strShareFolder;
    QString m_strDataFolder;
    bool m_bShared = false;
    // A "DataFolder" setting that could not be taken (not an absolute path).
    QString m_strRefusedSetting;
};
