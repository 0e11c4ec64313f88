#pragma once

#include "DaoTypes.h"
#include "DaoVariant.h"

#include <QString>
#include <memory>
#include <vector>

class CDaoDatabase;

// An action query: a statement run with failure on error. A statement with
// parameters ("?1", "?2", ...) takes their values from SetParamValue and is
// prepared once for all its runs until its SQL changes.
class CDaoQueryDef {
public:
    explicit CDaoQueryDef(CDaoDatabase* db);
    ~CDaoQueryDef();
    CDaoQueryDef(const CDaoQueryDef&) = delete;
    CDaoQueryDef& operator=(const CDaoQueryDef&) = delete;
    // Only unnamed (temporary) query definitions are supported; a name is kept
    // for GetName.
    void Create(const QString& name = QString(), const QString& sql = QString());
    void SetSQL(const QString& sql);
    // The value of parameter index (0 for "?1") for the next runs.
    void SetParamValue(int index, const CDaoVariant& value);
    QString GetSQL() const { return m_strSQL; }
    QString GetName() const { return m_strName; }
    bool IsOpen() const { return m_bOpen; }
    void Execute(int options = dbFailOnError);
    long GetRecordsAffected() const { return m_lRecordsAffected; }
    // The key of the row the last INSERT of this connection added.
    long long GetLastInsertId() const { return m_llLastInsertId; }
    void Close();

    struct Prepared;

private:
    CDaoDatabase* m_pDatabase;
    QString m_strName;
    QString m_strSQL;
    bool m_bOpen = false;
    long m_lRecordsAffected = 0;
    long long m_llLastInsertId = 0;
    std::vector<CDaoVariant> m_params;
    std::unique_ptr<Prepared> m_pPrepared;
};
