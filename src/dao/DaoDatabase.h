#pragma once

#include "DaoTypes.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
namespace dao {
class FileLock;
class PgConnection;
} // namespace dao
class CDaoWorkspace;
class CDaoDatabase;
class CDaoRecordset;

struct CDaoTableDefInfo {
    QString m_strName;
    bool m_bUpdatable = false;
    long m_lAttributes = 0;  // dbTemporaryTable for a table of the temporary store
    long m_lRecordCount = 0; // secondary information only
};

// One container of a database ("Databases", "Relationships", "Tables"); its
// permissions are those of the workspace's user, kept in the workgroup file.
class CDaoContainer {
public:
    CDaoContainer(CDaoDatabase* db, QString name) : m_pDatabase(db), m_strName(std::move(name)) {}
    const QString& GetName() const { return m_strName; }
    long GetPermissions() const;
    void SetPermissions(long permissions);
    bool GetInherit() const;
    void SetInherit(bool inherit);

private:
    CDaoDatabase* m_pDatabase;
    QString m_strName;
};

// A database file opened in a workspace, or a database on a PostgreSQL
// server opened in a server workspace (a path "postgresql://host:port/db").
// The same statements run on both: the layer rewrites the program's SQL for
// the server (SqlRewrite.h).
class CDaoDatabase {
public:
    explicit CDaoDatabase(CDaoWorkspace* workspace = nullptr);
    virtual ~CDaoDatabase();
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Opens the file. Raises CDaoException: FileNotFound for a missing file,
    // UnrecognizedFormat for a file that is not a database, CorruptDatabase for
    // a truncated or damaged one, BadPassword when the connect string's
    // ";pwd=" does not match the database password (also when the database
    // has one and none is given), CannotOpenFile when writing was asked and
    // the file is read-only on disk, FileInUse when another connection holds
    // it exclusively.
    //
    // A server path opens the database in the workspace's server session
    // (the workspace must be a server workspace of that server; ObjectClosed
    // otherwise): exclusive and connect mean nothing there.
    void Open(const QString& path, bool exclusive = false, bool readOnly = false, const QString& connect = QString());
    // Creates a new empty database file; DatabaseExists when it exists.
    void Create(const QString& path);
    void Close();
    bool IsOpen() const { return m_db != nullptr || m_pServer != nullptr; }
    bool IsServer() const { return m_pServer != nullptr; }
    bool CanUpdate() const { return IsOpen() && !m_bReadOnly; }
    QString GetName() const { return m_strPath; }
    CDaoWorkspace* Workspace() const { return m_pWorkspace; }

    // ItemNotFound when the table does not exist (tables of the temporary
    // store included).
    void GetTableDefInfo(const QString& name, CDaoTableDefInfo& info, int infoLevel = AFX_DAO_PRIMARY_INFO);
    short GetTableDefCount();
    void GetTableDefInfo(int index, CDaoTableDefInfo& info, int infoLevel = AFX_DAO_PRIMARY_INFO);
    // ItemNotFound when the table does not exist.
    void DeleteTableDef(const QString& name);

    // Runs one statement (INSERT, UPDATE, DELETE, DDL) in one transaction.
    void Execute(const QString& sql, int options = dbFailOnError);
    // Gives the pages that dropped tables left in the connection's temporary
    // store back to the system, so that a large scratch table costs memory
    // only while it exists.
    void ShrinkTemporaryStore();
    // Number of rows the last Execute changed.
    long GetRecordsAffected() const { return m_lRecordsAffected; }
    // The key of the row that the last INSERT run through this connection
    // added; rows other connections add meanwhile never change it.
    long long GetLastInsertId() const { return m_llLastInsertId; }

    // The file's open generation as it was when this connection opened it:
    // a number that StartGenerationIfUnused raised each time it found the
    // file open in no connection of this layer; 0 for a file it never
    // raised. While this connection stays open no other connection can
    // raise it, so every connection that opens the file meanwhile reads the
    // same number, and a connection that read a smaller one has closed.
    long long GetOpenGeneration() const { return m_llGeneration; }
    // Raises the open generation of the database file at path when no
    // connection of this layer has the file open; nothing otherwise, and
    // nothing when the file cannot be written. Run it before Open, on a
    // file already known to be a sound database of the right kind: it
    // writes into the file (the layer's own table of values).
    static void StartGenerationIfUnused(const QString& path);

