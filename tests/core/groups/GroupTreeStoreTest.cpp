#include "GroupTreeFixture.h"

#include "groups/GroupRules.h"
#include "resources/ResourceIds.h"

#include <QAbstractItemModelTester>

namespace {

class GroupTreeStore : public GroupTreeFixture {
protected:
    std::unique_ptr<CGroupTreeModel> Load(bool withRootState = true)
    {
        auto model = std::make_unique<CGroupTreeModel>(*m_app);
        model->SetPrompter([](const QString& text, unsigned type) { return TarvoMessageBox(text, QString(), type); });
        // Every change the tests make goes past the model checker too.
        new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal, model.get());
        model->Init(withRootState);
        return model;
    }
    static QStringList ChildTexts(const GroupNode* item)
    {
        QStringList texts;
        for (const auto& child : item->children)
            texts << child->text;
        return texts;
    }
    // A chain of n groups below the root, each holding slot 0; returns their IDs.
    std::vector<int> AddChain(int n, const QString& prefix = QStringLiteral("Level"))
    {
        std::vector<int> ids;
        int parent = 0;
        for (int i = 1; i <= n; ++i) {
            parent = AddGroup(prefix + QString::number(i), parent, State({0}));
            ids.push_back(parent);
        }
        return ids;
    }
};

TEST_F(GroupTreeStore, LoadsTheUsersTreeInStoredOrder)
{
    const int a = AddGroup(QStringLiteral("Metals"), 0, State({0, 1, 2}));
    const int b = AddGroup(QStringLiteral("Gases"), 0, State({1}, {0}));
    const int a1 = AddGroup(QStringLiteral("Light metals"), a, State({0}, {1, 2}));
    AddGroup(QStringLiteral("Boris's group"), 0, State({5}), QStringLiteral("Boris"));

    MessageBoxRecorder boxes;
    auto model = Load();
    EXPECT_EQ(boxes.Count(), 0u);

    GroupNode* root = model->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text, QStringLiteral("Groups"));
    EXPECT_EQ(model->GetGroupId(root), 0);
    EXPECT_EQ(Text(model->GetState(root)), RootState());
    EXPECT_EQ(model->GetParentState(root), nullptr);
    EXPECT_EQ(ChildTexts(root), (QStringList{QStringLiteral("Metals"), QStringLiteral("Gases")}));

    GroupNode* metals = root->children[0].get();
    EXPECT_EQ(model->GetGroupId(metals), a);
    EXPECT_EQ(model->GetGroupId(root->children[1].get()), b);
    EXPECT_EQ(model->StateToText(metals), State({0, 1, 2}));
    ASSERT_EQ(ChildTexts(metals), QStringList{QStringLiteral("Light metals")});
    EXPECT_EQ(model->GetGroupId(metals->children[0].get()), a1);
    EXPECT_EQ(model->GetParentState(metals->children[0].get()), model->GetState(metals));

    EXPECT_EQ(model->GetSelectedItem(), metals) << "the first group is selected";
    EXPECT_EQ(model->m_nCounter, 3) << "root and three groups";
    EXPECT_EQ(model->FindItem(QStringLiteral("Boris's group")), nullptr);
}

TEST_F(GroupTreeStore, WithoutRootStateTheRootHasNoData)
{
    AddGroup(QStringLiteral("Metals"), 0, State({0}));
    auto model = Load(false);
    GroupNode* root = model->Root();
    EXPECT_EQ(model->GetState(root), nullptr);
    EXPECT_EQ(model->GetGroupId(root), 0);
    EXPECT_EQ(model->m_nCounter, 0) << "only the group's data was made";
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(model->GetSelectedItem(), root->children[0].get());
}

TEST_F(GroupTreeStore, AnEmptyTreeSelectsTheRoot)
{
    auto model = Load();
    EXPECT_EQ(model->GetSelectedItem(), model->Root());
    EXPECT_TRUE(model->Root()->children.empty());
}

TEST_F(GroupTreeStore, LoadingLeavesAnEmptyGroupOfAnotherCopyAlone)
{
    // Written straight into the file: another running copy's new group,
    // which gets its first element when that copy saves.
    const int keep = AddGroup(QStringLiteral("Kept"), 0, State({3}));
    const int empty = AddGroup(QStringLiteral("New group1"), 0, State({}, {0, 1}));
    const int below = AddGroup(QStringLiteral("Below the empty one"), empty, State({0}));
    AddFilter(QStringLiteral("F1"), empty);
    AddFilter(QStringLiteral("F2"), below);
    AddFilter(QStringLiteral("F3"), keep);

    MessageBoxRecorder boxes;
    auto model = Load();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(ChildTexts(model->Root()), QStringList{QStringLiteral("Kept")}) << "an empty group is not shown";
    EXPECT_EQ(GroupRows(), 3) << "nor deleted";
    EXPECT_EQ(FilterRows(), 3);
    EXPECT_EQ(model->m_nCounter, 1) << "data made for the root and the one group shown";
}

