#pragma once

#include "DaoTableDef.h"
#include "DaoTypes.h"
#include "DaoVariant.h"

#include <QString>
#include <memory>

class CDaoDatabase;
namespace dao {
class PgRecordset;
}

// A recordset opened on a SELECT. A dynaset over one table (no join, no
// DISTINCT, no grouping) keeps only the keys of its rows, reads a row when it
// becomes current and can add and edit rows; any other SELECT is read into
// the connection's temporary store once and served from there, read-only.
// A forward-only recordset (dbOpenForwardOnly) steps one statement through
// the rows and keeps nothing: it moves only to the next row, and counts the
// rows it has passed. An ORDER BY of the row key alone ("rowid") is the
// order the rows were written in and costs no sort.
// On a server database the rows are read whole at Open (dao::PgRecordset);
// the rest holds the same.
// Positions are 0-based; a recordset without rows is at BOF and EOF at once.
class CDaoRecordset {
public:
    explicit CDaoRecordset(CDaoDatabase* db = nullptr);
    virtual ~CDaoRecordset();
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    // m_strFilter and m_strSort are applied at Open and Requery: the filter
    // as an extra WHERE condition, the sort as the ORDER BY.
    QString m_strFilter;
    QString m_strSort;

    void Open(int openType = dbOpenDynaset, const QString& sql = QString(), int options = 0);
    void Close();
    bool IsOpen() const;
    void Requery();
    QString GetSQL() const;
    CDaoDatabase* Database() const { return m_pDatabase; }
    bool CanUpdate() const;

    bool IsBOF() const;
    bool IsEOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrev();
    void Move(long rows);
    // The number of rows; counts are exact at any time.
    long GetRecordCount() const;
    // -1 when there is no current row.
    long GetAbsolutePosition() const;
    void SetAbsolutePosition(long position);

    // Criteria is an SQL condition over the recordset's columns. Each returns
    // whether a row was found; when none, the current row is unchanged.
    bool FindFirst(const QString& criteria);
    bool FindNext(const QString& criteria);
    bool FindLast(const QString& criteria);
    bool FindPrev(const QString& criteria);

    short GetFieldCount() const;
    void GetFieldInfo(int index, CDaoFieldInfo& info, int infoLevel = AFX_DAO_PRIMARY_INFO) const;
    // ItemNotFound for an unknown name.
    void GetFieldInfo(const QString& name, CDaoFieldInfo& info, int infoLevel = AFX_DAO_PRIMARY_INFO) const;
    // NoCurrentRecord at BOF or EOF; ItemNotFound for an unknown field.
    CDaoVariant GetFieldValue(const QString& name);
    CDaoVariant GetFieldValue(int index);

    // Editing of a dynaset over one table. AddNew starts a new row whose
    // fields are NULL, Edit the current row; Update writes it (one statement)
    // and, after AddNew, the new row is appended to the recordset's rows and
    // the current row stays where it was. CancelUpdate drops the edit.
    void AddNew();
    void Edit();
    void SetFieldValue(const QString& name, const CDaoVariant& value);
    void SetFieldValue(int index, const CDaoVariant& value);
    void SetFieldValueNull(const QString& name) { SetFieldValue(name, CDaoVariant()); }
    void Update();
    void CancelUpdate();
    void Delete();
    // 0 none, 1 Edit, 2 AddNew.
    int GetEditMode() const;

    // Layer internal: lets go of the statements standing on the current row,
    // which is read again when next asked for. A forward-only recordset
    // keeps its statement, which is its position.
    void ReleaseStatements();

    struct Impl;

private:
    CDaoDatabase* m_pDatabase;
    std::unique_ptr<Impl> m_pImpl;
    std::unique_ptr<dao::PgRecordset> m_pServer;
    int m_nServerOpenType = dbOpenDynaset;
    QString m_strServerSql;
};
