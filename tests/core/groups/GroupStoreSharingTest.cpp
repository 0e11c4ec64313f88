// The group store and tree while other running copies of the program change
// the same filters database: a group is written only below a parent that is
// there and only over the revision this copy read, empty rows of copies that
// have ended leave the store, and no statement reaches another user's rows.
#include "GroupTreeFixture.h"

#include "resources/ResourceIds.h"

#include <functional>

namespace {

class GroupStoreSharing : public GroupTreeFixture {
protected:
    std::unique_ptr<CGroupTreeModel> Load(bool withRootState = true)
    {
        auto model = std::make_unique<CGroupTreeModel>(*m_app);
        model->SetPrompter([](const QString& text, unsigned type) { return TarvoMessageBox(text, QString(), type); });
        model->Init(withRootState);
        return model;
    }
    QString FiltersPath() const { return m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)); }
    // Rows whose parent is neither the root nor a stored group.
    long long Orphans() const
    {
        return GroupRows(QStringLiteral("Parent_id<>0 AND Parent_id NOT IN (SELECT ID FROM GroupElem)"));
    }
    static QString Message(unsigned id, const QString& group)
    {
        return LoadResString(id).replace(QLatin1String("%s"), group);
    }
};

// What another copy does to the parent while this copy makes a subgroup.
struct ParentCase {
    const char* name;
    // Before this copy's NewGroup, or after it (between New Group and OK).
    bool beforeNewGroup;
    std::function<void(TestFiltersDb&, int parent)> elsewhere;
    unsigned message;
};

void PrintTo(const ParentCase& c, std::ostream* os)
{
    *os << c.name;
}

// As another copy of this version deletes a group: with every group stored
// below it.
void DeleteWithSubgroups(TestFiltersDb& db, int id)
{
    db.Exec(QStringLiteral("WITH RECURSIVE d(id) AS (SELECT %1 UNION SELECT g.ID FROM GroupElem g JOIN d ON "
                           "g.Parent_id=d.id) DELETE FROM GroupElem WHERE ID IN (SELECT id FROM d)")
                .arg(id));
}

// As a copy of an earlier version deleted it: the rows it knew of.
void DeleteRowOnly(TestFiltersDb& db, int id)
{
    db.Exec(QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(id));
}

