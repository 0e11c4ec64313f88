#pragma once

#include "DaoTypes.h"

#include <QString>
#include <vector>

class CDaoDatabase;

struct CDaoFieldInfo {
    QString m_strName;
    short m_nType = dbText; // DaoFieldType
    long m_lSize = 0;
    long m_lAttributes = 0;
    // Secondary information.
    QString m_strSourceField;
    QString m_strSourceTable;
    bool m_bRequired = false;
};

// A new table: Create, CreateField for each column, then Append. An existing
// one: Open, then its fields by index.
class CDaoTableDef {
public:
    explicit CDaoTableDef(CDaoDatabase* db) : m_pDatabase(db) {}
    // Reads the fields of the database's table (its columns in their order,
    // each with the type read from its declared type; 0 for a declared type
    // this layer does not know); ItemNotFound when there is no such table.
    // An integer key the database gives on insert carries dbAutoIncrField.
    void Open(const QString& name);
    short GetFieldCount() const { return static_cast<short>(m_fields.size()); }
    // ItemNotFound for an index out of range.
    void GetFieldInfo(int index, CDaoFieldInfo& info) const;
    // attributes: 0, or dbTemporaryTable for a table of the temporary store.
    void Create(const QString& name, long attributes = 0, const QString& sourceTable = QString(),
                const QString& connect = QString());
    void CreateField(const QString& name, short type, long size, long attributes = 0);
    void CreateField(const CDaoFieldInfo& info)
    {
        CreateField(info.m_strName, info.m_nType, info.m_lSize, info.m_lAttributes);
    }
    // Creates the table in the database: TableExists when the name is
    // taken, NoPermission when the user may not create tables there.
    void Append();
    QString GetName() const { return m_strName; }
    bool IsOpen() const { return m_bCreated; }
    void Close() {}

    // The CREATE TABLE statement Append runs.
    QString CreateStatement() const;
    // The same for a server database (names folded to lower case).
    QString ServerCreateStatement() const;

private:
    CDaoDatabase* m_pDatabase;
    QString m_strName;
    long m_lAttributes = 0;
    bool m_bCreated = false;
    std::vector<CDaoFieldInfo> m_fields;
};

// The declared column type this layer writes for a field type and size, and
// the field type and size it reads back from a declared type.
QString DaoDeclaredType(short type, long size);
void DaoTypeFromDeclared(const QString& declared, short& type, long& size);