TEST_F(GroupTreeStore, LoadingDeletesEmptyGroupsThisCopyMadeWithTheirFiltersAndStoredSubgroups)
{
    const int keep = AddGroup(QStringLiteral("Kept"), 0, State({3}));
    int made = 0;
    {
        // A tree that made a group and went without saving or cancelling it.
        auto maker = Load();
        maker->SelectItem(maker->Root());
        GroupNode* fresh = maker->NewGroup();
        ASSERT_NE(fresh, nullptr);
        made = maker->GetGroupId(fresh);
    }
    const int below = AddGroup(QStringLiteral("Below the empty one"), made, State({0}));
    AddFilter(QStringLiteral("F1"), made);
    AddFilter(QStringLiteral("F2"), below);
    AddFilter(QStringLiteral("F3"), keep);
    AddFilter(QStringLiteral("Boris's"), made, QStringLiteral("Boris"));

    MessageBoxRecorder boxes;
    auto model = Load();
    EXPECT_EQ(boxes.Count(), 0u) << "no question at load";
    EXPECT_EQ(ChildTexts(model->Root()), QStringList{QStringLiteral("Kept")});
    EXPECT_EQ(GroupRows(), 1);
    EXPECT_EQ(GroupRows(QStringLiteral("ID=%1").arg(keep)), 1);
    EXPECT_EQ(FilterRows(QStringLiteral("User='%1'").arg(kUser)), 1);
    EXPECT_EQ(FilterRows(QStringLiteral("User='Boris'")), 1) << "another user's filter stays";
}

TEST_F(GroupTreeStore, LoadingLeavesAnEmptyGroupAnotherTreeIsEditing)
{
    MessageBoxRecorder boxes;
    auto editing = Load();
    editing->SelectItem(editing->Root());
    GroupNode* fresh = editing->NewGroup();
    ASSERT_NE(fresh, nullptr);
    const int id = editing->GetGroupId(fresh);

    auto other = Load();
    EXPECT_TRUE(other->Root()->children.empty());
    EXPECT_EQ(GroupRows(QStringLiteral("ID=%1").arg(id)), 1);

    editing->SelectItem(fresh);
    editing->ToggleElements({0});
    EXPECT_TRUE(editing->SaveAll());
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(StoredState(id).at(0), QLatin1Char('1'));
}

TEST_F(GroupTreeStore, LoadsFiftyLevelsBelowTheRootAndNoMore)
{
    AddChain(52);
    auto model = Load();
    int depth = 0;
    for (GroupNode* g = model->Root(); !g->children.empty(); g = g->children[0].get())
        ++depth;
    EXPECT_EQ(depth, CGroupTreeModel::kMaxLoadLevel);
    EXPECT_EQ(GroupRows(), 52) << "deeper rows are left as they are";
}

TEST_F(GroupTreeStore, NewGroupTakesTheNextFreeDefaultName)
{
    struct Case {
        const char* takenName; // a group of this name somewhere in the tree, or null
        const char* expected;
    };
    const Case cases[] = {{nullptr, "New group3"}, {"New group3", "New group4"}};
    for (const Case& c : cases) {
        m_filters->Exec(QStringLiteral("DELETE FROM GroupElem"));
        const int a = AddGroup(QStringLiteral("Metals"), 0, State({0, 1}));
        if (c.takenName)
            AddGroup(QString::fromLatin1(c.takenName), a, State({0}, {1}));
        else
            AddGroup(QStringLiteral("Gases"), 0, State({1}));
        auto model = Load();
        ASSERT_EQ(model->m_nCounter, 2) << "root and two groups";

        MessageBoxRecorder boxes;
        model->SelectItem(model->Root());
        GroupNode* created = model->NewGroup();
        ASSERT_NE(created, nullptr) << c.expected;
        EXPECT_EQ(created->text, QString::fromLatin1(c.expected));
        EXPECT_EQ(boxes.Count(), 0u);
        EXPECT_EQ(model->GetSelectedItem(), created);
        EXPECT_EQ(created->parent, model->Root());
        EXPECT_EQ(created, model->Root()->children.back().get()) << "appended after the last sibling";

        // The row is there at once, under its default name, with the initial states.
        const int id = model->GetGroupId(created);
        EXPECT_GT(id, 0);
        EXPECT_EQ(StoredName(id), QString::fromLatin1(c.expected));
        EXPECT_EQ(m_filters->Scalar(QStringLiteral("SELECT Parent_id FROM GroupElem WHERE ID=%1").arg(id)).toInt(), 0);
        EXPECT_EQ(m_filters->Scalar(QStringLiteral("SELECT User FROM GroupElem WHERE ID=%1").arg(id)).toString(),
                  kUser);
        QString initial = RootState();
        initial.replace(QLatin1Char('1'), QLatin1Char('0'));
        EXPECT_EQ(StoredState(id), initial);
    }
}

