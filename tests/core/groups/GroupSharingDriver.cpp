// One running copy's share of group work on a program folder that several
// copies use at once, for the tests that start them as separate processes.
// Each copy opens the filters database as the program does at log-on. The
// user is "Anna".
//
//   tarvo_group_sharing_driver share <folder> <copy name> <operations>
//     Each operation loads the user's tree afresh, makes a group (every third
//     one below this copy's previous group), gives it an element and a name
//     of its own, saves the tree and stores a filter under the group, as the
//     program's dialogs do. Every group saved is printed as "group <name>
//     <id>", every filter as "filter <name> <group id>". A message of the
//     tree (a database error, a group gone) goes to standard error and makes
//     the exit code 1.
//   tarvo_group_sharing_driver edit <folder> <copy name> <operations>
//     Each operation loads the tree, flips one of the first ten elements of
//     the group "Shared" and saves. A save prints "saved <revision read>"; one
//     refused because another copy saved the group meanwhile prints
//     "refused" (the question to reload is answered No).
//   tarvo_group_sharing_driver subgroup <folder> <copy name> <sync folder>
//     Makes a new group below "Shared", creates <sync>/<copy>.made, waits for
//     <sync>/deleted, then names it, gives it an element and saves: prints
//     "saved" or "refused" with the message.
//   tarvo_group_sharing_driver abandon <folder> <copy name> <sync folder>
//     Makes a new group below "Shared" and one at the top level, creates
//     <sync>/<copy>.made and waits to be killed, as a copy killed before it
//     saved.
//   tarvo_group_sharing_driver delete <folder> <copy name> <sync folder> <copies...>
//     Waits for <sync>/<copy>.made of each copy named, deletes "Shared" as the
//     Groups dialog does and creates <sync>/deleted.
//   tarvo_group_sharing_driver load <folder> <copy name>
//     Loads the tree once, as the next copy to open a dialog with it.
//   tarvo_group_sharing_driver churn <folder> <copy name> <seconds>
//     For that long, each operation loads the tree afresh and does one of
//     what a user does with the copy's own groups: makes one (at the top
//     level or below one of them) with an element and a name, renames one,
//     moves one without subgroups below another or to the top level,
//     deletes one with its subgroups and filters, or saves a filter under
//     one. Each prints what it did: "made <id> <parent id> <name>",
//     "renamed <id> <name>", "moved <id> <parent id>", "deleted <id>",
//     "filter <name> <group id>"; a message of the tree or the store goes to
//     standard error and ends the run with exit code 1.
//
// With TARVO_SHARING_SERVER set to a server database's path
// ("postgresql://..."), the groups and filters are there instead, and the
// copy logs on as the user TARVO_SHARING_USER with the password
// TARVO_SHARING_PASSWORD; the lines database stays the folder's.
#include "Dao.h"
#include "ServerAddress.h"
#include "data/BasicLinesContext.h"
#include "data/LinesInfo.h"
#include "data/SchemaCheck.h"
#include "filter/FilterStore.h"
#include "groups/GroupStore.h"
#include "groups/GroupTreeModel.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr const char* kUser = "Anna";
constexpr int kWaitMs = 120000;

GroupNode* FindChild(GroupNode* parent, const QString& name)
{
    for (const auto& child : parent->children)
        if (child->text == name)
            return child.get();
    return nullptr;
}

