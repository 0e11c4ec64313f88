#pragma once

#include "data/ProgramFiles.h"

#include <QString>
#include <memory>

class CDaoDatabase;
class CDaoWorkspace;

// The program's three files where its layout puts them and the objects over
// them from log-on to log-off: the user's workspace, the lines database
// (read-only) and the filters database. Opening checks that every table the
// program needs is there; closing compacts the filters database.
class CAppDatabases {
public:
    explicit CAppDatabases(const CProgramFiles& files);
    ~CAppDatabases();
    CAppDatabases(const CAppDatabases&) = delete;
    CAppDatabases& operator=(const CAppDatabases&) = delete;

    QString LinesDbPath() const;
    QString FiltersDbPath() const;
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

    // Logs the user on in the workspace; the message of a bad account or
    // another error on failure.
    bool CreateUserWorkspace(const QString& user, const QString& password);
    // Opens both databases in the workspace and checks the filters database's
    // pages and the tables of both; on failure message 61248 with both paths
    // and the engine's description, which names a missing table and its file.
    bool Open(const QString& linesPassword);
    // Closes what is open and frees the workspace; when the last Open
    // succeeded, compacts the filters database first.
    void Close();

private:
    CProgramFiles m_files;
    std::unique_ptr<CDaoWorkspace> m_workspace;
    std::unique_ptr<CDaoDatabase> m_linesDb;
    std::unique_ptr<CDaoDatabase> m_filtersDb;
    bool m_bOpened = false; // the last Open succeeded
};

// Gives the logged-on user the right to create tables in the filters database.
void GrantCreateTablesRight(CDaoDatabase& filtersDb);