TEST_F(GroupTreeStore, NewGroupBelowARenamedGroupOfTheSameStoredNameGetsItsOwnRow)
{
    const int old = AddGroup(QStringLiteral("New group2"), 0, State({0}));
    auto model = Load();
    GroupNode* renamed = model->FindItem(QStringLiteral("New group2"));
    model->SetItemText(renamed, QStringLiteral("Hydrogen only"));
    model->m_nCounter = 1;
    model->SelectItem(model->Root());
    GroupNode* created = model->NewGroup();
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->text, QStringLiteral("New group2"));
    EXPECT_NE(model->GetGroupId(created), old);
    EXPECT_EQ(GroupRows(QStringLiteral("Name='New group2'")), 2);
}

TEST_F(GroupTreeStore, SubgroupsReachFortyNineLevelsBelowTheRoot)
{
    AddChain(49);
    auto model = Load();
    GroupNode* level48 = model->FindItem(QStringLiteral("Level48"));
    GroupNode* level49 = model->FindItem(QStringLiteral("Level49"));
    ASSERT_NE(level48, nullptr);
    ASSERT_EQ(model->Depth(level49), 49);

    MessageBoxRecorder boxes;
    model->SelectItem(level49);
    EXPECT_EQ(model->NewGroup(), nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61299));
    EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_ICONINFORMATION));
    EXPECT_EQ(GroupRows(), 49);
    EXPECT_TRUE(level49->children.empty());

    boxes.Clear();
    model->SelectItem(level48);
    GroupNode* created = model->NewGroup();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(model->Depth(created), 49);
    EXPECT_EQ(GroupRows(), 50);
}

TEST_F(GroupTreeStore, NoSubgroupOfAnEmptyGroup)
{
    AddGroup(QStringLiteral("Hydrogen"), 0, State({0}));
    auto model = Load();
    GroupNode* hydrogen = model->FindItem(QStringLiteral("Hydrogen"));
    model->SelectItem(hydrogen);
    model->ToggleElements({0});
    ASSERT_TRUE(GroupRules::IsEmpty(model->GetState(hydrogen)));

    MessageBoxRecorder boxes;
    EXPECT_EQ(model->NewGroup(), nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61253));
    EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(hydrogen->children.empty());
    EXPECT_EQ(GroupRows(), 1) << "the new row is removed again";
    EXPECT_EQ(model->GetSelectedItem(), hydrogen);
}

TEST_F(GroupTreeStore, NameChecks)
{
    const int a = AddGroup(QStringLiteral("Metals"), 0, State({0, 1}));
    const int b = AddGroup(QStringLiteral("Heavy"), a, State({0}, {1}));
    AddGroup(QStringLiteral("Deep down"), b, State({0}));
    auto model = Load();

    struct Case {
        QString name;
        bool showMessages;
        bool accepted;
        unsigned message; // 0: none
    };
    const Case cases[] = {
        {QString(), true, false, 61259},
        {QString(), false, false, 61259},
        {QStringLiteral("Groups"), true, false, 61255},
        {QStringLiteral("groups"), true, true, 0},
        {QStringLiteral("Deep down"), true, false, 61255},
        {QStringLiteral("Deep down"), false, false, 0},
        {QStringLiteral("Metals"), true, false, 61255},
        {QStringLiteral("metals"), true, true, 0},
        {QStringLiteral("Metals "), true, true, 0},
        {QStringLiteral("Noble gases"), false, true, 0},
    };
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        EXPECT_EQ(model->CheckName(c.name, c.showMessages), c.accepted) << c.name.toStdString();
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1u) << c.name.toStdString();
            EXPECT_EQ(boxes.LastText(), LoadResString(c.message));
            EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_ICONINFORMATION));
        } else {
            EXPECT_EQ(boxes.Count(), 0u) << c.name.toStdString();
        }
    }
}

