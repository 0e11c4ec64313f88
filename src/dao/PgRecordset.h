#pragma once

// Internal: a recordset of a server database. The rows are read whole when
// it opens (the program's sets on the server are a user's groups and
// filters). A dynaset over one table keeps each row's key (the table's
// primary key) and can add, edit and delete rows; any other SELECT, a
// snapshot and a forward-only set are read-only.

#include "DaoTableDef.h"
#include "DaoVariant.h"

#include <QString>
#include <vector>

class CDaoDatabase;

namespace dao {

class PgRecordset {
public:
    PgRecordset(CDaoDatabase* db, int openType, const QString& sql, const QString& filter, const QString& sort);

    bool CanUpdate() const;
    bool IsBOF() const { return m_bBof; }
    bool IsEOF() const { return m_bEof; }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrev();
    void Move(long rows);
    long GetRecordCount() const;
    long GetAbsolutePosition() const;
    void SetAbsolutePosition(long position);
    bool Find(const QString& criteria, bool forward, bool fromEnd);

    short GetFieldCount() const { return static_cast<short>(m_fields.size()); }
    void GetFieldInfo(int index, CDaoFieldInfo& info, int infoLevel) const;
    int FieldIndex(const QString& name) const;
    CDaoVariant GetFieldValue(int index) const;

    void AddNew();
    void Edit();
    void SetFieldValue(int index, const CDaoVariant& value);
    void Update();
    void CancelUpdate() { m_nEditMode = 0; }
    void Delete();
    int GetEditMode() const { return m_nEditMode; }

private:
    struct Field {
        QString name;
        short type = dbText;
        long size = 0;
        QString sourceField;
        QString sourceTable;
        bool editable = false;
    };

    void NeedKeyed() const;
    void SetPosition(long p);
    long Count() const { return static_cast<long>(m_rows.size()); }
    // The row of this key as the set's SELECT gives it; false when gone.
    bool Fetch(long long key, std::vector<CDaoVariant>& row);

    CDaoDatabase* m_pDatabase;
    bool m_bForwardOnly = false;
    bool m_bDirect = false; // keyed over one table
    QString m_strTable;     // the table's name on the server (direct)
    QString m_strKey;       // its key column
    QString m_strSelect;    // "SELECT key, list FROM table [AS alias]" (direct)
    QString m_strKeyExpr;   // the key as the set's SELECT names it
    std::vector<Field> m_fields;
    std::vector<std::vector<CDaoVariant>> m_rows;
    std::vector<long long> m_keys;
    long m_nPos = -1;
    bool m_bBof = true;
    bool m_bEof = true;
    int m_nEditMode = 0;
    std::vector<CDaoVariant> m_editValues;
    std::vector<bool> m_dirty;
};

} // namespace dao