void Print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool WaitFor(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

void Touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

struct Copy {
    std::unique_ptr<CDaoWorkspace> server;
    CDaoDatabase lines{nullptr};
    std::unique_ptr<CDaoDatabase> filters;
    std::unique_ptr<CBasicLinesContext> context;
    QStringList messages;

    bool Open(const QString& folder)
    {
        lines.Open(folder + QStringLiteral("/Tarvo.dat"), false, true);
        QString user = QString::fromLatin1(kUser);
        const QString serverPath = qEnvironmentVariable("TARVO_SHARING_SERVER");
        if (!serverPath.isEmpty()) {
            user = qEnvironmentVariable("TARVO_SHARING_USER");
            server = std::make_unique<CDaoWorkspace>();
            server->CreateOnServer(QStringLiteral("Current user workspace"), dao::ServerAddress::FromUri(serverPath),
                                   user, qEnvironmentVariable("TARVO_SHARING_PASSWORD"));
            filters = std::make_unique<CDaoDatabase>(server.get());
            filters->Open(serverPath);
        } else {
            const QString path = folder + QStringLiteral("/Setting.dat");
            CDaoDatabase::StartGenerationIfUnused(path);
            filters = std::make_unique<CDaoDatabase>(nullptr);
            filters->Open(path);
            SchemaCheck::AddMissingColumns(*filters);
        }
        context = std::make_unique<CBasicLinesContext>(&lines, filters.get(), user);
        return LoadElementTable(lines, context->m_aElements);
    }

    // A tree as a dialog loads it; its messages are kept, questions answered No.
    std::unique_ptr<CGroupTreeModel> Tree()
    {
        auto model = std::make_unique<CGroupTreeModel>(*context);
        model->SetPrompter([this](const QString& text, unsigned type) {
            messages << text;
            std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
            return EscapeAnswer(type);
        });
        model->Init(true);
        return model;
    }
};

int Share(Copy& copy, const QString& name, int operations)
{
    bool failed = false;
    QString previous; // this copy's last top-level group
    short previousSlot = 0;
    for (int i = 0; i < operations; ++i) {
        auto model = copy.Tree();
        GroupNode* root = model->Root();
        GroupNode* parent = root;
        short slot = static_cast<short>(i % 10);
        if (i % 3 == 2 && !previous.isEmpty()) {
            parent = FindChild(root, previous);
            slot = previousSlot; // the one element the parent holds
        }
        if (!parent) {
            std::fprintf(stderr, "group %s is gone\n", previous.toUtf8().constData());
            failed = true;
            parent = root;
        }
        model->SelectItem(parent);
        GroupNode* group = model->NewGroup();
        if (!group) {
            failed = true;
            continue;
        }
        // Another copy may load its tree while this group's row is still
        // empty: give it the chance.
        QThread::usleep(QRandomGenerator::global()->bounded(2000));
        const QString groupName = QStringLiteral("%1-g%2").arg(name).arg(i);
        model->SetItemText(group, groupName);
        model->ToggleElements({slot});
        if (!model->SaveAll()) {
            failed = true;
            continue;
        }
        const int id = model->GetGroupId(group);
        Print(QStringLiteral("group %1 %2").arg(groupName).arg(id));
        if (parent == root) {
            previous = groupName;
            previousSlot = slot;
        }

        const QString filter = QStringLiteral("%1-f%2").arg(name).arg(i);
        CDaoQueryDef insert(copy.filters.get());
        insert.Create(QString(), QStringLiteral("INSERT INTO Filters (FilterName, GroupElemID, User, "
                                                "DocumentContents, DocSize) VALUES ('%1', %2, '%3', X'00', 1)")
                                     .arg(filter)
                                     .arg(id)
                                     .arg(SqlQuote(copy.context->UserName())));
        insert.Execute(dbFailOnError);
        Print(QStringLiteral("filter %1 %2").arg(filter).arg(id));
    }
    return failed || !copy.messages.isEmpty() ? 1 : 0;
}

int Edit(Copy& copy, int operations)
{
    for (int i = 0; i < operations; ++i) {
        auto model = copy.Tree();
        GroupNode* shared = FindChild(model->Root(), QStringLiteral("Shared"));
        if (!shared)
            return 1;
        const int read = shared->storedRevision;
        model->SelectItem(shared);
        // The first element stays a member, so that no flip empties the group
        // (an empty group is deleted, after a question).
        model->ToggleElements({static_cast<short>(QRandomGenerator::global()->bounded(1, 10))});
        // The others load and save meanwhile.
        QThread::usleep(QRandomGenerator::global()->bounded(1000));
        copy.messages.clear();
        if (model->SaveAll())
            Print(QStringLiteral("saved %1").arg(read));
        else if (copy.messages.size() == 1 && copy.messages[0].contains(QStringLiteral("was saved by another")))
            Print(QStringLiteral("refused"));
        else
            return 1;
    }
    return 0;
}

int Subgroup(Copy& copy, const QString& name, const QString& sync)
{
    auto model = copy.Tree();
    GroupNode* shared = FindChild(model->Root(), QStringLiteral("Shared"));
    if (!shared)
        return 1;
    model->SelectItem(shared);
    GroupNode* group = model->NewGroup();
    if (!group)
        return 1;
    Touch(sync + QLatin1Char('/') + name + QStringLiteral(".made"));
    if (!WaitFor(sync + QStringLiteral("/deleted")))
        return 1;
    model->SetItemText(group, name + QStringLiteral("-sub"));
    model->SelectItem(group);
    model->ToggleElements({0});
    if (model->SaveAll()) {
        Print(QStringLiteral("saved"));
    } else {
        Print(QStringLiteral("refused"));
        for (const QString& m : copy.messages)
            Print(m);
    }
    return 0;
}

int Abandon(Copy& copy, const QString& name, const QString& sync)
{
    auto model = copy.Tree();
    GroupNode* shared = FindChild(model->Root(), QStringLiteral("Shared"));
    if (!shared)
        return 1;
    model->SelectItem(shared);
    if (!model->NewGroup())
        return 1;
    model->SelectItem(model->Root());
    if (!model->NewGroup())
        return 1;
    Touch(sync + QLatin1Char('/') + name + QStringLiteral(".made"));
    for (;;)
        QThread::sleep(1);
}

int Delete(Copy& copy, const QString& sync, const QStringList& others)
{
    for (const QString& other : others)
        if (!WaitFor(sync + QLatin1Char('/') + other + QStringLiteral(".made")))
            return 1;
    auto model = copy.Tree();
    GroupNode* shared = FindChild(model->Root(), QStringLiteral("Shared"));
    if (!shared || !model->DeleteGroup(shared))
        return 1;
    Touch(sync + QStringLiteral("/deleted"));
    return 0;
}

GroupNode* FindById(CGroupTreeModel& model, GroupNode* from, int id)
{
    for (const auto& child : from->children) {
        if (model.GetGroupId(child.get()) == id)
            return child.get();
        if (GroupNode* found = FindById(model, child.get(), id))
            return found;
    }
    return nullptr;
}

// The copy's own groups as it made them: key -> parent key (0: the top level).
using OwnTree = QMap<int, int>;

bool HasChildren(const OwnTree& own, int id)
{
    return std::any_of(own.cbegin(), own.cend(), [id](int parent) { return parent == id; });
}

void RemoveSubtree(OwnTree& own, int id)
{
    QList<int> children;
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        if (it.value() == id)
            children << it.key();
    for (int child : children)
        RemoveSubtree(own, child);
    own.remove(id);
}

int Churn(Copy& copy, const QString& name, int seconds)
{
    QRandomGenerator* random = QRandomGenerator::global();
    OwnTree own;
    QElapsedTimer timer;
    timer.start();
    const auto failed = [&copy](const char* what) {
        std::fprintf(stderr, "%s failed\n", what);
        return 1;
    };
    for (int i = 0; timer.elapsed() < seconds * 1000LL; ++i) {
        auto model = copy.Tree();
        GroupNode* root = model->Root();
        const QList<int> ids = own.keys();
        const int pick = ids.isEmpty() ? 0 : ids[static_cast<int>(random->bounded(ids.size()))];
        GroupNode* mine = pick ? FindById(*model, root, pick) : nullptr;
        if (pick && !mine) {
            std::fprintf(stderr, "group %d is gone\n", pick);
            return 1;
        }
        const int roll = ids.size() < 3 ? 0 : static_cast<int>(random->bounded(100));
        if (roll < 35) {
            // Every group of the copy holds the first element alone, so that
            // any of them may hold any other.
            GroupNode* parent = mine && random->bounded(2) ? mine : root;
            model->SelectItem(parent);
            GroupNode* group = model->NewGroup();
            if (!group)
                return failed("a new group");
            const QString groupName = QStringLiteral("%1-g%2").arg(name).arg(i);
            model->SetItemText(group, groupName);
            model->SelectItem(group);
            model->ToggleElements({0});
            if (!model->SaveAll())
                return failed("saving a new group");
            const int id = model->GetGroupId(group);
            const int parentId = parent == root ? 0 : model->GetGroupId(parent);
            own.insert(id, parentId);
            Print(QStringLiteral("made %1 %2 %3").arg(id).arg(parentId).arg(groupName));
        } else if (roll < 55) {
            const QString newName = QStringLiteral("%1-r%2").arg(name).arg(i);
            model->SetItemText(mine, newName);
            if (!model->SaveAll())
                return failed("renaming");
            Print(QStringLiteral("renamed %1 %2").arg(pick).arg(newName));
        } else if (roll < 70) {
            if (HasChildren(own, pick))
                continue;
            QList<int> targets{0};
            for (int id : ids)
                if (id != pick && id != own.value(pick))
                    targets << id;
            const int target = targets[static_cast<int>(random->bounded(targets.size()))];
            // The store writes a group under another parent as the tree's
            // save does, over the revision this copy read, with the state a
            // new group there would get and the first element.
            GroupNode* targetNode = target ? FindById(*model, root, target) : root;
            if (!targetNode)
                return failed("finding the new parent");
            const unsigned char* parentState = model->GetState(targetNode);
            QString state(110, QLatin1Char('2'));
            for (int slot = 0; slot < state.size(); ++slot)
                if (parentState[slot] == 1)
                    state[slot] = QLatin1Char('0');
            state[0] = QLatin1Char('1');
            CGroupStore store(*copy.context);
            int revision = mine->storedRevision;
            if (!store.UpdateGroup(pick, mine->text, target, state, revision)) {
                std::fprintf(stderr, "moving: %s\n", store.LastError().toUtf8().constData());
                return 1;
            }
            own[pick] = target;
            Print(QStringLiteral("moved %1 %2").arg(pick).arg(target));
        } else if (roll < 80) {
            if (!model->DeleteGroup(mine))
                return failed("deleting");
            RemoveSubtree(own, pick);
            Print(QStringLiteral("deleted %1").arg(pick));
        } else {
            const QString filter = QStringLiteral("%1-f%2").arg(name).arg(i);
            CFilterStore store(*copy.context);
            int revision = 0;
            if (store.WriteFilter(filter, pick, QByteArray(1 + i % 7, char(i)), true, revision) !=
                CFilterStore::WriteResult::Written) {
                std::fprintf(stderr, "saving a filter: %s\n", store.LastError().toUtf8().constData());
                return 1;
            }
            Print(QStringLiteral("filter %1 %2").arg(filter).arg(pick));
        }
        if (!copy.messages.isEmpty())
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("usage: tarvo_group_sharing_driver <mode> <folder> <copy name> ...\n", stderr);
        return 2;
    }
    const QString mode = args[1];
    const QString folder = args[2];
    const QString name = args[3];
    try {
        AfxDaoInit();
        Copy copy;
        if (!copy.Open(folder)) {
            std::fputs("no element table\n", stderr);
            return 2;
        }
        if (mode == QLatin1String("share") && args.size() == 5)
            return Share(copy, name, args[4].toInt());
        if (mode == QLatin1String("edit") && args.size() == 5)
            return Edit(copy, args[4].toInt());
        if (mode == QLatin1String("subgroup") && args.size() == 5)
            return Subgroup(copy, name, args[4]);
        if (mode == QLatin1String("abandon") && args.size() == 5)
            return Abandon(copy, name, args[4]);
        if (mode == QLatin1String("delete") && args.size() >= 5)
            return Delete(copy, args[4], args.mid(5));
        if (mode == QLatin1String("churn") && args.size() == 5)
            return Churn(copy, name, args[4].toInt());
        if (mode == QLatin1String("load")) {
            copy.Tree();
            return copy.messages.isEmpty() ? 0 : 1;
        }
    } catch (const CDaoException& e) {
        std::fprintf(stderr, "engine error: %s\n", e.GetDescription().toUtf8().constData());
        return 1;
    }
    std::fputs("unknown mode or arguments\n", stderr);
    return 2;
}
