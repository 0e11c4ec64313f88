// The saved identifications of lines on the server: the shared table is
// there from the start, and each user finds only their own.
#include "Dao.h"
#include "TestEngine.h"
#include "data/BasicLinesContext.h"
#include "identify/IdentifyStore.h"

#include <gtest/gtest.h>

TEST(IdentifyStoreOnServer, EachUserSavesReadsAndDeletesTheirOwn)
{
    TestEngine engine;
    ASSERT_NO_FATAL_FAILURE(engine.Start(QStringLiteral("anna")));
    if (::testing::Test::IsSkipped())
        return;
    fixture::TestFolder folder;
    std::unique_ptr<CDaoDatabase> db = engine.OpenFiltersDb(folder);
    CBasicLinesContext context;
    context.m_pFiltersDB = db.get();
    context.m_strUser = engine.UserName();

    CIdentifyStore store(context);
    EXPECT_TRUE(store.HasTable());
    const QString name = QStringLiteral("Steel 1");
    ASSERT_EQ(store.Write(name, "first", false), CIdentifyStore::WriteResult::Written)
        << store.LastError().toStdString();
    EXPECT_EQ(store.Write(name, "second", false), CIdentifyStore::WriteResult::NameTaken);
    EXPECT_EQ(store.Write(name, "second", true), CIdentifyStore::WriteResult::Written);
    QByteArray contents;
    ASSERT_TRUE(store.Read(name, contents));
    EXPECT_EQ(contents, QByteArray("second"));

    // Bob sees none of Anna's and may use the same name.
    context.m_pFiltersDB = nullptr;
    context.m_strUser = engine.SwitchUser(QStringLiteral("bob"), db, folder);
    context.m_pFiltersDB = db.get();
    std::vector<CIdentifyStore::Entry> entries;
    ASSERT_TRUE(CIdentifyStore(context).List(entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(CIdentifyStore(context).Read(name, contents));
    EXPECT_EQ(CIdentifyStore(context).Write(name, "bob's", false), CIdentifyStore::WriteResult::Written);
    ASSERT_TRUE(CIdentifyStore(context).Delete(name));
    ASSERT_TRUE(CIdentifyStore(context).List(entries));
    EXPECT_TRUE(entries.empty());
    context.m_pFiltersDB = nullptr;
    db.reset();
    engine.Stop();
}