class GroupTreeClicks : public GroupTreeStore {
protected:
    void SetUp() override
    {
        GroupTreeStore::SetUp();
        const int a = AddGroup(QStringLiteral("A"), 0, State({0, 1, 2}, {3}));
        const int b = AddGroup(QStringLiteral("B"), a, State({0, 1}, {2}));
        AddGroup(QStringLiteral("C"), b, State({0}, {1}));
        m_model = Load();
        m_a = m_model->FindItem(QStringLiteral("A"));
        m_b = m_model->FindItem(QStringLiteral("B"));
        m_c = m_model->FindItem(QStringLiteral("C"));
        m_model->SelectItem(m_a);
    }
    std::unique_ptr<CGroupTreeModel> m_model;
    GroupNode* m_a = nullptr;
    GroupNode* m_b = nullptr;
    GroupNode* m_c = nullptr;
};

TEST_F(GroupTreeClicks, RemovingAnElementOfASubgroupAsksAndNoKeepsEverything)
{
    const QString a = m_model->StateToText(m_a), b = m_model->StateToText(m_b), c = m_model->StateToText(m_c);
    MessageBoxRecorder boxes(IDNO);
    EXPECT_FALSE(m_model->ApplyElementClicks({0}));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61217));
    EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(m_model->StateToText(m_a), a);
    EXPECT_EQ(m_model->StateToText(m_b), b);
    EXPECT_EQ(m_model->StateToText(m_c), c);
}

TEST_F(GroupTreeClicks, YesMakesTheElementUnavailableAtEveryLevelBelow)
{
    MessageBoxRecorder boxes(IDYES);
    EXPECT_TRUE(m_model->ApplyElementClicks({0}));
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(m_model->GetState(m_a)[0], Available);
    EXPECT_EQ(m_model->GetState(m_b)[0], Unavailable);
    EXPECT_EQ(m_model->GetState(m_c)[0], Unavailable);
    EXPECT_EQ(m_model->GetState(m_b)[1], Member) << "other slots stay";
}

TEST_F(GroupTreeClicks, AddingBackMakesTheElementAvailableInDirectSubgroups)
{
    MessageBoxRecorder boxes(IDYES);
    ASSERT_TRUE(m_model->ApplyElementClicks({0}));
    boxes.Clear();
    EXPECT_TRUE(m_model->ApplyElementClicks({0}));
    EXPECT_EQ(boxes.Count(), 0u) << "adding is no conflict";
    EXPECT_EQ(m_model->GetState(m_a)[0], Member);
    EXPECT_EQ(m_model->GetState(m_b)[0], Available);
    EXPECT_EQ(m_model->GetState(m_c)[0], Unavailable);
}

TEST_F(GroupTreeClicks, ElementsNoSubgroupHoldsToggleWithoutAQuestion)
{
    MessageBoxRecorder boxes;
    EXPECT_TRUE(m_model->ApplyElementClicks({2, 3}));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(m_model->GetState(m_a)[2], Available);
    EXPECT_EQ(m_model->GetState(m_a)[3], Member);
    EXPECT_EQ(m_model->GetState(m_b)[2], Unavailable);
    EXPECT_EQ(m_model->GetState(m_b)[3], Available);
    EXPECT_EQ(m_model->GetState(m_a)[42], Unavailable) << "no lines, so never a member";
    EXPECT_TRUE(m_model->ApplyElementClicks({42}));
    EXPECT_EQ(m_model->GetState(m_a)[42], Unavailable);
}

class GroupTreeDeletion : public GroupTreeStore, public ::testing::WithParamInterface<int> {};

