#pragma once

#include <QString>
#include <memory>

class CDaoDatabase;
class QTemporaryDir;

// A database of this computer for the search's temporary tables while the
// filters database is on a server: an empty database file in a temporary
// folder that only this user can read, opened in the engine's own
// workspace (a search needs no account's rights), removed with the object.
class CScratchDatabase {
public:
    CScratchDatabase();
    ~CScratchDatabase();
    CScratchDatabase(const CScratchDatabase&) = delete;
    CScratchDatabase& operator=(const CScratchDatabase&) = delete;

    // Makes the file and opens it; raises CDaoException when it cannot.
    void Open();
    // Closes the database and removes its folder.
    void Close();
    // Null until Open.
    CDaoDatabase* Database() const { return m_db.get(); }
    QString Path() const { return m_strPath; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CDaoDatabase> m_db;
    QString m_strPath;
};
