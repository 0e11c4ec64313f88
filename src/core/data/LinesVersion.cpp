#include "data/LinesVersion.h"

#include "Dao.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

namespace LinesVersion {
QString Read(CDaoDatabase& db)
{
    CDaoRecordset rs(&db);
    rs.Open(dbOpenForwardOnly, QStringLiteral("SELECT Version FROM About"));
    return rs.IsEOF() ? QString() : rs.GetFieldValue(0).toString();
}

QString Warning(const QString& local, const QString& recorded)
{
    const QString ours = local.trimmed();
    const QString theirs = recorded.trimmed();
    if (theirs.isEmpty() || ours == theirs)
        return QString();
    return LoadResString(IDS_LINES_VERSION_DIFFERS).arg(ours, theirs);
}
} // namespace LinesVersion