TEST_P(GroupTreeDeletion, DeletesTheSubtreeWithItsSavedFilters)
{
    const int level = GetParam();
    const std::vector<int> ids = AddChain(4);
    const int sibling = AddGroup(QStringLiteral("Sibling"), 0, State({0}));
    for (size_t i = 0; i < ids.size(); ++i)
        AddFilter(QStringLiteral("F%1").arg(i + 1), ids[i]);
    AddFilter(QStringLiteral("Sibling's"), sibling);
    AddFilter(QStringLiteral("Boris's"), ids[level - 1], QStringLiteral("Boris"));
    auto model = Load();
    GroupNode* target = model->FindItem(QStringLiteral("Level%1").arg(level));
    GroupNode* parent = target->parent;
    model->SelectItem(model->FindItem(QStringLiteral("Level4")));

    MessageBoxRecorder boxes;
    EXPECT_TRUE(model->DeleteGroup(target));
    EXPECT_EQ(boxes.Count(), 0u);
    for (int i = 1; i <= 4; ++i) {
        const bool gone = i >= level;
        EXPECT_EQ(GroupRows(QStringLiteral("ID=%1").arg(ids[i - 1])), gone ? 0 : 1) << "level " << i;
        EXPECT_EQ(FilterRows(QStringLiteral("GroupElemID=%1 AND User='%2'").arg(ids[i - 1]).arg(kUser)), gone ? 0 : 1);
        EXPECT_EQ(model->FindItem(QStringLiteral("Level%1").arg(i)) == nullptr, gone) << "level " << i;
    }
    EXPECT_EQ(GroupRows(QStringLiteral("ID=%1").arg(sibling)), 1);
    EXPECT_EQ(FilterRows(QStringLiteral("GroupElemID=%1").arg(sibling)), 1);
    EXPECT_EQ(FilterRows(QStringLiteral("User='Boris'")), 1);
    EXPECT_EQ(model->GetSelectedItem(), parent) << "the selection leaves the deleted subtree";
}

INSTANTIATE_TEST_SUITE_P(GroupTreeStore, GroupTreeDeletion, ::testing::Values(1, 2, 3, 4));

TEST_F(GroupTreeStore, TheRootIsNeverDeleted)
{
    auto model = Load();
    EXPECT_FALSE(model->DeleteGroup(model->Root()));
    EXPECT_NE(model->Root(), nullptr);
}

TEST_F(GroupTreeStore, SaveAllWritesNamesAndStates)
{
    const int a = AddGroup(QStringLiteral("Metals"), 0, State({0, 1}, {5}));
    const int b = AddGroup(QStringLiteral("Heavy"), a, State({1}, {0}));
    auto model = Load();
    GroupNode* metals = model->FindItem(QStringLiteral("Metals"));
    model->SetItemText(metals, QStringLiteral("Metals 'n' more"));
    model->SelectItem(metals);
    model->ToggleElements({5});

    MessageBoxRecorder boxes;
    EXPECT_TRUE(model->SaveAll());
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(StoredName(a), QStringLiteral("Metals 'n' more"));
    EXPECT_EQ(StoredState(a), State({0, 1, 5}));
    EXPECT_EQ(StoredName(b), QStringLiteral("Heavy"));
    EXPECT_EQ(StoredState(b), State({1}, {0}));
    EXPECT_EQ(m_filters->Scalar(QStringLiteral("SELECT Parent_id FROM GroupElem WHERE ID=%1").arg(b)).toInt(), a);
    EXPECT_EQ(GroupRows(), 2) << "the root is no row";
}

TEST_F(GroupTreeStore, NewGroupTakesTheKeyOfItsOwnRow)
{
    // Another copy inserts a group of the same name, parent and user at the
    // same moment: the trigger adds its row right after this copy's.
    if (kServerEngine) {
        m_filters->Exec(QStringLiteral("CREATE FUNCTION twin() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                       "INSERT INTO GroupElem(Name, Parent_id, User, State) "
                                       "VALUES (NEW.Name, NEW.Parent_id, NEW.User, 'twin'); RETURN NULL; END $$"));
        m_filters->Exec(QStringLiteral("CREATE TRIGGER twin AFTER INSERT ON GroupElem FOR EACH ROW "
                                       "WHEN (NEW.State <> 'twin') EXECUTE FUNCTION twin()"));
    } else {
        m_filters->Exec(QStringLiteral("CREATE TRIGGER twin AFTER INSERT ON GroupElem WHEN NEW.State <> 'twin' BEGIN "
                                       "INSERT INTO GroupElem(Name, Parent_id, User, State) "
                                       "VALUES (NEW.Name, NEW.Parent_id, NEW.User, 'twin'); END"));
    }
    auto model = Load();
    MessageBoxRecorder boxes;
    model->SelectItem(model->Root());
    GroupNode* fresh = model->NewGroup();
    ASSERT_NE(fresh, nullptr);
    const int id = model->GetGroupId(fresh);
    EXPECT_NE(StoredState(id), QStringLiteral("twin"));
    ASSERT_EQ(GroupRows(QStringLiteral("Name='New group1'")), 2);

    model->SetItemText(fresh, QStringLiteral("Mine"));
    model->SelectItem(fresh);
    model->ToggleElements({0});
    EXPECT_TRUE(model->SaveAll());
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(StoredName(id), QStringLiteral("Mine"));
    EXPECT_EQ(GroupRows(QStringLiteral("Name='New group1' AND State='twin'")), 1) << "the other copy's row is its own";
}

