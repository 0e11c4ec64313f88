#include "SearchFixture.h"
#include "data/ScratchDatabase.h"

#include <QFileInfo>

namespace {
// The search as it runs while the filters database is on a server: its
// tables and its result in a scratch database of this computer. The filters
// connection of the fixture is closed, so that any statement the search sent
// there would fail with a message.
class ScratchSearch : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        m_scratch.Open();
        m_app->m_pScratchDB = m_scratch.Database();
        m_filters->Close();
    }
    void TearDown() override
    {
        m_views.reset();
        m_doc.reset();
        m_app->m_pScratchDB = nullptr;
        m_scratch.Close();
        SearchFixture::TearDown();
    }

    CScratchDatabase m_scratch;
};

struct ScratchCase {
    bool extension;
    bool overlapping;
    int tables;
    QStringList rows;
};

class ScratchSearchSequence : public ScratchSearch, public ::testing::WithParamInterface<ScratchCase> {};
} // namespace

TEST_P(ScratchSearchSequence, TablesAndResultLiveInTheScratchDatabase)
{
    const ScratchCase& c = GetParam();
    // A user other than the administrator: the filters database's right to
    // make tables is not asked for.
    m_app->m_strUser = QStringLiteral("anna");
    MakeDoc();
    m_views->form.m_criteria.m_bLinesExtension = c.extension;
    m_views->form.m_criteria.m_bOverlapping = c.overlapping;
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    EXPECT_EQ(m_app->m_nGrants, 0);
    EXPECT_EQ(ResultRows(), c.rows);
    EXPECT_EQ(m_views->graph.m_points.size(), static_cast<size_t>(c.rows.size()));
    EXPECT_EQ(m_doc->ScratchDatabase(), m_scratch.Database());
    ASSERT_EQ(m_doc->Search().TempTables().size(), c.tables);
    for (const QString& name : m_doc->Search().TempTables()) {
        CDaoTableDefInfo info;
        m_scratch.Database()->GetTableDefInfo(name, info);
        EXPECT_EQ(info.m_lAttributes & dbTemporaryTable, dbTemporaryTable) << name.toStdString();
    }

    // A second Apply drops the first one's tables in the scratch database.
    const QStringList first = m_doc->Search().TempTables();
    ASSERT_TRUE(m_doc->ApplyFilter());
    for (const QString& name : first) {
        CDaoTableDefInfo info;
        EXPECT_THROW(m_scratch.Database()->GetTableDefInfo(name, info), CDaoException) << name.toStdString();
    }
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Extension, ScratchSearchSequence,
    ::testing::Values(
        ScratchCase{false,
                    true,
                    1,
                    {QStringLiteral("Cu 3000.00"), QStringLiteral("Cu 3247.54"), QStringLiteral("Cu 3273.96"),
                     QStringLiteral("Fe 2599.40"), QStringLiteral("Fe 3000.00"), QStringLiteral("Ni 3000.05"),
                     QStringLiteral("Ni 3414.76")}},
        ScratchCase{
            true, true, 2, {QStringLiteral("Cu 3000.00"), QStringLiteral("Fe 3000.00"), QStringLiteral("Ni 3000.05")}},
        ScratchCase{true,
                    false,
                    3,
                    {QStringLiteral("Cu 3247.54"), QStringLiteral("Cu 3273.96"), QStringLiteral("Fe 2599.40"),
                     QStringLiteral("Ni 3414.76")}}));

TEST(ScratchDatabase, IsAnEmptyFileOfThisUserRemovedWithTheObject)
{
    QString path;
    {
        CScratchDatabase scratch;
        EXPECT_EQ(scratch.Database(), nullptr);
        scratch.Open();
        ASSERT_NE(scratch.Database(), nullptr);
        EXPECT_TRUE(scratch.Database()->IsOpen());
        EXPECT_TRUE(scratch.Database()->CanUpdate());
        path = scratch.Path();
        const QFileInfo folder(QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther), 0)
            << "only its user can read the folder";
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
}
