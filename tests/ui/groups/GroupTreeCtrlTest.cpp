/*
 * Checks that the group tree widget and its model agree. Each test builds a tree over the
 * fixture's application object and loads it with Init; SetUp has stored two top groups beforehand.
 * Selections are made from either side and compared through the current index, the selected item
 * and the selectionChanged signal. Other tests empty and reload the tree, and switch label editing
 * on.
 */
#include "GroupsDlgFixture.h"

#include "groups/GroupTreeCtrl.h"

namespace {

class GroupTreeCtrlTest : public GroupsDlgFixture {
protected:
    void SetUp() override
    {
        GroupsDlgFixture::SetUp();
        AddGroup(QStringLiteral("Metals"), 0, State({0, 1}));
        AddGroup(QStringLiteral("Gases"), 0, State({1}));
    }
};

TEST_F(GroupTreeCtrlTest, TheViewFollowsTheSelectionBothWays)
{
    CGroupTreeCtrl tree(*m_app);
    std::vector<GroupNode*> reported;
    QObject::connect(&tree, &CGroupTreeCtrl::selectionChanged, [&](GroupNode* item) { reported.push_back(item); });
    tree.Init(true);
    CGroupTreeModel& model = tree.Model();
    GroupNode* metals = model.FindItem(QStringLiteral("Metals"));
    GroupNode* gases = model.FindItem(QStringLiteral("Gases"));
    // back() on an empty vector is undefined, so the test stops here if Init reported no
    // selection.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), metals);
    EXPECT_EQ(tree.currentIndex(), model.IndexOf(metals));
    EXPECT_TRUE(tree.isExpanded(model.IndexOf(model.Root())));

    // A selection made in the view reaches the model.
    tree.setCurrentIndex(model.IndexOf(gases));
    EXPECT_EQ(tree.GetSelectedItem(), gases);
    EXPECT_EQ(reported.back(), gases);

    // Deleting the selected group selects its parent in the view too.
    MessageBoxRecorder boxes;
    ASSERT_TRUE(model.DeleteGroup(gases));
    EXPECT_EQ(tree.GetSelectedItem(), model.Root());
    EXPECT_EQ(tree.currentIndex(), model.IndexOf(model.Root()));
    EXPECT_EQ(reported.back(), model.Root());
}

TEST_F(GroupTreeCtrlTest, ReloadingAfterTheGroupsDialogStartsAfresh)
{
    CGroupTreeCtrl tree(*m_app);
    tree.Init(false);
    GroupNode* before = tree.GetSelectedItem();
    ASSERT_NE(before, nullptr);
    AddGroup(QStringLiteral("Added meanwhile"), 0, State({2}));

    // The reload goes in this order: free the item data, delete the items, then Init again. In
    // between, root and selection are both null.
    tree.FreeAllItemData();
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    tree.Init(false);
    ASSERT_NE(tree.GetRootItem(), nullptr);
    // Two groups from SetUp plus the one added after the first load make three.
    EXPECT_EQ(tree.GetRootItem()->children.size(), 3u);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), QStringLiteral("Metals"));
    // The value is 2 with three groups loaded, so it is not a count of the groups.
    EXPECT_EQ(tree.Model().m_nCounter, 2) << "the counter starts again";
    EXPECT_EQ(tree.GetState(tree.GetRootItem()), nullptr);
}

TEST_F(GroupTreeCtrlTest, LabelsAreEditedOnlyWhereEditingIsOn)
{
    CGroupTreeCtrl tree(*m_app);
    tree.Init(false);
    GroupNode* metals = tree.Model().FindItem(QStringLiteral("Metals"));
    EXPECT_FALSE(tree.EditLabel(metals)) << "the filter dialogs' trees edit no labels";
    EXPECT_FALSE(tree.Model().flags(tree.Model().IndexOf(metals)) & Qt::ItemIsEditable);

    tree.SetLabelEditing(true);
    tree.show();
    EXPECT_FALSE(tree.Model().flags(tree.Model().IndexOf(tree.GetRootItem())) & Qt::ItemIsEditable);
    EXPECT_FALSE(tree.EditLabel(tree.GetRootItem()));
    QStringList ended;
    QObject::connect(&tree, &CGroupTreeCtrl::endLabelEdit,
                     [&](GroupNode*, const QString& text) { ended.append(text); });
    ASSERT_TRUE(tree.EditLabel(metals));
    // The argument is the cancel flag: true ends the edit without a signal, false emits
    // endLabelEdit with the editor's text.
    tree.EndEditLabelNow(true);
    EXPECT_TRUE(ended.isEmpty()) << "a cancelled edit reports nothing";
    ASSERT_TRUE(tree.EditLabel(metals));
    tree.EndEditLabelNow(false);
    EXPECT_EQ(ended, QStringList{QStringLiteral("Metals")});
    EXPECT_EQ(metals->text, QStringLiteral("Metals")) << "the receiver sets the text";
}

} // namespace