TEST_F(GroupTreeStore, SavingAGroupAnotherCopyDeletedFailsAndTakesItFromTheTree)
{
    const int a = AddGroup(QStringLiteral("A"), 0, State({0, 1}));
    const int a1 = AddGroup(QStringLiteral("A1"), a, State({0}, {1}));
    const int b = AddGroup(QStringLiteral("B"), 0, State({2}));
    auto model = Load();
    GroupNode* aItem = model->FindItem(QStringLiteral("A"));
    MessageBoxRecorder boxes;
    model->SelectItem(aItem);
    GroupNode* mine = model->NewGroup();
    ASSERT_NE(mine, nullptr);
    model->SelectItem(mine);
    model->ToggleElements({0});
    model->SetItemText(aItem, QStringLiteral("A renamed"));
    model->SetItemText(model->FindItem(QStringLiteral("B")), QStringLiteral("B renamed"));
    // Another copy deletes A with the subgroup it knows of.
    m_filters->Exec(QStringLiteral("DELETE FROM GroupElem WHERE ID IN (%1, %2)").arg(a).arg(a1));

    EXPECT_FALSE(model->SaveAll()) << "a group that was not written is no success";
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(IDS_GROUP_GONE).replace(QLatin1String("%s"), QLatin1String("A renamed")));
    EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(model->FindItem(QStringLiteral("A renamed")), nullptr);
    EXPECT_EQ(model->FindItem(QStringLiteral("A1")), nullptr);
    EXPECT_EQ(GroupRows(), 1) << "the subgroup made here below the deleted group goes too";
    EXPECT_EQ(StoredName(b), QStringLiteral("B renamed")) << "the walk goes on";

    boxes.Clear();
    EXPECT_TRUE(model->SaveAll());
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(GroupTreeStore, ASaveWritesOnlyTheGroupsChangedHere)
{
    const int a = AddGroup(QStringLiteral("A"), 0, State({0}));
    const int b = AddGroup(QStringLiteral("B"), 0, State({1}));
    const int c = AddGroup(QStringLiteral("C"), 0, State({2}));
    auto model = Load();
    // Another copy saves B anew and deletes C after this copy loaded them.
    m_filters->Exec(
        QStringLiteral("UPDATE GroupElem SET Name='B elsewhere', State='%1' WHERE ID=%2").arg(State({1, 2})).arg(b));
    m_filters->Exec(QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(c));
    model->SetItemText(model->FindItem(QStringLiteral("A")), QStringLiteral("A here"));

    MessageBoxRecorder boxes;
    EXPECT_TRUE(model->SaveAll());
    EXPECT_EQ(boxes.Count(), 0u) << "nothing of C was to be saved";
    EXPECT_EQ(StoredName(a), QStringLiteral("A here"));
    EXPECT_EQ(StoredName(b), QStringLiteral("B elsewhere"));
    EXPECT_EQ(StoredState(b), State({1, 2}));
    EXPECT_EQ(GroupRows(), 2);
}

TEST_F(GroupTreeStore, SavingAnEmptyGroupAsks)
{
    const int first = AddGroup(QStringLiteral("First"), 0, State({0}));
    const int sub = AddGroup(QStringLiteral("Sub"), first, State({0}));
    const int second = AddGroup(QStringLiteral("Second"), 0, State({1}));
    AddFilter(QStringLiteral("Sub's filter"), sub);

    for (int answer : {IDNO, IDYES}) {
        auto model = Load();
        GroupNode* firstItem = model->FindItem(QStringLiteral("First"));
        model->SelectItem(firstItem);
        MessageBoxRecorder yes(IDYES);
        ASSERT_TRUE(model->ApplyElementClicks({0}));
        model->SetItemText(model->FindItem(QStringLiteral("Second")), QStringLiteral("Second renamed"));

        MessageBoxRecorder boxes(answer);
        EXPECT_EQ(model->SaveAll(), answer == IDYES);
        ASSERT_EQ(boxes.Count(), 1u) << "one question for the group; its subgroup goes with it";
        EXPECT_EQ(boxes.LastText(), QStringLiteral("' First ' ") + LoadResString(61254));
        EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
        if (answer == IDNO) {
            EXPECT_EQ(GroupRows(), 3);
            EXPECT_EQ(StoredName(second), QStringLiteral("Second")) << "the walk stopped at the question";
            EXPECT_NE(model->FindItem(QStringLiteral("First")), nullptr);
        } else {
            EXPECT_EQ(GroupRows(), 1);
            EXPECT_EQ(FilterRows(), 0);
            EXPECT_EQ(StoredName(second), QStringLiteral("Second renamed"));
            EXPECT_EQ(model->FindItem(QStringLiteral("First")), nullptr);
        }
    }
}

