#pragma once

#include "DaoTableDef.h"
#include "DaoTypes.h"

#include <QString>

// What a recordset of either engine tells of one of its fields: its name,
// type and size, whether its values vary in length, and at the secondary
// level the column and table it reads.
inline CDaoFieldInfo RecordsetFieldInfo(const QString& name, short type, long size, const QString& sourceField,
                                        const QString& sourceTable, int infoLevel)
{
    CDaoFieldInfo info;
    info.m_strName = name;
    info.m_nType = type;
    info.m_lSize = size;
    info.m_lAttributes = type == dbText || type == dbMemo || type == dbLongBinary ? dbVariableField : dbFixedField;
    if (infoLevel >= AFX_DAO_SECONDARY_INFO) {
        info.m_strSourceField = sourceField;
        info.m_strSourceTable = sourceTable;
    }
    return info;
}
