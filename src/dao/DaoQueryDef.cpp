#include "DaoQueryDef.h"

#include "DaoDatabase.h"
#include "DaoException.h"
#include "SqlRewrite.h"
#include "SqliteUtil.h"

struct CDaoQueryDef::Prepared {
    daosql::Statement statement;
};

CDaoQueryDef::CDaoQueryDef(CDaoDatabase* db) : m_pDatabase(db) {}

CDaoQueryDef::~CDaoQueryDef() = default;

void CDaoQueryDef::Create(const QString& name, const QString& sql)
{
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    m_strName = name;
    SetSQL(sql);
    m_bOpen = true;
}

void CDaoQueryDef::SetSQL(const QString& sql)
{
    if (sql != m_strSQL)
        m_pPrepared.reset();
    m_strSQL = sql;
}

void CDaoQueryDef::SetParamValue(int index, const CDaoVariant& value)
{
    if (index < 0)
        CDaoException::Throw(DaoError::ItemNotFound);
    if (static_cast<size_t>(index) >= m_params.size())
        m_params.resize(static_cast<size_t>(index) + 1);
    m_params[static_cast<size_t>(index)] = value;
}

void CDaoQueryDef::Close()
{
    m_pPrepared.reset();
    m_bOpen = false;
}

void CDaoQueryDef::Execute(int options)
{
    if (!m_bOpen || !m_pDatabase || !m_pDatabase->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    if (m_params.empty()) {
        m_pDatabase->Execute(m_strSQL, options);
        m_lRecordsAffected = m_pDatabase->GetRecordsAffected();
        m_llLastInsertId = m_pDatabase->GetLastInsertId();
        return;
    }
    sqlite3* db = m_pDatabase->Handle();
    if (!m_pPrepared) {
        auto prepared = std::make_unique<Prepared>();
        prepared->statement = daosql::Statement(db, RewriteJetSql(m_strSQL), m_pDatabase->GetName());
        // As a statement run on the database: a read-only one writes only
        // its temporary store.
        if (!m_pDatabase->CanUpdate() && !sqlite3_stmt_readonly(prepared->statement.get()) &&
            !m_strSQL.trimmed().left(40).toUpper().contains(QLatin1String("TEMP")))
            CDaoException::Throw(DaoError::ReadOnly, m_pDatabase->GetName());
        m_pPrepared = std::move(prepared);
    }
    daosql::Statement& st = m_pPrepared->statement;
    st.Reset();
    for (size_t i = 0; i < m_params.size(); ++i)
        st.Bind(static_cast<int>(i) + 1, m_params[i]);
    try {
        while (st.Step()) {
        }
    } catch (const CDaoException&) {
        st.Reset();
        throw;
    }
    st.Reset();
    m_lRecordsAffected = sqlite3_changes(db);
    m_llLastInsertId = sqlite3_last_insert_rowid(db);
    m_pDatabase->SetRecordsAffected(m_lRecordsAffected);
}