    // The engine's quick check of the whole file; raises CorruptDatabase,
    // naming the file and giving the engine's findings, when it is damaged.
    void CheckIntegrity();
    // The names of the tables in a database file, read without the database
    // password (which guards the program's own open, not the file's
    // contents); the same errors as Open for a missing or unusable file.
    static QStringList TableNamesInFile(const QString& path);

    // Makes the other open database readable by this connection's statements
    // under the schema name, read-only; its tables are then found by their
    // names when this database has none of that name.
    void AttachReadOnly(const CDaoDatabase& other, const QString& schema);
    // The same, unless the other database's file is attached under the
    // schema name already: false then, and nothing is done. A schema name
    // that reads another file is detached from it first. Attaching costs a
    // read of the other file's schema, and a detach ends every recordset's
    // statement: a connection that searches another database again and
    // again keeps it attached until Detach or Close.
    bool KeepAttachedReadOnly(const CDaoDatabase& other, const QString& schema);
    void Detach(const QString& schema);

    // Change notifications of a server database: after Listen, the server's
    // notifications on the channel are collected while statements run and
    // when TakeNotifications is called; the socket becomes readable when one
    // arrives (watch it with a socket notifier, then call
    // TakeNotifications). The socket may change after the connection was
    // made again, so ask for it after a ServerConnectionLost and whenever
    // TakeNotifications returns: once the server has ended the session it
    // is -1 until the next statement makes the connection again. A file
    // database has no notifications: Listen does nothing, the socket is -1.
    void Listen(const QString& channel);
    int NotificationSocket() const;
    // The payloads received since the last call.
    QStringList TakeNotifications();

    // Changes the database password (exclusive open needed); an empty new
    // password removes it.
    void NewPassword(const QString& oldPassword, const QString& newPassword);

    short GetContainerCount();
    // ItemNotFound for an index out of range.
    CDaoContainer GetContainer(short index);

    // Layer internals.
    sqlite3* Handle() const;
    // The server session of a server database; ObjectClosed for a file.
    dao::PgConnection& ServerConnection() const;
    // The column that keys the rows of a server table (its primary key),
    // empty for a table without one.
    QString ServerKeyColumn(const QString& table);
    QString CanonicalPath() const { return m_strCanonicalPath; }
    // Raises NoPermission unless the workspace's user may create tables here.
    void CheckCreatePermission();
    int NextTempId() { return ++m_nTempCounter; }
    // Recordsets close with their database.
    void RegisterRecordset(CDaoRecordset* rs);
    void UnregisterRecordset(CDaoRecordset* rs);
    // The open recordsets let go of the statements that stand on their
    // current rows: the engine drops no table and detaches no database while
    // another statement of the connection is running.
    void ReleaseRecordsetStatements();
    void SetRecordsAffected(long n) { m_lRecordsAffected = n; }

private:
    void OpenFile(const QString& path, bool exclusive, bool readOnly, bool create);

    CDaoWorkspace* m_pWorkspace;
    sqlite3* m_db = nullptr;
    std::shared_ptr<dao::PgConnection> m_pServer;
    std::vector<std::pair<QString, QString>> m_serverKeys; // table, key column
    std::unique_ptr<dao::FileLock> m_pLock;
    std::vector<CDaoRecordset*> m_recordsets;
    bool m_bReadOnly = false;
    QString m_strPath;
    QString m_strCanonicalPath;
    // The files attached to this connection, by schema name.
    std::map<QString, QString> m_attachments;
    // The temporary store's journal mode, once read.
    QString m_strTempJournalMode;
    long m_lRecordsAffected = 0;
    long long m_llLastInsertId = 0;
    long long m_llGeneration = 0;
    int m_nTempCounter = 0;
};
