// Two running programs saving filters into one filters database.
#include "FilterStoreFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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
