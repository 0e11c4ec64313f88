#pragma once

// The engine a store test runs on. The same test sources build two test
// programs: one over the local files, one (TARVO_TEST_SERVER_ENGINE) over
// a fresh database of the test server, with the program's user a role
// there. The fixtures ask kServerEngine and TestEngine; the tests write and
// read the rows behind the program's back through TestFiltersDb.

#include "Dao.h"
#include "Fixture.h"

#include <gtest/gtest.h>
#include <memory>

#ifdef TARVO_TEST_SERVER_ENGINE
#include "PgTestServer.h"
constexpr bool kServerEngine = true;
using TestFiltersDb = pgtest::ServerFiltersDb;
#else
constexpr bool kServerEngine = false;
using TestFiltersDb = fixture::FiltersDb;
#endif

// A test about what only the local files have (their file, the engine's
// own errors, the open generation) is skipped on the server, saying so.
#define TARVO_LOCAL_FILES_ONLY(why)                                                                                    \
    do {                                                                                                               \
        if (kServerEngine)                                                                                             \
            GTEST_SKIP() << "about the local files only: " << why;                                                     \
    } while (0)

class TestEngine {
public:
    static constexpr const char* kPassword = "store-test-pw";

    // The server build: a new database with the schema and a user named
    // after userBase (a unique suffix added). Fails or skips the test
    // without a server (TARVO_NEED_SERVER). Nothing for the local build.
    void Start(const QString& userBase)
    {
#ifdef TARVO_TEST_SERVER_ENGINE
        TARVO_NEED_SERVER();
        m_server = std::make_unique<pgtest::ServerDatabase>();
        m_strUser = m_server->NewUser(userBase, QLatin1String(kPassword));
        m_workspace = m_server->LogOn(m_strUser, QLatin1String(kPassword));
#else
        m_strUser = userBase;
#endif
    }
    QString UserName() const
    {
        return m_strUser;
    }
    // The rows behind the program's back: the server owner's view, or the
    // folder's filters database file (made when create).
    std::unique_ptr<TestFiltersDb> RawDb(fixture::TestFolder& folder, bool create)
    {
#ifdef TARVO_TEST_SERVER_ENGINE
        (void)folder;
        (void)create;
        return std::make_unique<pgtest::ServerFiltersDb>(
            m_server->Conninfo(m_server->OwnerName(), m_server->OwnerPassword()));
#else
        if (create)
            return folder.MakeFiltersDb();
        return std::make_unique<fixture::FiltersDb>(folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)));
#endif
    }
    // The filters database as the program opens it: in the user's server
    // workspace, or the folder's file in the default workspace.
    std::unique_ptr<CDaoDatabase> OpenFiltersDb(fixture::TestFolder& folder)
    {
#ifdef TARVO_TEST_SERVER_ENGINE
        (void)folder;
        auto db = std::make_unique<CDaoDatabase>(m_workspace.get());
        db->Open(m_server->Uri());
#else
        auto db = std::make_unique<CDaoDatabase>(nullptr);
        db->Open(folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)));
#endif
        return db;
    }
    // The program logs on as another user, a new role on the server (named
    // after base): the filters database is opened again in that user's
    // workspace. Returns the user's name (base on the local files).
    QString SwitchUser(const QString& base, std::unique_ptr<CDaoDatabase>& filtersDb, fixture::TestFolder& folder)
    {
#ifdef TARVO_TEST_SERVER_ENGINE
        if (m_server->UniqueName(base) == m_strUser)
            return m_strUser;
        filtersDb.reset();
        m_strUser = m_server->NewUser(base, QLatin1String(kPassword));
        m_workspace = m_server->LogOn(m_strUser, QLatin1String(kPassword));
        filtersDb = OpenFiltersDb(folder);
        return m_strUser;
#else
        (void)filtersDb;
        (void)folder;
        return base;
#endif
    }
    CDaoWorkspace* Workspace() const
    {
        return m_workspace.get();
    }
#ifdef TARVO_TEST_SERVER_ENGINE
    pgtest::ServerDatabase* Server() const
    {
        return m_server.get();
    }
#endif
    // After the databases opened in the workspace are gone.
    void Stop()
    {
        m_workspace.reset();
#ifdef TARVO_TEST_SERVER_ENGINE
        m_server.reset();
#endif
    }

private:
    QString m_strUser;
    std::unique_ptr<CDaoWorkspace> m_workspace;
#ifdef TARVO_TEST_SERVER_ENGINE
    std::unique_ptr<pgtest::ServerDatabase> m_server;
#endif
};
