#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// What a laboratory keeps in its local files and takes to a database server:
// the accounts of the workgroup file and, of each account, the groups of
// elements, the saved filters and the saved identifications of the filters
// database. Read only; neither file is changed.
namespace LocalLab {

struct User {
    QString name;       // the registered spelling
    bool admin = false; // a member of the group "Admins"
};

struct Group {
    long long id = 0;
    QString name;
    long long parentId = 0; // 0 at the top level
    QString user;
    QString state;
};

struct Filter {
    QString name;
    long long groupId = 0;
    QString user;
    QByteArray contents;
};

struct Identification {
    QString name;
    QString user;
    QString saved;
    QByteArray contents;
};

struct Contents {
    std::vector<User> users;
    // Parents before their children, so that a copy can give each group its
    // parent's new key; a group whose parent is not there (a row no tree
    // shows) is left out, and so is every row of a name the workgroup file
    // does not hold.
    std::vector<Group> groups;
    std::vector<Filter> filters;
    std::vector<Identification> identifications;
    // What was left out, one text per kind, for the report.
    QStringList leftOut;
};

// Raises MkDbError (kInput) when a file is missing or is not what its option
// says.
Contents Read(const QString& filtersPath, const QString& workgroupPath);

} // namespace LocalLab
