// Saves filters into a filters database as a running program does, for the
// tests of programs sharing one "Setting.dat":
//   filter_save_driver <folder> <group id> <name prefix> <count> <go file>
// It waits until the go file exists, then saves <count> new filters of the
// group named prefix1, prefix2, ..., and after each the first one again.
// Exit code 0 when every save succeeded.
//   filter_save_driver <folder> <group id> <name prefix> <count> <go file> <half file> <resume file>
// The same, but after half the filters it creates the half file and waits
// for the resume file (another copy deletes the group meanwhile). Each save
// prints "saved <name>" or "refused <name>: <message>"; the exit code is 0
// unless the database fails.
#include "Dao.h"
#include "FakeFilterDialogs.h"
#include "data/BasicLinesContext.h"
#include "data/SchemaCheck.h"
#include "filter/TarvoDoc.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6 && args.size() != 8) {
        std::fprintf(stderr, "usage: filter_save_driver folder group prefix count gofile [halffile resumefile]\n");
        return 2;
    }
    const bool pausing = args.size() == 8;
    const QDir folder(args[1]);
    const int groupId = args[2].toInt();
    const QString prefix = args[3];
    const int count = args[4].toInt();

    QString lastMessage;
    SetMessageBoxResponder([&lastMessage](const MessageBoxCall& call) {
        std::fprintf(stderr, "message: %s\n", qPrintable(call.text));
        lastMessage = call.text;
        return EscapeAnswer(call.type);
    });
    try {
        CDaoDatabase lines(nullptr);
        lines.Open(folder.filePath(QStringLiteral("Tarvo.dat")), false, true);
        CDaoDatabase filters(nullptr);
        CDaoDatabase::StartGenerationIfUnused(folder.filePath(QStringLiteral("Setting.dat")));
        filters.Open(folder.filePath(QStringLiteral("Setting.dat")));
        SchemaCheck::AddMissingColumns(filters);
        CBasicLinesContext context(&lines, &filters, QStringLiteral("Admin"));
        if (!context.Load())
            return 3;
        FakeFilterDialogs dialogs;
        context.m_pFilterDialogs = &dialogs;

        QElapsedTimer wait;
        wait.start();
        while (!QFile::exists(args[5]) && wait.elapsed() < 20000)
            QThread::msleep(2);

        std::vector<std::unique_ptr<CTarvoDoc>> docs;
        for (int i = 1; i <= count; ++i) {
            if (pausing && i == count / 2 + 1) {
                QFile(args[6]).open(QIODevice::WriteOnly);
                wait.restart();
                while (!QFile::exists(args[7]) && wait.elapsed() < 60000)
                    QThread::msleep(2);
            }
            auto doc = std::make_unique<CTarvoDoc>(context);
            doc->SetTitle(QStringLiteral("Tarvolin%1").arg(i));
            FilterCreationChoice choice;
            choice.m_nGroupID = groupId;
            choice.m_strGroupName = QStringLiteral("Shared");
            choice.m_groupState[28] = Member;
            dialogs.m_creations.push_back(choice);
            dialogs.m_names.push_back(prefix + QString::number(i));
            if (!doc->OnNewDocument())
                return 4;
            lastMessage.clear();
            const bool saved = doc->SaveFilter();
            if (pausing) {
                std::printf("%s %s%s\n", saved ? "saved" : "refused", qPrintable(prefix + QString::number(i)),
                            saved ? "" : qPrintable(QStringLiteral(": ") + lastMessage));
                std::fflush(stdout);
                continue;
            }
            if (!saved)
                return 4;
            // The first filter, stored, is rewritten between the other saves.
            if (!docs.empty() && !docs.front()->SaveFilter())
                return 5;
            docs.push_back(std::move(doc));
        }
    } catch (const CDaoException& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.GetDescription()));
        return 6;
    }
    return 0;
}
