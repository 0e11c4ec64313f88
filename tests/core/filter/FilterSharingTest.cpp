// Running programs saving filters into one filters database.
#include "FilterStoreFixture.h"

#include "groups/GroupTreeModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

TEST_F(FilterStoreFixture, TwoProgramsSavingFiltersIntoOneDatabaseLoseNeither)
{
    const int g = AddGroup(QStringLiteral("Shared"), {kCu});
    const QString go = QDir(m_folder.Path()).filePath(QStringLiteral("go"));
    constexpr int kCount = 25;
    QProcess programs[2];
    const char* prefixes[2] = {"First ", "Second "};
    for (int i = 0; i < 2; ++i) {
        programs[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programs[i].start(
            QStringLiteral(TARVO_FILTER_SAVE_DRIVER),
            {m_folder.Path(), QString::number(g), QLatin1String(prefixes[i]), QString::number(kCount), go});
        ASSERT_TRUE(programs[i].waitForStarted(10000));
    }
    // Both start saving at once.
    QFile(go).open(QIODevice::WriteOnly);
    for (QProcess& p : programs) {
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
    EXPECT_EQ(FilterRows(), 2 * kCount);
    for (const char* prefix : prefixes)
        for (int i = 1; i <= kCount; ++i) {
            const QString name = QLatin1String(prefix) + QString::number(i);
            EXPECT_EQ(FilterRows(QStringLiteral("FilterName='%1' AND GroupElemID=%2").arg(name).arg(g)), 1)
                << name.toStdString();
        }
    // Each row holds a whole stored form: one element, Cu.
    for (const auto& row : m_db->Rows(QStringLiteral("SELECT DocumentContents, DocSize FROM Filters"))) {
        EXPECT_EQ(row[0].toByteArray().size(), row[1].toInt());
        CTarvoDoc doc(*m_app);
        QByteArray bytes = row[0].toByteArray();
        ASSERT_GT(doc.SerializeToBytes(bytes, false), 0);
        EXPECT_EQ(doc.GetElementSymbol(0), QStringLiteral("Cu"));
    }
}

// One program saves filters into a group while another deletes the group
// halfway: the saves before are stored (and go with the group), every save
// after is refused with a message naming the group, and no filter is left
// under a group that is gone.
TEST_F(FilterStoreFixture, SavesIntoAGroupAnotherProgramDeletedAreRefusedNotLost)
{
    const int g = AddGroup(QStringLiteral("Shared"), {kCu});
    const QDir folder(m_folder.Path());
    const QString go = folder.filePath(QStringLiteral("go"));
    const QString half = folder.filePath(QStringLiteral("half"));
    const QString resume = folder.filePath(QStringLiteral("resume"));
    constexpr int kCount = 10;
    QProcess saving;
    saving.start(QStringLiteral(TARVO_FILTER_SAVE_DRIVER),
                 {m_folder.Path(), QString::number(g), QStringLiteral("F"), QString::number(kCount), go, half, resume});
    ASSERT_TRUE(saving.waitForStarted(10000));
    QFile(go).open(QIODevice::WriteOnly);
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(half) && wait.elapsed() < 60000 && saving.state() == QProcess::Running)
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(half)) << saving.readAllStandardError().toStdString();

    // This program deletes the group as the Groups dialog does.
    {
        CGroupTreeModel tree(*m_app);
        tree.Init(false);
        GroupNode* shared = tree.FindItem(QStringLiteral("Shared"));
        ASSERT_NE(shared, nullptr);
        ASSERT_TRUE(tree.DeleteGroup(shared));
    }
    QFile(resume).open(QIODevice::WriteOnly);
    ASSERT_TRUE(saving.waitForFinished(60000));
    EXPECT_EQ(saving.exitCode(), 0) << saving.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(saving.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kCount);
    for (int i = 1; i <= kCount; ++i) {
        const QString& line = lines[i - 1];
        if (i <= kCount / 2) {
            EXPECT_EQ(line, QStringLiteral("saved F%1").arg(i));
        } else {
            EXPECT_EQ(line, QStringLiteral("refused F%1: The filter \"F%1\" is not saved: its group ' Shared ' is no "
                                           "longer in the filters database; another running copy of the program has "
                                           "deleted it.")
                                .arg(i));
        }
    }
    EXPECT_EQ(FilterRows(), 0) << "the filters saved before went with their group; none was saved after";
    EXPECT_EQ(FilterRows(QStringLiteral("GroupElemID NOT IN (SELECT ID FROM GroupElem)")), 0);
}
