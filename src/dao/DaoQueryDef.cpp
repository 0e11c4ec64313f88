#include "DaoQueryDef.h"

#include "DaoDatabase.h"
#include "DaoException.h"

void CDaoQueryDef::Create(const QString& name, const QString& sql)
{
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    m_strName = name;
    m_strSQL = sql;
    m_bOpen = true;
}

void CDaoQueryDef::Execute(int options)
{
    if (!m_bOpen || !m_pDatabase || !m_pDatabase->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    m_pDatabase->Execute(m_strSQL, options);
    m_lRecordsAffected = m_pDatabase->GetRecordsAffected();
    m_llLastInsertId = m_pDatabase->GetLastInsertId();
}
