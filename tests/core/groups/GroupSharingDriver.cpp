// One running copy's share of group work on a program folder that several
// copies use at once, for the test that starts them as separate processes.
//
//   tarvo_group_sharing_driver <folder> <copy name> <operations>
//
// Each operation loads the user's tree afresh, makes a group (every third one
// below this copy's previous group), gives it an element and a name of its
// own, saves the tree and stores a filter under the group, as the program's
// dialogs do. Every group saved is printed as "group <name> <id>", every
// filter as "filter <name> <group id>". A message of the tree (a database
// error, a group gone) goes to standard error and makes the exit code 1.
#include "Dao.h"
#include "data/BasicLinesContext.h"
#include "data/LinesInfo.h"
#include "groups/GroupTreeModel.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

namespace {

constexpr const char* kUser = "Anna";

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: tarvo_group_sharing_driver <folder> <copy name> <operations>\n", stderr);
        return 2;
    }
    const QString folder = args[1];
    const QString copy = args[2];
    const int operations = args[3].toInt();

    bool failed = false;
    try {
        AfxDaoInit();
        CDaoDatabase lines(nullptr);
        lines.Open(folder + QStringLiteral("/Tarvo.dat"), false, true);
        CDaoDatabase filters(nullptr);
        filters.Open(folder + QStringLiteral("/Setting.dat"));
        CBasicLinesContext context(&lines, &filters, QString::fromLatin1(kUser));
        if (!LoadElementTable(lines, context.m_aElements)) {
            std::fputs("no element table\n", stderr);
            return 2;
        }

        QString previous; // this copy's last top-level group
        short previousSlot = 0;
        for (int i = 0; i < operations; ++i) {
            CGroupTreeModel model(context);
            model.SetPrompter([&failed](const QString& text, unsigned type) {
                std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
                failed = true;
                return EscapeAnswer(type);
            });
            model.Init(true);
            GroupNode* root = model.Root();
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
            model.SelectItem(parent);
            GroupNode* group = model.NewGroup();
            if (!group) {
                failed = true;
                continue;
            }
            // Another copy may load its tree while this group's row is still
            // empty: give it the chance.
            QThread::usleep(QRandomGenerator::global()->bounded(2000));
            const QString name = QStringLiteral("%1-g%2").arg(copy).arg(i);
            model.SetItemText(group, name);
            model.ToggleElements({slot});
            if (!model.SaveAll()) {
                failed = true;
                continue;
            }
            const int id = model.GetGroupId(group);
            Print(QStringLiteral("group %1 %2").arg(name).arg(id));
            if (parent == root) {
                previous = name;
                previousSlot = slot;
            }

            const QString filter = QStringLiteral("%1-f%2").arg(copy).arg(i);
            CDaoQueryDef insert(&filters);
            insert.Create(QString(), QStringLiteral("INSERT INTO Filters (FilterName, GroupElemID, User, "
                                                    "DocumentContents, DocSize) VALUES ('%1', %2, '%3', X'00', 1)")
                                         .arg(filter)
                                         .arg(id)
                                         .arg(QString::fromLatin1(kUser)));
            insert.Execute(dbFailOnError);
            Print(QStringLiteral("filter %1 %2").arg(filter).arg(id));
        }
    } catch (const CDaoException& e) {
        std::fprintf(stderr, "engine error: %s\n", e.GetDescription().toUtf8().constData());
        return 1;
    }
    return failed ? 1 : 0;
}