class SubgroupOfADeletedParent : public GroupStoreSharing, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(SubgroupOfADeletedParent, IsRefusedWithAMessageAndStoresNothing)
{
    const ParentCase& c = GetParam();
    const int parent = AddGroup(QStringLiteral("Metals"), 0, State({0, 1}));
    const int other = AddGroup(QStringLiteral("Other"), 0, State({2}));
    auto model = Load();
    MessageBoxRecorder boxes;
    model->SelectItem(model->FindItem(QStringLiteral("Metals")));
    if (c.beforeNewGroup) {
        c.elsewhere(*m_filters, parent);
        EXPECT_EQ(model->NewGroup(), nullptr);
    } else {
        GroupNode* made = model->NewGroup();
        ASSERT_NE(made, nullptr);
        c.elsewhere(*m_filters, parent);
        model->SetItemText(made, QStringLiteral("Copper"));
        model->SelectItem(made);
        model->ToggleElements({0});
        EXPECT_FALSE(model->SaveAll());
        EXPECT_EQ(model->FindItem(QStringLiteral("Copper")), nullptr) << "it leaves the tree";
    }
    ASSERT_EQ(boxes.Count(), 1u);
    if (c.beforeNewGroup) {
        // The new group under its default name.
        const QString text = boxes.LastText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("The group ' New group"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(" is not saved: the group it belongs to is no longer in the "
                                                 "filters database")))
            << text.toStdString();
    } else {
        EXPECT_EQ(boxes.LastText(), Message(c.message, QStringLiteral("Copper")));
    }
    EXPECT_EQ(boxes.Calls().back().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(GroupRows(QStringLiteral("ID<>%1").arg(other)), 0) << "nothing is stored where no tree shows it";
    EXPECT_EQ(Orphans(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubgroupOfADeletedParent,
    ::testing::Values(ParentCase{"ParentDeletedBeforeNewGroup", true, DeleteWithSubgroups, IDS_GROUP_PARENT_GONE},
                      ParentCase{"ParentDeletedWithItsSubgroupsBeforeTheSave", false, DeleteWithSubgroups,
                                 IDS_GROUP_GONE},
                      ParentCase{"ParentRowDeletedBeforeTheSave", false, DeleteRowOnly, IDS_GROUP_PARENT_GONE}),
    [](const ::testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });

TEST_F(GroupStoreSharing, ADeletionTakesTheSubgroupsOtherCopiesStoredBelow)
{
    const int parent = AddGroup(QStringLiteral("Metals"), 0, State({0, 1}));
    auto model = Load();
    // Another copy stores a subgroup, and a filter of it, after this one loaded.
    const int child = AddGroup(QStringLiteral("Copper"), parent, State({0}, {1}));
    const int grandchild = AddGroup(QStringLiteral("Pure"), child, State({0}));
    AddFilter(QStringLiteral("Lines"), grandchild);
    AddFilter(QStringLiteral("Eve's"), grandchild, QStringLiteral("Eve"));
    MessageBoxRecorder boxes;
    EXPECT_TRUE(model->DeleteGroup(model->FindItem(QStringLiteral("Metals"))));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(GroupRows(), 0);
    EXPECT_EQ(FilterRows(QStringLiteral("User='%1'").arg(kUser)), 0);
    EXPECT_EQ(FilterRows(), 1) << "another user's rows stay";
}

// Two trees stand for two running copies of the program.
TEST_F(GroupStoreSharing, ASaveOverAGroupAnotherCopySavedIsRefusedAndOffersToReload)
{
    const int id = AddGroup(QStringLiteral("Metals"), 0, State({0, 1}));
    const int other = AddGroup(QStringLiteral("Other"), 0, State({2}));
    auto here = Load();
    auto elsewhere = Load();
    elsewhere->SetItemText(elsewhere->FindItem(QStringLiteral("Metals")), QStringLiteral("Metals elsewhere"));
    ASSERT_TRUE(elsewhere->SaveAll());

    here->SelectItem(here->FindItem(QStringLiteral("Metals")));
    here->ToggleElements({0});
    here->SetItemText(here->FindItem(QStringLiteral("Other")), QStringLiteral("Other here"));
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    EXPECT_FALSE(here->SaveAll());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), Message(IDS_GROUP_CHANGED_ELSEWHERE, QStringLiteral("Metals")));
    EXPECT_EQ(boxes.Calls().back().type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(StoredName(id), QStringLiteral("Metals elsewhere")) << "the other copy's save stays";
    EXPECT_EQ(StoredState(id), State({0, 1}));
    EXPECT_EQ(StoredName(other), QStringLiteral("Other")) << "the save stops at the refused group";
    EXPECT_NE(here->FindItem(QStringLiteral("Metals")), nullptr) << "No keeps the tree as it is";

    // Yes loads the groups as they are stored.
    boxes.Answer(IDYES);
    EXPECT_FALSE(here->SaveAll());
    EXPECT_EQ(here->FindItem(QStringLiteral("Metals")), nullptr);
    GroupNode* reloaded = here->FindItem(QStringLiteral("Metals elsewhere"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Text(here->GetState(reloaded)).left(6), State({0, 1}).left(6));
    ASSERT_NE(here->FindItem(QStringLiteral("Other")), nullptr);
    // What it saves from then on goes over the other copy's revision.
    here->SetItemText(reloaded, QStringLiteral("Metals at last"));
    boxes.Clear();
    EXPECT_TRUE(here->SaveAll()) << boxes.LastText().toStdString();
    EXPECT_EQ(StoredName(id), QStringLiteral("Metals at last"));
    EXPECT_EQ(m_filters->Scalar(QStringLiteral("SELECT Revision FROM GroupElem WHERE ID=%1").arg(id)).toInt(), 2);
}

// An empty row's fate at load by the copy and generation that made it.
struct StaleCase {
    const char* name;
    long long generation; // of the row; the store is in generation 3
    bool empty;
    bool underAGoneParent;
    bool removed;
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class EmptyRowAtLoad : public GroupStoreSharing, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(EmptyRowAtLoad, GoesOnlyWhenNoCopyThatCouldOwnItIsLeft)
{
    TARVO_LOCAL_FILES_ONLY("the open generation of the filters database file");
    const StaleCase& c = GetParam();
    m_filtersDao->Close();
    for (int i = 0; i < 3; ++i)
        CDaoDatabase::StartGenerationIfUnused(FiltersPath());
    const int parent = c.underAGoneParent ? 987 : 0;
    const int row = AddGroup(QStringLiteral("New group1"), parent, c.empty ? State({}, {0}) : State({0}));
    m_filters->Exec(QStringLiteral("UPDATE GroupElem SET Generation=%1 WHERE ID=%2").arg(c.generation).arg(row));
    AddFilter(QStringLiteral("Lines"), row);
    m_filtersDao->Open(FiltersPath());
    ASSERT_EQ(m_filtersDao->GetOpenGeneration(), 3);

    MessageBoxRecorder boxes;
    auto model = Load();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(GroupRows(), c.removed ? 0 : 1);
    EXPECT_EQ(FilterRows(), c.removed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyRowAtLoad,
                         ::testing::Values(
                             // Made by a copy that has ended: every copy open then has closed since.
                             StaleCase{"EmptyOfAnEarlierGeneration", 2, true, false, true},
                             StaleCase{"EmptyOfAnEarlierGenerationBelowAGoneParent", 1, true, true, true},
                             // A copy still running may be making it.
                             StaleCase{"EmptyOfThisGeneration", 3, true, false, false},
                             StaleCase{"EmptyBelowAGoneParentOfThisGeneration", 3, true, true, false},
                             // Made before rows had generations: left to its maker.
                             StaleCase{"EmptyOfNoGeneration", 0, true, false, false},
                             StaleCase{"NotEmpty", 1, false, false, false}),
                         [](const ::testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

TEST_F(GroupStoreSharing, ANewRowCarriesTheOpenGeneration)
{
    TARVO_LOCAL_FILES_ONLY("the open generation of the filters database file");
    m_filtersDao->Close();
    CDaoDatabase::StartGenerationIfUnused(FiltersPath());
    CDaoDatabase::StartGenerationIfUnused(FiltersPath());
    m_filtersDao->Open(FiltersPath());
    auto model = Load();
    model->SelectItem(model->Root());
    GroupNode* made = model->NewGroup();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(
        m_filters->Scalar(QStringLiteral("SELECT Generation FROM GroupElem WHERE ID=%1").arg(model->GetGroupId(made)))
            .toInt(),
        2);
    // Another tree of the same copy and generation leaves it alone.
    auto other = Load();
    EXPECT_EQ(GroupRows(), 1);
}

// Every statement of the group store is bounded to the logged-on user: given
// the key of another user's group it changes nothing of that user's.
struct OtherUserCase {
    const char* name;
    std::function<bool(CGroupStore&, int eveGroup, int eveChild)> call;
};

void PrintTo(const OtherUserCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnotherUsersKey : public GroupStoreSharing, public ::testing::WithParamInterface<OtherUserCase> {};

TEST_P(AnotherUsersKey, ChangesNothingOfThatUser)
{
    const int eve = AddGroup(QStringLiteral("Eve's"), 0, State({0, 1}), QStringLiteral("Eve"));
    const int eveChild = AddGroup(QStringLiteral("Eve's child"), eve, State({0}, {1}), QStringLiteral("Eve"));
    AddFilter(QStringLiteral("Lines"), eve, QStringLiteral("Eve"));
    const auto eves = [this] {
        return std::make_pair(m_filters->Rows(QStringLiteral("SELECT * FROM GroupElem ORDER BY ID")),
                              m_filters->Rows(QStringLiteral("SELECT * FROM Filters ORDER BY rowid")));
    };
    const auto before = eves();
    CGroupStore store(*m_app);
    GetParam().call(store, eve, eveChild);
    EXPECT_EQ(eves(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnotherUsersKey,
    ::testing::Values(OtherUserCase{"UpdateGroup",
                                    [](CGroupStore& s, int eve, int) {
                                        int revision = 0;
                                        return s.UpdateGroup(eve, QStringLiteral("Anna's now"), 0,
                                                             QString(kElementSlots, QLatin1Char('1')), revision);
                                    }},
                      OtherUserCase{"DeleteGroup", [](CGroupStore& s, int eve, int) { return s.DeleteGroup(eve); }},
                      OtherUserCase{"DeleteGroups",
                                    [](CGroupStore& s, int eve, int child) {
                                        return s.DeleteGroups({eve, child});
                                    }},
                      OtherUserCase{"InsertBelowIt",
                                    [](CGroupStore& s, int eve, int) {
                                        int id = 0;
                                        return s.InsertGroup(QStringLiteral("Mine"), eve,
                                                             QString(kElementSlots, QLatin1Char('0')), id);
                                    }},
                      OtherUserCase{"CountSavedFilters",
                                    [](CGroupStore& s, int, int) {
                                        int n = 0;
                                        return s.CountSavedFilters(QStringLiteral("Eve's"), n) && n == 0;
                                    }},
                      OtherUserCase{"LoadChildren",
                                    [](CGroupStore& s, int eve, int) {
                                        std::vector<StoredGroup> rows;
                                        return s.LoadChildren(eve, rows) && rows.empty();
                                    }}),
    [](const ::testing::TestParamInfo<OtherUserCase>& info) { return std::string(info.param.name); });

TEST_F(GroupStoreSharing, UpdatingAnotherUsersGroupIsRefusedAsGone)
{
    const int eve = AddGroup(QStringLiteral("Eve's"), 0, State({0}), QStringLiteral("Eve"));
    CGroupStore store(*m_app);
    int revision = 0;
    EXPECT_FALSE(store.UpdateGroup(eve, QStringLiteral("Anna's now"), 0, State({0}), revision));
    EXPECT_EQ(store.LastRefusal(), CGroupStore::Refusal::RowGone);
    int id = 0;
    EXPECT_FALSE(store.InsertGroup(QStringLiteral("Mine"), eve, State({}, {0}), id));
    EXPECT_EQ(store.LastRefusal(), CGroupStore::Refusal::ParentGone);
    EXPECT_EQ(GroupRows(QStringLiteral("User='%1'").arg(kUser)), 0);
}

} // namespace