TEST_F(GroupTreeStore, CancelModeRemovesOnlyGroupsStoredWithoutElements)
{
    const int kept = AddGroup(QStringLiteral("Kept"), 0, State({0, 1}));
    AddFilter(QStringLiteral("Kept's filter"), kept);
    auto model = Load();
    GroupNode* keptItem = model->FindItem(QStringLiteral("Kept"));

    MessageBoxRecorder boxes(IDYES);
    model->SelectItem(model->Root());
    GroupNode* fresh = model->NewGroup();
    ASSERT_NE(fresh, nullptr);
    GroupNode* freshChild = model->NewGroup(); // selected: fresh, which is empty
    EXPECT_EQ(freshChild, nullptr);
    model->SelectItem(model->Root());
    GroupNode* picked = model->NewGroup();
    model->SelectItem(picked);
    model->ToggleElements({3});
    model->SelectItem(keptItem);
    ASSERT_TRUE(model->ApplyElementClicks({0, 1}));
    model->SetItemText(keptItem, QStringLiteral("Renamed"));
    ASSERT_EQ(GroupRows(), 3);
    boxes.Clear();

    model->m_bCancelMode = true;
    EXPECT_TRUE(model->SaveAll());
    EXPECT_EQ(boxes.Count(), 0u) << "no question in cancel mode";
    EXPECT_EQ(GroupRows(), 1) << "both new groups go: their rows never got an element";
    EXPECT_EQ(StoredName(kept), QStringLiteral("Kept")) << "nothing is written";
    EXPECT_EQ(StoredState(kept), State({0, 1})) << "an unsaved emptying deletes nothing";
    EXPECT_EQ(FilterRows(), 1);
    EXPECT_NE(model->FindItem(QStringLiteral("Renamed")), nullptr) << "the items stay";
}

TEST_F(GroupTreeStore, CancelModeAfterASaveKeepsWhatWasSaved)
{
    auto model = Load();
    MessageBoxRecorder boxes;
    model->SelectItem(model->Root());
    GroupNode* fresh = model->NewGroup();
    model->SelectItem(fresh);
    model->ToggleElements({7});
    ASSERT_TRUE(model->SaveAll());
    model->m_bCancelMode = true;
    EXPECT_TRUE(model->SaveAll());
    EXPECT_EQ(GroupRows(), 1);
    EXPECT_EQ(StoredState(model->GetGroupId(fresh)).at(7), QLatin1Char('1'));
}

TEST_F(GroupTreeStore, CountsOfSavedAndOpenFiltersInASubtree)
{
    const int a = AddGroup(QStringLiteral("A"), 0, State({0, 1}));
    const int b = AddGroup(QStringLiteral("B"), a, State({0}, {1}));
    const int c = AddGroup(QStringLiteral("C"), b, State({0}));
    AddFilter(QStringLiteral("a1"), a);
    AddFilter(QStringLiteral("b1"), b);
    AddFilter(QStringLiteral("b2"), b);
    AddFilter(QStringLiteral("c1"), c);
    AddFilter(QStringLiteral("Boris's"), b, QStringLiteral("Boris"));
    m_app->AddOpenFilter(c);
    m_app->AddOpenFilter(c);
    m_app->AddOpenFilter(a);
    auto model = Load();
    GroupNode* aItem = model->FindItem(QStringLiteral("A"));
    GroupNode* bItem = model->FindItem(QStringLiteral("B"));

    EXPECT_EQ(model->CountSavedFilters(bItem), 2);
    EXPECT_EQ(model->CountSavedFiltersInSubtree(aItem), 4);
    EXPECT_EQ(model->CountSavedFiltersInSubtree(bItem), 3);
    EXPECT_EQ(model->CountOpenFiltersInSubtree(aItem), 3);
    EXPECT_EQ(model->CountOpenFiltersInSubtree(bItem), 2);
    // A group is found by its stored name.
    model->SetItemText(bItem, QStringLiteral("B renamed"));
    EXPECT_EQ(model->CountSavedFiltersInSubtree(bItem), 1);
}

