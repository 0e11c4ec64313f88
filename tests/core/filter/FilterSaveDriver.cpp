// Saves filters into a filters database as a running program does, for the
// test of two programs sharing one "Setting.dat":
//   filter_save_driver <folder> <group id> <name prefix> <count> <go file>
// It waits until the go file exists, then saves <count> new filters of the
// group named prefix1, prefix2, ..., and after each the first one again.
// Exit code 0 when every save succeeded.
#include "Dao.h"
#include "FakeFilterDialogs.h"
#include "data/BasicLinesContext.h"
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
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: filter_save_driver folder group prefix count gofile\n");
        return 2;
    }
    const QDir folder(args[1]);
    const int groupId = args[2].toInt();
    const QString prefix = args[3];
    const int count = args[4].toInt();

    SetMessageBoxResponder([](const MessageBoxCall& call) {
        std::fprintf(stderr, "message: %s\n", qPrintable(call.text));
        return EscapeAnswer(call.type);
    });
    try {
        CDaoDatabase lines(nullptr);
        lines.Open(folder.filePath(QStringLiteral("Tarvo.dat")), false, true);
        CDaoDatabase filters(nullptr);
        filters.Open(folder.filePath(QStringLiteral("Setting.dat")));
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
            auto doc = std::make_unique<CTarvoDoc>(context);
            doc->SetTitle(QStringLiteral("Tarvolin%1").arg(i));
            FilterCreationChoice choice;
            choice.m_nGroupID = groupId;
            choice.m_strGroupName = QStringLiteral("Shared");
            choice.m_groupState[28] = Member;
            dialogs.m_creations.push_back(choice);
            dialogs.m_names.push_back(prefix + QString::number(i));
            if (!doc->OnNewDocument() || !doc->SaveFilter())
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
