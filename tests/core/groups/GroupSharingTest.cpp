// Several running copies of the program on one filters database, as real
// processes: every group and filter that each copy saved is there exactly
// once afterwards, under the key that copy was given.
#include "Fixture.h"

#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int kCopies = 4;
constexpr int kOperations = 30;
constexpr int kTimeoutMs = 240000;

struct Saved {
    QMap<QString, int> groups;  // name -> key
    QMap<QString, int> filters; // name -> group key
};

TEST(GroupSharing, CopiesSavingAtOnceLoseAndDoubleNothing)
{
    fixture::TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    {
        auto lines = folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), {}, QString());
        lines->AddStandardElements();
        const auto symbols = lines->Rows(QStringLiteral("SELECT symbol FROM Elements ORDER BY z LIMIT 10"));
        for (const auto& symbol : symbols) {
            fixture::WaveLine line;
            line.element = symbol.at(0).toString();
            line.wave = 3000.0;
            lines->AddWaveLine(line);
        }
    }
    folder.MakeFiltersDb()->Close();

    std::vector<std::unique_ptr<QProcess>> copies;
    for (int c = 0; c < kCopies; ++c) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(TARVO_GROUP_SHARING_DRIVER),
                       {folder.Path(), QStringLiteral("copy%1").arg(c), QString::number(kOperations)});
        copies.push_back(std::move(process));
    }
    std::vector<Saved> saved(kCopies);
    for (int c = 0; c < kCopies; ++c) {
        QProcess& process = *copies[c];
        ASSERT_TRUE(process.waitForFinished(kTimeoutMs)) << "copy " << c << " did not finish";
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << "copy " << c << ": " << errors.toStdString();
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() != 3)
                continue;
            auto& into = parts[0] == QLatin1String("group") ? saved[c].groups : saved[c].filters;
            into.insert(parts[1], parts[2].toInt());
        }
        EXPECT_EQ(saved[c].groups.size(), kOperations) << "copy " << c << ": " << errors.toStdString();
        EXPECT_EQ(saved[c].filters.size(), kOperations);
    }

    fixture::SqliteDb db(folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)),
                         fixture::SqliteDb::Mode::ReadOnly);
    int groups = 0;
    for (int c = 0; c < kCopies; ++c) {
        for (auto it = saved[c].groups.cbegin(); it != saved[c].groups.cend(); ++it) {
            const auto rows = db.Rows(QStringLiteral("SELECT ID, State FROM GroupElem WHERE Name='%1'").arg(it.key()));
            ASSERT_EQ(rows.size(), 1u) << it.key().toStdString();
            EXPECT_EQ(rows[0].at(0).toInt(), it.value()) << it.key().toStdString() << " is under another key";
            EXPECT_TRUE(rows[0].at(1).toString().contains(QLatin1Char('1'))) << it.key().toStdString();
            ++groups;
        }
        for (auto it = saved[c].filters.cbegin(); it != saved[c].filters.cend(); ++it) {
            const auto rows =
                db.Rows(QStringLiteral("SELECT GroupElemID FROM Filters WHERE FilterName='%1'").arg(it.key()));
            ASSERT_EQ(rows.size(), 1u) << it.key().toStdString();
            EXPECT_EQ(rows[0].at(0).toInt(), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(db.Count(QStringLiteral("GroupElem")), groups) << "no row besides those saved";
    EXPECT_EQ(db.Count(QStringLiteral("GroupElem"), QStringLiteral("Parent_id<>0 AND Parent_id NOT IN "
                                                                   "(SELECT ID FROM GroupElem)")),
              0)
        << "every subgroup's parent is there";
}

} // namespace