TEST_F(GroupTreeStore, QuotesInNamesStayInsideTheirLiterals)
{
    const QString oNeil = UseUser(QStringLiteral("O'Neil"));
    const int own = AddGroup(QStringLiteral("Mine"), 0, State({0}), oNeil);
    AddGroup(QStringLiteral("Anna's"), 0, State({0}));
    AddFilter(QStringLiteral("f"), own, oNeil);
    auto model = Load();
    EXPECT_EQ(ChildTexts(model->Root()), QStringList{QStringLiteral("Mine")});
    GroupNode* mine = model->FindItem(QStringLiteral("Mine"));
    EXPECT_EQ(model->CountSavedFilters(mine), 1);

    MessageBoxRecorder boxes;
    model->SelectItem(mine);
    GroupNode* sub = model->NewGroup();
    ASSERT_NE(sub, nullptr);
    model->SetItemText(sub, QStringLiteral("x' OR '1'='1"));
    model->SelectItem(sub);
    model->ToggleElements({0});
    EXPECT_TRUE(model->SaveAll());
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(StoredName(model->GetGroupId(sub)), QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(GroupRows(QStringLiteral("User='%1'").arg(SqlQuote(oNeil))), 2);
    EXPECT_TRUE(model->DeleteGroup(mine));
    EXPECT_EQ(GroupRows(), 1);
    EXPECT_EQ(GroupRows(QStringLiteral("User='%1'").arg(kUser)), 1);
    EXPECT_EQ(FilterRows(), 0);
}

class GroupTreeStoreErrors : public GroupTreeStore {
protected:
    void SetUp() override
    {
        TARVO_LOCAL_FILES_ONLY("the errors come from SQLite triggers");
        GroupTreeStore::SetUp();
    }
    void Refuse(const char* operation, const QString& condition)
    {
        m_filters->Exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON GroupElem WHEN %2 "
                                       "BEGIN SELECT RAISE(ABORT, 'the row is locked'); END")
                            .arg(QLatin1String(operation), condition));
    }
};

TEST_F(GroupTreeStoreErrors, AFailedDeletionLeavesStoreAndTreeAsTheyWere)
{
    const std::vector<int> ids = AddChain(3);
    for (int id : ids)
        AddFilter(QStringLiteral("F%1").arg(id), id);
    Refuse("DELETE", QStringLiteral("old.Name='Level3'"));
    auto model = Load();
    GroupNode* level1 = model->FindItem(QStringLiteral("Level1"));

    MessageBoxRecorder boxes;
    EXPECT_FALSE(model->DeleteGroup(level1));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("the row is locked"))) << boxes.LastText().toStdString();
    EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(GroupRows(), 3);
    EXPECT_EQ(FilterRows(), 3) << "the filters of the levels above the failure are back";
    EXPECT_NE(model->FindItem(QStringLiteral("Level3")), nullptr);
    EXPECT_NE(model->GetState(level1), nullptr) << "the items keep their data";
}

TEST_F(GroupTreeStoreErrors, AFailedInsertMakesNoGroup)
{
    Refuse("INSERT", QStringLiteral("1"));
    auto model = Load();
    MessageBoxRecorder boxes;
    model->SelectItem(model->Root());
    EXPECT_EQ(model->NewGroup(), nullptr);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_TRUE(model->Root()->children.empty());
    EXPECT_EQ(GroupRows(), 0);
    EXPECT_EQ(model->GetSelectedItem(), model->Root());
}

TEST_F(GroupTreeStoreErrors, AFailedUpdateIsReportedAndTheWalkGoesOn)
{
    const int a = AddGroup(QStringLiteral("A"), 0, State({0}));
    const int b = AddGroup(QStringLiteral("B"), 0, State({1}));
    Refuse("UPDATE", QStringLiteral("old.ID=%1").arg(a));
    auto model = Load();
    model->SetItemText(model->FindItem(QStringLiteral("A")), QStringLiteral("A2"));
    model->SetItemText(model->FindItem(QStringLiteral("B")), QStringLiteral("B2"));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(model->SaveAll()) << "a group that was not written is no success";
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(StoredName(a), QStringLiteral("A"));
    EXPECT_EQ(StoredName(b), QStringLiteral("B2"));
}

TEST_F(GroupTreeStoreErrors, AMissingTableShowsTheEngineDescriptionAtLoad)
{
    AddGroup(QStringLiteral("A"), 0, State({0}));
    m_filters->Exec(QStringLiteral("DROP TABLE GroupElem"));
    MessageBoxRecorder boxes;
    auto model = Load();
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(model->Root()->children.empty());
    EXPECT_EQ(model->CountSavedFilters(model->Root()), 0);
}

} // namespace
