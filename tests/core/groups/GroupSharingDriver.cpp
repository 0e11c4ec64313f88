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
#include "Dao.h"
#include "data/BasicLinesContext.h"
#include "data/LinesInfo.h"
#include "data/SchemaCheck.h"
#include "groups/GroupTreeModel.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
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
    CDaoDatabase lines{nullptr};
    CDaoDatabase filters{nullptr};
    std::unique_ptr<CBasicLinesContext> context;
    QStringList messages;

    bool Open(const QString& folder)
    {
        lines.Open(folder + QStringLiteral("/Tarvo.dat"), false, true);
        const QString path = folder + QStringLiteral("/Setting.dat");
        CDaoDatabase::StartGenerationIfUnused(path);
        filters.Open(path);
        SchemaCheck::AddMissingColumns(filters);
        context = std::make_unique<CBasicLinesContext>(&lines, &filters, QString::fromLatin1(kUser));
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
        CDaoQueryDef insert(&copy.filters);
        insert.Create(QString(), QStringLiteral("INSERT INTO Filters (FilterName, GroupElemID, User, "
                                                "DocumentContents, DocSize) VALUES ('%1', %2, '%3', X'00', 1)")
                                     .arg(filter)
                                     .arg(id)
                                     .arg(QString::fromLatin1(kUser)));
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
