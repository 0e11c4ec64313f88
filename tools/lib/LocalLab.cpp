#include "LocalLab.h"

#include "Dao.h"
#include "LinesDbWriter.h"
#include "Workgroup.h"
#include "data/Schema.h"
#include "identify/IdentifyStore.h"

#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <algorithm>
#include <deque>

namespace LocalLab {
namespace {

// Account names compare without regard to case, as the workgroup file
// compares them.
QString Key(const QString& name)
{
    return name.toCaseFolded();
}

void RequireFile(const QString& path, const char* what)
{
    if (!QFileInfo(path).isFile())
        throw MkDbError(QStringLiteral("%1 %2 is not there.").arg(QLatin1String(what), path), MkDbError::kInput);
}

std::vector<User> ReadUsers(const QString& path)
{
    RequireFile(path, "The workgroup file");
    try {
        CDaoWorkgroup workgroup(path);
        // The built-in administrator reads the accounts, as at log-on.
        const QString admin = QStringLiteral("Admin");
        std::vector<User> users;
        for (const QString& name : workgroup.UserNames(admin))
            users.push_back({name, workgroup.IsAdmin(name)});
        return users;
    } catch (const CDaoException& e) {
        throw MkDbError(QStringLiteral("Cannot read the accounts of %1: %2").arg(path, e.GetDescription()),
                        MkDbError::kInput);
    }
}

bool HasTable(CDaoDatabase& db, const QString& table)
{
    try {
        CDaoTableDefInfo info;
        db.GetTableDefInfo(table, info);
        return true;
    } catch (const CDaoException&) {
        return false;
    }
}

template <typename Row> void ForEachRow(CDaoDatabase& db, const QString& sql, const Row& row)
{
    CDaoRecordset rs(&db);
    rs.Open(dbOpenSnapshot, sql);
    for (; !rs.IsEOF(); rs.MoveNext())
        row(rs);
}

} // namespace

Contents Read(const QString& filtersPath, const QString& workgroupPath)
{
    Contents out;
    out.users = ReadUsers(workgroupPath);
    QHash<QString, QString> spelling; // key -> registered name
    for (const User& u : out.users)
        spelling.insert(Key(u.name), u.name);

    RequireFile(filtersPath, "The filters database");
    try {
        CDaoDatabase db(CDaoWorkspace::Default());
        db.Open(filtersPath, false, true);
        for (const char* table : {Schema::kGroupElem, Schema::kFilters})
            if (!HasTable(db, QLatin1String(table)))
                throw MkDbError(QStringLiteral("%1 is no filters database: it has no table %2.")
                                    .arg(filtersPath, QLatin1String(table)),
                                MkDbError::kInput);

        std::vector<Group> all;
        ForEachRow(db, QStringLiteral("SELECT ID, Name, Parent_id, User, State FROM GroupElem ORDER BY ID"),
                   [&all](CDaoRecordset& rs) {
                       all.push_back({rs.GetFieldValue(0).toInt64(), rs.GetFieldValue(1).toString(),
                                      rs.GetFieldValue(2).toInt64(), rs.GetFieldValue(3).toString(),
                                      rs.GetFieldValue(4).toString()});
                   });
        // Each user's tree from its top level down, as the program loads it.
        QMultiHash<QString, std::size_t> below; // user key + parent id -> groups
        int strangers = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto found = spelling.constFind(Key(all[i].user));
            if (found == spelling.cend()) {
                ++strangers;
                continue;
            }
            all[i].user = *found;
            below.insert(Key(all[i].user) + QLatin1Char('/') + QString::number(all[i].parentId), i);
        }
        QHash<long long, QString> imported; // group id -> its user
        for (const User& u : out.users) {
            std::deque<long long> parents{0};
            while (!parents.empty()) {
                const long long parent = parents.front();
                parents.pop_front();
                auto children = below.values(Key(u.name) + QLatin1Char('/') + QString::number(parent));
                std::sort(children.begin(), children.end());
                for (std::size_t i : children) {
                    if (imported.contains(all[i].id))
                        continue;
                    imported.insert(all[i].id, u.name);
                    out.groups.push_back(all[i]);
                    parents.push_back(all[i].id);
                }
            }
        }
        const int unreachable = static_cast<int>(all.size() - out.groups.size()) - strangers;
        if (strangers > 0)
            out.leftOut << QStringLiteral("%1 groups of users the workgroup file does not hold").arg(strangers);
        if (unreachable > 0)
            out.leftOut << QStringLiteral("%1 groups whose parent group is not there").arg(unreachable);

        int filtersLeft = 0;
        ForEachRow(
            db, QStringLiteral("SELECT FilterName, GroupElemID, User, DocumentContents FROM Filters"),
            [&](CDaoRecordset& rs) {
                const long long group = rs.GetFieldValue(1).toInt64();
                const auto owner = imported.constFind(group);
                if (owner == imported.cend() || Key(*owner) != Key(rs.GetFieldValue(2).toString())) {
                    ++filtersLeft;
                    return;
                }
                out.filters.push_back({rs.GetFieldValue(0).toString(), group, *owner, rs.GetFieldValue(3).toBinary()});
            });
        if (filtersLeft > 0)
            out.leftOut << QStringLiteral("%1 filters whose group is not copied").arg(filtersLeft);

        const QString identifications = QLatin1String(CIdentifyStore::kTable);
        if (HasTable(db, identifications)) {
            int left = 0;
            ForEachRow(db, QStringLiteral("SELECT Name, User, Saved, Contents FROM [%1]").arg(identifications),
                       [&](CDaoRecordset& rs) {
                           const auto found = spelling.constFind(Key(rs.GetFieldValue(1).toString()));
                           if (found == spelling.cend()) {
                               ++left;
                               return;
                           }
                           out.identifications.push_back({rs.GetFieldValue(0).toString(), *found,
                                                          rs.GetFieldValue(2).toString(),
                                                          rs.GetFieldValue(3).toBinary()});
                       });
            if (left > 0)
                out.leftOut << QStringLiteral("%1 identifications of users the workgroup file does not hold").arg(left);
        }
    } catch (const CDaoException& e) {
        throw MkDbError(QStringLiteral("Cannot read %1: %2").arg(filtersPath, e.GetDescription()), MkDbError::kInput);
    }
    return out;
}

} // namespace LocalLab
