#include "data/ScratchDatabase.h"

#include "Dao.h"

#include <QDir>
#include <QTemporaryDir>

CScratchDatabase::CScratchDatabase() = default;

CScratchDatabase::~CScratchDatabase()
{
    Close();
}

void CScratchDatabase::Open()
{
    Close();
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvolin-search-XXXXXX"));
    if (!dir->isValid())
        CDaoException::Throw(DaoError::CannotOpenFile, dir->errorString());
    const QString path = dir->filePath(QStringLiteral("Search.dat"));
    auto db = std::make_unique<CDaoDatabase>(nullptr);
    db->Create(path);
    m_dir = std::move(dir);
    m_db = std::move(db);
    m_strPath = path;
}

void CScratchDatabase::Close()
{
    if (m_db && m_db->IsOpen())
        m_db->Close();
    m_db.reset();
    m_dir.reset();
    m_strPath.clear();
}
