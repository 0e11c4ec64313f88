#pragma once

#include "data/LogOnPlace.h"
#include "data/ProgramFiles.h"

#include <QString>
#include <memory>

class CDaoDatabase;
class CDaoWorkspace;
class CScratchDatabase;

// The program's three files where its layout puts them and the objects over
// them from log-on to log-off: the user's workspace, the lines database
// (read-only) and the filters database. Opening checks that every table the
// program needs is there; closing compacts the filters database. With a
// server as the log-on's place, the workspace and the filters database are
// the server's, and the search gets a scratch database of this computer.
class CAppDatabases {
public:
    explicit CAppDatabases(const CProgramFiles& files);
    ~CAppDatabases();
    CAppDatabases(const CAppDatabases&) = delete;
    CAppDatabases& operator=(const CAppDatabases&) = delete;

    QString LinesDbPath() const;
    QString FiltersDbPath() const;
    // The filters database as messages name it: its file, or the server's
    // address.
    QString FiltersDbName() const;
    QString FiltersScratchPath() const;
    // The program file's name with its extension replaced by ".mdw".
    QString WorkgroupFilePath() const;
    void SetProgramFile(const QString& path) { m_files.SetProgramFile(path); }
    // Makes the file the engine's system database; a message when the engine
    // cannot start.
    static void SetWorkgroupFile(const QString& path);

    // The workspace of a log-on attempt, kept until Close (or FreeWorkspace).
    CDaoWorkspace* AllocWorkspace();
    void FreeWorkspace();
    CDaoWorkspace* Workspace() const { return m_workspace.get(); }
    CDaoDatabase* LinesDb() const { return m_linesDb.get(); }
    CDaoDatabase* FiltersDb() const { return m_filtersDb.get(); }
    // Where the search keeps its tables: the filters database when it is a
    // file, else the scratch database (null until Open succeeded).
    CDaoDatabase* ScratchDb() const;

    // Where the next log-on goes; this computer until set.
    void SetPlace(const LogOnPlace& place) { m_place = place; }
    const LogOnPlace& Place() const { return m_place; }
    bool IsServer() const { return m_place.bServer; }

    // Logs the user on in the workspace, against the workgroup file or the
    // server of the place; the message of a bad account or another error
    // (a server that cannot be reached among them) on failure.
    bool CreateUserWorkspace(const QString& user, const QString& password);
    // Opens both databases in the workspace and checks the filters database's
    // pages and the tables of both; on failure message 61248 with both paths
    // and the engine's description, which names a missing table and its file.
    // On a server the filters database listens for the changes of others.
    bool Open(const QString& linesPassword);
    // On a server: the message for a lines database of this computer that is
    // not the one the server's filters were made with; empty otherwise.
    QString LinesVersionWarning() const;
    // Closes what is open and frees the workspace; when the last Open
    // succeeded, compacts the filters database first.
    void Close();

private:
    // The filters database on the server of the place, and the checks of both.
    void OpenOnServer(CDaoDatabase& linesDb, CDaoDatabase& filtersDb);
    // Raises the missing-table message, naming the table and its database,
    // when one of the tables the program reads is not in either database.
    void CheckTablesPresent(CDaoDatabase& linesDb, CDaoDatabase& filtersDb) const;

    CProgramFiles m_files;
    std::unique_ptr<CDaoWorkspace> m_workspace;
    std::unique_ptr<CDaoDatabase> m_linesDb;
    std::unique_ptr<CDaoDatabase> m_filtersDb;
    std::unique_ptr<CScratchDatabase> m_scratch;
    LogOnPlace m_place;
    bool m_bOpened = false; // the last Open succeeded
};

// Gives the logged-on user the right to create tables in the filters database.
void GrantCreateTablesRight(CDaoDatabase& filtersDb);
