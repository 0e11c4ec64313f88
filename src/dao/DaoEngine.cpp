#include "DaoEngine.h"

#include "DaoException.h"
#include "DaoTypes.h"

#include <sodium.h>
#include <sqlite3.h>

CDaoEngine& CDaoEngine::Instance()
{
    static CDaoEngine engine;
    return engine;
}

void CDaoEngine::Init()
{
    if (m_bSimulateInitFailure)
        CDaoException::Throw(DaoError::EngineInit);
    if (m_bInitialized)
        return;
    if (sqlite3_initialize() != SQLITE_OK || sodium_init() < 0)
        CDaoException::Throw(DaoError::EngineInit);
    m_bInitialized = true;
}

void CDaoEngine::SetSystemDB(const QString& path)
{
    if (!m_bInitialized)
        CDaoException::Throw(DaoError::EngineInit);
    if (path.isEmpty())
        CDaoException::Throw(DaoError::NoWorkgroup, path);
    m_strSystemDB = path;
}

void CDaoEngine::Reset()
{
    m_bInitialized = false;
    m_bSimulateInitFailure = false;
    m_strSystemDB.clear();
}

void AfxDaoInit()
{
    CDaoEngine::Instance().Init();
}
CDaoEngine* AfxDaoGetEngine()
{
    return &CDaoEngine::Instance();
}
