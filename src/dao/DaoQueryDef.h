#pragma once

#include "DaoTypes.h"

#include <QString>

class CDaoDatabase;

// An action query: a statement run with failure on error.
class CDaoQueryDef {
public:
    explicit CDaoQueryDef(CDaoDatabase* db) : m_pDatabase(db) {}
    // Only unnamed (temporary) query definitions are supported; a name is kept
    // for GetName.
    void Create(const QString& name = QString(), const QString& sql = QString());
    void SetSQL(const QString& sql) { m_strSQL = sql; }
    QString GetSQL() const { return m_strSQL; }
    QString GetName() const { return m_strName; }
    bool IsOpen() const { return m_bOpen; }
    void Execute(int options = dbFailOnError);
    long GetRecordsAffected() const { return m_lRecordsAffected; }
    // The key of the row the last INSERT of this connection added.
    long long GetLastInsertId() const { return m_llLastInsertId; }
    void Close() { m_bOpen = false; }

private:
    CDaoDatabase* m_pDatabase;
    QString m_strName;
    QString m_strSQL;
    bool m_bOpen = false;
    long m_lRecordsAffected = 0;
    long long m_llLastInsertId = 0;
};
