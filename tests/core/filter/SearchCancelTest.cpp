// Esc during a search: the watch is asked between two element slots, and a
// search it cancels leaves nothing behind, as after a failed search.
#include "SearchFixture.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <algorithm>

namespace {
class SearchCancel : public SearchFixture {
protected:
    // The search's tables in the temporary store of the filters connection.
    long long TemporaryTables()
    {
        CDaoRecordset rs(m_filters.get());
        rs.Open(dbOpenSnapshot,
                QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type='table' AND name LIKE 'Tmp_%'"));
        return rs.GetFieldValue(0).toInt64();
    }
    int Steps() const { return static_cast<int>(m_app->m_astrProgress.filter(QStringLiteral("Step")).size()); }
};

struct CancelCase {
    const char* name;
    int question; // the question of the watch that answers "cancel"
};

class SearchCancelAt : public SearchCancel, public ::testing::WithParamInterface<CancelCase> {};
} // namespace

TEST_F(SearchCancel, TheWatchIsAskedBetweenEveryTwoSlotsAndAnswersNoCancel)
{
    MakeDoc(false, {});
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_app->m_nCancelQuestions, kElementSlots - 1);
    EXPECT_EQ(Steps(), kElementSlots);
    EXPECT_EQ(m_app->PaneText(2), QStringLiteral("9 lines found"));
}

TEST_P(SearchCancelAt, ClearsTheResultAsAfterAFailedSearchAndSaysSo)
{
    const CancelCase& c = GetParam();
    MakeDoc(false, {});
    ASSERT_TRUE(m_doc->ApplyFilter());
    ASSERT_EQ(ResultRows().size(), 9);

    // Each question sees how far the first table has come.
    std::vector<long long> linesAtQuestion;
    m_app->m_onCancelQuestion = [&] {
        CDaoRecordset rs(m_filters.get());
        rs.Open(dbOpenSnapshot, QStringLiteral("SELECT count(*) FROM [%1]").arg(m_doc->Search().TempTables().value(0)));
        linesAtQuestion.push_back(rs.GetFieldValue(0).toInt64());
    };
    m_app->m_nCancelQuestions = 0;
    m_app->m_nCancelAtQuestion = c.question;
    m_app->m_astrProgress.clear();
    m_views->log.calls.clear();
    EXPECT_TRUE(m_doc->ApplyFilter());

    // The search stopped at that question: no element after it was searched.
    EXPECT_EQ(m_app->m_nCancelQuestions, c.question);
    EXPECT_EQ(Steps(), c.question);
    EXPECT_EQ(m_app->m_astrProgress.last(), QStringLiteral("Hide"));
    ASSERT_EQ(static_cast<int>(linesAtQuestion.size()), c.question);
    EXPECT_TRUE(std::is_sorted(linesAtQuestion.begin(), linesAtQuestion.end()));

    // Nothing of it stays, and nothing of the result before it.
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    EXPECT_TRUE(m_doc->Search().TempTables().isEmpty());
    EXPECT_EQ(TemporaryTables(), 0);
    EXPECT_FALSE(m_doc->ResultSet().IsOpen());
    EXPECT_EQ(m_doc->ResultModel().rowCount(), 0);
    EXPECT_FALSE(m_views->table.m_bEnabled);
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Table.ActivateTable")), 0);
    EXPECT_TRUE(m_views->graph.m_points.empty());
    EXPECT_TRUE(m_doc->RebuildsColumns());
    EXPECT_EQ(m_app->PaneText(2), LoadResString(ID_INDICATOR_LINES));
    EXPECT_EQ(m_app->PaneText(0), LoadResString(IDS_SEARCH_CANCELLED));
    EXPECT_EQ(m_app->PaneText(0), QStringLiteral("The search was cancelled."));
    EXPECT_EQ(m_app->WaitCursorDepth(), 0);

    // The next search runs whole.
    m_app->m_onCancelQuestion = nullptr;
    m_app->m_nCancelAtQuestion = 0;
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(ResultRows().size(), 9);
    EXPECT_TRUE(m_views->table.m_bEnabled);
}

INSTANTIATE_TEST_SUITE_P(Questions, SearchCancelAt,
                         ::testing::Values(CancelCase{"AfterTheFirstSlot", 1}, CancelCase{"Midway", 40},
                                           CancelCase{"BeforeTheLastSlot", kElementSlots - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchCancel, ACancelledOverlapSearchMakesNoTableOfTheExtension)
{
    MakeDoc();
    m_views->form.m_criteria.m_bLinesExtension = true;
    m_views->form.m_criteria.m_bOverlapping = false;
    m_app->m_nCancelAtQuestion = 60;
    EXPECT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    EXPECT_EQ(TemporaryTables(), 0);
    EXPECT_FALSE(m_doc->ResultSet().IsOpen());
}
