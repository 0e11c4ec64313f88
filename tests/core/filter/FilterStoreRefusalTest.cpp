// Saves of a filter that the store refuses, as another running copy of the
// program leaves the filters database: its group deleted, the filter saved
// meanwhile, and names the store cannot hold. A refused save writes nothing,
// tells why and leaves the filter window modified.
#include "FilterStoreFixture.h"
#include "filter/FilterStore.h"
#include "platform/ResourceString.h"

#include <functional>

namespace {

// What the other copy did before this one saves.
struct RefusalCase {
    const char* name;
    bool stored; // the filter was saved and opened again before; else it is new
    std::function<void(TestFiltersDb&, int group)> elsewhere;
    QString filterName;  // of the new filter
    const char* message; // the start of the one message shown
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

void DeleteGroup(TestFiltersDb& db, int group)
{
    db.Exec(QStringLiteral("DELETE FROM Filters WHERE GroupElemID=%1").arg(group));
    db.Exec(QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(group));
}

void GiveGroupToAnotherUser(TestFiltersDb& db, int group)
{
    db.Exec(QStringLiteral("UPDATE GroupElem SET User='Eve' WHERE ID=%1").arg(group));
}

class RefusedSave : public FilterStoreFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedSave, WritesNothingTellsWhyAndKeepsTheFilterModified)
{
    const RefusalCase& c = GetParam();
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = nullptr;
    if (c.stored) {
        ASSERT_NE(SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu}), QStringLiteral("Copper")), nullptr);
        doc = OpenFilter(QStringLiteral("Copper"), g, QStringLiteral("Metals"));
        ASSERT_NE(doc, nullptr);
        ViewsOf(doc).form.m_criteria.m_fDelta = 0.25f;
        doc->SetModifiedFlag(true);
    } else {
        doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
        ASSERT_NE(doc, nullptr);
        m_dialogs.m_names.push_back(c.filterName);
    }
    c.elsewhere(*m_db, g);
    const QString before = doc->GetTitle();
    const auto rows = m_db->Rows(QStringLiteral("SELECT * FROM Filters ORDER BY rowid"));
    m_boxes.Clear();

    EXPECT_FALSE(doc->SaveFilter());
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_boxes.LastText().startsWith(QString::fromUtf8(c.message))) << m_boxes.LastText().toStdString();
    EXPECT_EQ(m_boxes.Calls().back().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(m_db->Rows(QStringLiteral("SELECT * FROM Filters ORDER BY rowid")), rows) << "nothing is written";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), before);
    EXPECT_EQ(doc->IsNewFilter(), !c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSave,
    ::testing::Values(
        RefusalCase{"NewFilterOfADeletedGroup", false, DeleteGroup, QStringLiteral("Copper"),
                    "The filter \"Copper\" is not saved: its group ' Metals ' is no longer in the filters database"},
        RefusalCase{"StoredFilterOfADeletedGroup", true, DeleteGroup, QString(),
                    "The filter \"Copper\" is not saved: its group ' Metals ' is no longer in the filters database"},
        // A group with the key that another user holds is not this user's.
        RefusalCase{"GroupOfAnotherUser", false, GiveGroupToAnotherUser, QStringLiteral("Copper"),
                    "The filter \"Copper\" is not saved: its group ' Metals '"},
        RefusalCase{"SavedElsewhereSinceItWasOpened", true,
                    [](TestFiltersDb& db, int) {
                        db.Exec(QStringLiteral("UPDATE Filters SET Revision=Revision+1, DocumentContents=x'00'"));
                    },
                    QString(),
                    "The filter \"Copper\" was saved by another running copy of the program after it was opened "
                    "here"},
        RefusalCase{"NameOver50Characters", false, [](TestFiltersDb&, int) {}, QString(51, QLatin1Char('n')),
                    "The filter name cannot be stored: a filter name has at most 50 characters"},
        RefusalCase{"NameWithANulCharacter", false, [](TestFiltersDb&, int) {},
                    QStringLiteral("Cop") + QChar(0) + QStringLiteral("per"),
                    "The filter name cannot be stored: a filter name has at most 50 characters"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace

TEST_F(FilterStoreFixture, ARefusedNameStaysFreeAndTheGroupsNextFilterIsSaved)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    const int other = AddGroup(QStringLiteral("Others"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    m_dialogs.m_names.push_back(QStringLiteral("Copper"));
    DeleteGroup(*m_db, g);
    EXPECT_FALSE(doc->SaveFilter());
    // The name was not taken by the refused save.
    ASSERT_NE(SavedFilter(Creation(other, QStringLiteral("Others"), {kCu}), QStringLiteral("Copper")), nullptr);
    EXPECT_EQ(FilterRows(QStringLiteral("FilterName='Copper' AND GroupElemID=%1").arg(other)), 1);
    EXPECT_EQ(FilterRows(), 1);
}

TEST_F(FilterStoreFixture, AName50CharactersLongIsStored)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    const QString name(50, QLatin1Char('n'));
    ASSERT_NE(SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu}), name), nullptr)
        << m_boxes.LastText().toStdString();
    EXPECT_EQ(FilterRows(QStringLiteral("FilterName='%1'").arg(name)), 1);
    EXPECT_TRUE(CFilterStore::IsStorableName(name));
    EXPECT_FALSE(CFilterStore::IsStorableName(name + QLatin1Char('n')));
    EXPECT_FALSE(CFilterStore::IsStorableName(QString()));
    EXPECT_FALSE(CFilterStore::IsStorableName(QStringLiteral("a\tb")));
}

// Two windows of one filter stand for two running copies: the save of the
// one that read the row before the other saved it is refused, and offers to
// reload.
TEST_F(FilterStoreFixture, ASaveOverAnotherCopysSaveIsRefusedAndOffersToReload)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    ASSERT_NE(SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu}), QStringLiteral("Copper")), nullptr);
    CTarvoDoc* first = OpenFilter(QStringLiteral("Copper"), g, QStringLiteral("Metals"));
    CTarvoDoc* second = OpenFilter(QStringLiteral("Copper"), g, QStringLiteral("Metals"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->StoredRevision(), 0);

    ViewsOf(first).form.m_criteria.m_fDelta = 0.25f;
    ASSERT_TRUE(first->SaveFilter());
    EXPECT_EQ(first->StoredRevision(), 1);
    const QByteArray firstSaved = StoredContents(QStringLiteral("Copper"));

    // Kept: the window stays as it is.
    ViewsOf(second).form.m_criteria.m_fDelta = 0.75f;
    second->SetModifiedFlag(true);
    m_boxes.Clear();
    m_boxes.Answer(IDNO);
    EXPECT_FALSE(second->SaveFilter());
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Calls().back().type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(StoredContents(QStringLiteral("Copper")), firstSaved);
    EXPECT_TRUE(second->IsModified());
    EXPECT_FLOAT_EQ(second->Criteria().m_fDelta, 0.75f);

    // Reloaded: the window shows what the other copy saved, unmodified, and
    // its next save goes through.
    m_boxes.Answer(IDYES);
    EXPECT_FALSE(second->SaveFilter());
    EXPECT_FALSE(second->IsModified());
    EXPECT_FLOAT_EQ(second->Criteria().m_fDelta, 0.25f);
    EXPECT_FLOAT_EQ(ViewsOf(second).form.m_criteria.m_fDelta, 0.25f) << "the form shows the reloaded criteria";
    EXPECT_EQ(second->StoredRevision(), 1);
    ViewsOf(second).form.m_criteria.m_fDelta = 0.5f;
    EXPECT_TRUE(second->SaveFilter()) << m_boxes.LastText().toStdString();
    EXPECT_EQ(second->StoredRevision(), 2);
    EXPECT_EQ(FilterRows(), 1);
}

// The statements of the filter store reach the logged-on user's rows only,
// whatever name or group key they are given.
TEST_F(FilterStoreFixture, TheStoreNeverReachesAnotherUsersFilters)
{
    const int mine = AddGroup(QStringLiteral("Metals"), {kCu});
    const int eves = AddGroup(QStringLiteral("Metals"), {kCu}, QStringLiteral("Eve"));
    m_db->AddFilter(QStringLiteral("Copper"), eves, QStringLiteral("Eve"), QByteArray("eve's", 5));
    const auto eveRows = [this] { return m_db->Rows(QStringLiteral("SELECT * FROM Filters WHERE User='Eve'")); };
    const auto before = eveRows();
    CFilterStore store(*m_app);
    QByteArray contents;
    int revision = 0;
    EXPECT_FALSE(store.ReadFilter(QStringLiteral("Copper"), eves, contents, revision));
    EXPECT_EQ(store.WriteFilter(QStringLiteral("Copper"), eves, QByteArray("mine", 4), false, revision),
              CFilterStore::WriteResult::GroupGone);
    EXPECT_EQ(store.WriteFilter(QStringLiteral("Copper"), eves, QByteArray("mine", 4), true, revision),
              CFilterStore::WriteResult::GroupGone);
    EXPECT_TRUE(store.DeleteFilter(QStringLiteral("Copper"), eves));
    QStringList names;
    EXPECT_TRUE(store.ListFilters(QStringLiteral("Metals"), names));
    EXPECT_TRUE(names.isEmpty());
    bool taken = true;
    EXPECT_TRUE(store.IsNameTaken(QStringLiteral("Copper"), taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(eveRows(), before);
    // The same name in the user's own group is the user's.
    EXPECT_EQ(store.WriteFilter(QStringLiteral("Copper"), mine, QByteArray("mine", 4), true, revision),
              CFilterStore::WriteResult::Written);
    EXPECT_EQ(eveRows(), before);
}

TEST_F(FilterStoreFixture, AGroupKeyAnotherUserHoldsIsNoGroupOfTheFilter)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    doc->SyncWithGroup();
    EXPECT_EQ(doc->CurrentElementIndex(), 0);
    m_db->Exec(QStringLiteral("UPDATE GroupElem SET User='Eve', Name='Eve''s' WHERE ID=%1").arg(g));
    doc->SyncWithGroup();
    EXPECT_EQ(doc->CurrentElementIndex(), -1) << "the group is gone for this user";
    EXPECT_FALSE(doc->GetTitle().contains(QStringLiteral("Eve")));
}
