/*
 * Drives the Groups dialog with synthetic mouse and key events and checks its tree, periodic
 * table, buttons, message boxes and database rows together. Open shows the dialog without a modal
 * loop, so a test can act on it and then read isVisible and result. The table shows the state
 * array of the group selected in the tree, so a click there changes the group directly. Creating
 * or deleting a group reaches the database at once, while names and picked elements wait for Apply
 * or OK. Label editing comes first: while an editor is open, OK and Cancel only end the edit.
 */
#include "GroupsDlgFixture.h"

#include "groups/GroupRules.h"
#include "groups/GroupTreeCtrl.h"
#include "groups/GroupsDlg.h"
#include "groups/PeriodicTableCtrl.h"
#include "platform/ModalRun.h"
#include "properties/ElementProperties.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Slots count from zero, so a slot is the atomic number minus one: iron, number 26, is slot 25.
// Technetium, promethium and hassium stand for elements without lines, which cannot be picked.
constexpr int kHydrogen = 0, kIron = 25, kCopper = 28, kTechnetium = 42, kLanthanum = 56, kPromethium = 60,
              kRuthenium = 43, kOsmium = 75, kHassium = 107;

// Base of the dialog tests. It supplies a main window, groups with complete element states, a
// counter of reported saves and helpers that send input straight to a widget.
class GroupsDlgTest : public GroupsDlgFixture {
protected:
    void SetUp() override
    {
        GroupsDlgFixture::SetUp();
        // The program shows its busy and done texts only with a main window.
        m_main = std::make_unique<QMainWindow>();
        m_app->m_pMainWnd = m_main.get();
    }
    void TearDown() override
    {
        // A script may refer to locals of a test that has ended, so it is removed first. The
        // application's raw window pointer is cleared before the window is destroyed.
        SetModalScript(nullptr);
        if (m_app)
            m_app->m_pMainWnd = nullptr;
        m_main.reset();
        GroupsDlgFixture::TearDown();
    }

    // A group under the root with the given members; every other element
    // with lines is Available in it.
    int AddTopGroup(const QString& name, const std::set<int>& members)
    {
        // Each slot ends up in one of three states. With {kIron} as members, slot 25 is Member,
        // copper is Available because it has lines, and technetium lands in neither set and so is
        // Unavailable.
        std::set<int> available;
        for (int s = 0; s < kElementSlots; ++s)
            if (HasLines(s) && !members.count(s))
                available.insert(s);
        return AddGroup(name, 0, State(members, available));
    }

    std::unique_ptr<CGroupsDlg> Open()
    {
        auto dlg = std::make_unique<CGroupsDlg>(*m_app);
        // The counter belongs to the fixture, not to the dialog, so it adds up over the dialogs a
        // test opens. A test that loops has to reset it itself.
        QObject::connect(dlg.get(), &CGroupsDlg::groupsChanged, [this] { ++m_nGroupsChanged; });
        dlg->show();
        return dlg;
    }

    // Sends only the press, with no release, because the table acts on the press. The point is in
    // the widget's own coordinates.
    static void Click(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), QPointF(widget->mapToGlobal(point)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
    // The event goes directly to the given widget, whether or not it has the focus. Pending events
    // are then processed, so queued results of the key are in place when this returns.
    static void Key(QWidget* widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QCoreApplication::processEvents();
    }
    // Opens the selected group's label, types the text and ends with the key.
    static void Rename(CGroupsDlg& dlg, const QString& text, int endKey = Qt::Key_Return)
    {
        dlg.OnRename();
        auto* editor = qobject_cast<QLineEdit*>(dlg.Tree()->LabelEditor());
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        Key(editor, endKey);
        EXPECT_FALSE(dlg.Tree()->IsEditingLabel());
    }
    QString Names(const std::vector<int>& elementSlots) const
    {
        QStringList names;
        for (int s : elementSlots)
            names << m_app->m_aElements[s].name;
        // Sorted by name, not by slot, to match the order of the dialog's own element text.
        std::sort(names.begin(), names.end());
        return names.join(QStringLiteral(", "));
    }

    std::unique_ptr<QMainWindow> m_main;
    // How often the dialogs Open made reported saved changes.
    int m_nGroupsChanged = 0;
};

TEST_F(GroupsDlgTest, OpensWithTheFirstGroupSelected)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron, kCopper, kHydrogen});
    AddTopGroup(QStringLiteral("Gases"), {kHydrogen});
    MessageBoxRecorder boxes;
    auto dlg = Open();
    EXPECT_EQ(boxes.Count(), 0u);

    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Groups of Elements"));
    // The controls carry their numeric ids as object names, which is how findChild reaches them.
    for (const char* id : {"1000", "1004", "52", "54", "55", "56", "1", "2", "117"})
        EXPECT_NE(dlg->findChild<QWidget*>(QLatin1String(id)), nullptr) << id;
    EXPECT_EQ(dlg->Table()->geometry(), QRect(200, 4, 575, 325));

    GroupNode* metals = dlg->Tree()->GetSelectedItem();
    ASSERT_NE(metals, nullptr);
    EXPECT_EQ(metals->text, QStringLiteral("Metals"));
    EXPECT_EQ(dlg->Tree()->currentIndex(), dlg->Tree()->Model().IndexOf(metals));
    EXPECT_TRUE(dlg->Button(CGroupsDlg::IDC_RENAME)->isEnabled());
    EXPECT_TRUE(dlg->Button(CGroupsDlg::IDC_DELETE)->isEnabled());
    EXPECT_FALSE(dlg->Button(CGroupsDlg::IDC_APPLY)->isEnabled());
    EXPECT_TRUE(dlg->Button(IDCANCEL)->isEnabled());
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_FALSE(dlg->Table()->IsReadOnly());
    // This compares pointers: the table works on the tree's own array, not on a copy. Clicks
    // therefore show up in GetState without being carried over.
    EXPECT_EQ(dlg->Table()->States(), dlg->Tree()->GetState(metals));
    // The list is alphabetical, although the slot order would be hydrogen, iron, copper.
    EXPECT_EQ(dlg->ElementsText(), QStringLiteral("Copper, Hydrogen, Iron"));
    EXPECT_EQ(dlg->findChild<QPlainTextEdit*>(QStringLiteral("1004"))->toPlainText(), dlg->ElementsText());
    EXPECT_EQ(m_app->PaneText(0), LoadResString(61256));
    // Depth 0 means that each wait cursor begun while opening was also ended.
    EXPECT_EQ(m_app->WaitCursorDepth(), 0);
}

// The root holds all elements with lines and is read-only: neither buttons, table clicks nor tree
// keys may alter it, and refused keys raise no message.
TEST_F(GroupsDlgTest, WithTheRootSelectedNothingCanBeChanged)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    dlg->Tree()->SelectItem(dlg->Tree()->GetRootItem());

    EXPECT_FALSE(dlg->Button(CGroupsDlg::IDC_RENAME)->isEnabled());
    EXPECT_FALSE(dlg->Button(CGroupsDlg::IDC_DELETE)->isEnabled());
    EXPECT_TRUE(dlg->Table()->IsReadOnly());
    std::vector<int> withLines;
    for (int s = 0; s < kElementSlots; ++s)
        if (HasLines(s))
            withLines.push_back(s);
    EXPECT_EQ(dlg->ElementsText(), Names(withLines));

    // The state is kept as text because GetState returns a pointer to live data; comparing two
    // such pointers would not reveal a change.
    const QString before = Text(dlg->Tree()->GetState(dlg->Tree()->GetRootItem()));
    Click(dlg->Table(), dlg->Table()->ElementRect(kIron).center());
    EXPECT_EQ(Text(dlg->Tree()->GetState(dlg->Tree()->GetRootItem())), before);
    EXPECT_FALSE(dlg->IsModified());

    MessageBoxRecorder boxes;
    Key(dlg->Tree(), Qt::Key_F2);
    Key(dlg->Tree(), Qt::Key_Delete);
    EXPECT_FALSE(dlg->Tree()->IsEditingLabel());
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(dlg->Tree()->EditLabel(dlg->Tree()->GetRootItem()));
}

TEST_F(GroupsDlgTest, NewGroupOpensItsLabelAndEscapeKeepsTheTypedName)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    MessageBoxRecorder boxes;
    dlg->Button(CGroupsDlg::IDC_NEWGROUP)->click();

    GroupNode* created = dlg->Tree()->GetSelectedItem();
    ASSERT_NE(created, nullptr);
    // The number does not follow from how many groups exist; here one group is stored and the
    // proposed name still ends in 2.
    EXPECT_EQ(created->text, QStringLiteral("New group2"));
    // A new group becomes a child of the selected group, not its sibling.
    EXPECT_EQ(created->parent->text, QStringLiteral("Metals"));
    EXPECT_TRUE(dlg->IsModified());
    // Cancel is disabled because the new group's row is already in the database.
    EXPECT_FALSE(dlg->Button(IDCANCEL)->isEnabled());
    EXPECT_TRUE(dlg->Button(CGroupsDlg::IDC_APPLY)->isEnabled());
    EXPECT_EQ(dlg->ElementsText(), QString());
    ASSERT_TRUE(dlg->Tree()->IsEditingLabel());
    auto* editor = qobject_cast<QLineEdit*>(dlg->Tree()->LabelEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 50);
    editor->setText(QString(60, u'x'));
    // The length limit cuts 60 typed characters to 50.
    EXPECT_EQ(editor->text().size(), 50);

    editor->setText(QStringLiteral("Iron only"));
    // Escape accepts the typed text here. Only EndEditLabelNow(true) throws it away.
    Key(editor, Qt::Key_Escape);
    EXPECT_FALSE(dlg->Tree()->IsEditingLabel());
    EXPECT_EQ(created->text, QStringLiteral("Iron only"));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(dlg->isVisible()) << "Escape in the editor only ends the editing";
}

// Deleting a focused editor can make it lose the focus and so end the edit while the dialog is
// being destroyed. That must not reach the rename handling, which would show a message or use
// parts already gone.
TEST_F(GroupsDlgTest, DestroyingTheDialogWhileALabelIsEditedReachesNoHandler)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    MessageBoxRecorder boxes;
    auto dlg = Open();
    // The window has to be active for setFocus on the editor to take effect.
    dlg->activateWindow();
    QCoreApplication::processEvents();
    dlg->OnNewGroup();
    ASSERT_TRUE(dlg->Tree()->IsEditingLabel());
    dlg->Tree()->LabelEditor()->setFocus();
    QCoreApplication::processEvents();
    dlg.reset();
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(GroupsDlgTest, CancelAndOkWhileEditingOnlyEndTheEditing)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    MessageBoxRecorder boxes;
    // The first pass goes through OnCancel and the second through OnOK on the same dialog. The
    // first leaves the group renamed and the dialog modified, yet no save question appears, since
    // that call only ended the edit.
    for (bool ok : {false, true}) {
        dlg->OnRename();
        auto* editor = qobject_cast<QLineEdit*>(dlg->Tree()->LabelEditor());
        ASSERT_NE(editor, nullptr);
        const QString name = ok ? QStringLiteral("By OK") : QStringLiteral("By Cancel");
        editor->setText(name);
        if (ok)
            dlg->OnOK();
        else
            dlg->OnCancel();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->Tree()->IsEditingLabel());
        EXPECT_EQ(dlg->Tree()->GetSelectedItem()->text, name);
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(GroupsDlgTest, InsertF2AndDeleteKeysInTheTree)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    // The recorder answers No, so the Delete key below asks its question but removes nothing.
    MessageBoxRecorder boxes(IDNO);
    Key(dlg->Tree(), Qt::Key_F2);
    ASSERT_TRUE(dlg->Tree()->IsEditingLabel());
    Key(dlg->Tree()->LabelEditor(), Qt::Key_Insert);
    EXPECT_EQ(GroupRows(), 1) << "keys typed into the editor are no tree keys";
    dlg->Tree()->EndEditLabelNow(true);
    EXPECT_EQ(dlg->Tree()->GetSelectedItem()->text, QStringLiteral("Metals"));

    Key(dlg->Tree(), Qt::Key_Insert);
    // The second row is there before any Apply: creating a group writes it at once.
    EXPECT_EQ(GroupRows(), 2);
    // Insert opened the new group's label. The edit must end before the Delete key can act on the
    // tree.
    dlg->Tree()->EndEditLabelNow(true);
    Key(dlg->Tree(), Qt::Key_Delete);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61216));
    EXPECT_EQ(GroupRows(), 2);
}

// One typed name and the message expected for it. The name field becomes part of the test name, so
// it may hold only letters, digits and underscores.
struct RenameCase {
    const char* name;
    QString typed;
    unsigned message; // 0: accepted
};

class GroupsDlgRename : public GroupsDlgTest, public ::testing::WithParamInterface<RenameCase> {};

// Renames Metals next to a second group, Gases. An accepted name changes the label and disables
// Cancel; a refused one shows exactly one message and leaves label, buttons and modified flag as
// they were.
TEST_P(GroupsDlgRename, NameRules)
{
    const RenameCase& c = GetParam();
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    AddTopGroup(QStringLiteral("Gases"), {kHydrogen});
    auto dlg = Open();
    GroupNode* metals = dlg->Tree()->GetSelectedItem();
    MessageBoxRecorder boxes;
    Rename(*dlg, c.typed);

    if (c.message == 0) {
        EXPECT_EQ(boxes.Count(), 0u);
        EXPECT_EQ(metals->text, c.typed);
        EXPECT_TRUE(dlg->IsModified());
        EXPECT_FALSE(dlg->Button(IDCANCEL)->isEnabled());
        EXPECT_TRUE(dlg->Button(CGroupsDlg::IDC_APPLY)->isEnabled());
    } else {
        ASSERT_EQ(boxes.Count(), 1u);
        QString expected = LoadResString(c.message);
        // For this rule the message lists the forbidden characters, so the expected text is
        // spelled out in full.
        if (c.message == 61281)
            expected = QStringLiteral("Group name cannot contain symbols | = + ' \" \\ / [ ] . , : ; ? ! < >");
        EXPECT_EQ(boxes.LastText(), expected);
        EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_ICONINFORMATION));
        EXPECT_EQ(metals->text, QStringLiteral("Metals"));
        EXPECT_FALSE(dlg->IsModified());
        EXPECT_TRUE(dlg->Button(IDCANCEL)->isEnabled());
    }
    // This holds for accepted and refused names alike: the rename touches only the tree until the
    // changes are applied.
    EXPECT_EQ(StoredName(dlg->Tree()->GetGroupId(metals)), QStringLiteral("Metals")) << "names wait for Apply";
}

// The cases sit on the edges of the rules. Fifty characters is the longest name the editor takes;
// "groups" passes where "Groups" fails, so the comparison with the root's caption is
// case-sensitive; the root's caption and another group's name give the same message.
INSTANTIATE_TEST_SUITE_P(GroupsDlg, GroupsDlgRename,
                         ::testing::Values(RenameCase{"Accepted", QStringLiteral("Transition metals"), 0},
                                           RenameCase{"LowerCaseRootCaption", QStringLiteral("groups"), 0},
                                           RenameCase{"FiftyCharacters", QString(50, u'm'), 0},
                                           RenameCase{"Empty", QString(), 61259},
                                           RenameCase{"RootCaption", QStringLiteral("Groups"), 61255},
                                           RenameCase{"OtherGroup", QStringLiteral("Gases"), 61255},
                                           RenameCase{"Apostrophe", QStringLiteral("Anna's metals"), 61281},
                                           RenameCase{"FullStop", QStringLiteral("Metals."), 61281},
                                           RenameCase{"AngleBracket", QStringLiteral("<Metals>"), 61281}),
                         [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

// How a label edit ends when the user leaves the proposed or current name
// as it is.
enum class EndOfEdit { Enter, Escape, Tab, FocusElsewhere, OkButton };

// Pairs a kind of edit with a way of ending it. With newGroup set the untouched text is the
// proposed name, otherwise the name already stored.
struct UnchangedNameCase {
    const char* name;
    bool newGroup; // the proposed name of a new group, else an existing group's name
    EndOfEdit end;
};

class GroupsDlgUnchangedName : public GroupsDlgTest, public ::testing::WithParamInterface<UnchangedNameCase> {};

// A label left as it is must not clash with itself in the check for names already taken, whichever
// way the edit ends.
TEST_P(GroupsDlgUnchangedName, IsAcceptedWithoutAMessage)
{
    const UnchangedNameCase& c = GetParam();
    const int metalsId = AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    dlg->activateWindow();
    QCoreApplication::processEvents();
    MessageBoxRecorder boxes;
    if (c.newGroup)
        dlg->OnNewGroup();
    else
        dlg->OnRename();
    GroupNode* item = dlg->Tree()->GetSelectedItem();
    ASSERT_NE(item, nullptr);
    const QString name = c.newGroup ? QStringLiteral("New group2") : QStringLiteral("Metals");
    ASSERT_EQ(item->text, name);
    auto* editor = qobject_cast<QLineEdit*>(dlg->Tree()->LabelEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), name);
    // The editor needs the focus first, or moving it elsewhere would not end the edit.
    editor->setFocus();
    QCoreApplication::processEvents();

    switch (c.end) {
    case EndOfEdit::Enter:
        Key(editor, Qt::Key_Return);
        break;
    case EndOfEdit::Escape:
        Key(editor, Qt::Key_Escape);
        break;
    case EndOfEdit::Tab:
        Key(editor, Qt::Key_Tab);
        break;
    case EndOfEdit::FocusElsewhere:
        // Focusing the element list takes the focus from the editor, which ends the edit as a
        // click elsewhere would.
        dlg->findChild<QPlainTextEdit*>(QStringLiteral("1004"))->setFocus();
        QCoreApplication::processEvents();
        break;
    case EndOfEdit::OkButton:
        dlg->OnOK();
        break;
    }

    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_FALSE(dlg->Tree()->IsEditingLabel());
    EXPECT_TRUE(dlg->isVisible()) << "ending the edit does not close the dialog";
    EXPECT_EQ(item->text, name);
    if (c.newGroup) {
        EXPECT_TRUE(dlg->IsModified()) << "the new group itself is a change";
    } else {
        // Accepting the same text must not set the modified flag, or Apply would be enabled with
        // nothing to save.
        EXPECT_FALSE(dlg->IsModified()) << "an unchanged name is no change";
        EXPECT_TRUE(dlg->Button(IDCANCEL)->isEnabled());
        EXPECT_FALSE(dlg->Button(CGroupsDlg::IDC_APPLY)->isEnabled());
    }
    EXPECT_EQ(StoredName(metalsId), QStringLiteral("Metals"));

    // Another group's name is still taken.
    if (c.newGroup) {
        // The new group sits below Metals, so the check covers names on other levels of the tree
        // and not just siblings.
        Rename(*dlg, QStringLiteral("Metals"));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.LastText(), LoadResString(61255));
        EXPECT_EQ(item->text, name);
    }
}

// An existing group is tried with all five endings, a new group with Enter, Escape and a change of
// focus.
INSTANTIATE_TEST_SUITE_P(
    GroupsDlg, GroupsDlgUnchangedName,
    ::testing::Values(UnchangedNameCase{"RenameEnter", false, EndOfEdit::Enter},
                      UnchangedNameCase{"RenameEscape", false, EndOfEdit::Escape},
                      UnchangedNameCase{"RenameTab", false, EndOfEdit::Tab},
                      UnchangedNameCase{"RenameFocusElsewhere", false, EndOfEdit::FocusElsewhere},
                      UnchangedNameCase{"RenameOk", false, EndOfEdit::OkButton},
                      UnchangedNameCase{"NewGroupEnter", true, EndOfEdit::Enter},
                      UnchangedNameCase{"NewGroupEscape", true, EndOfEdit::Escape},
                      UnchangedNameCase{"NewGroupFocusElsewhere", true, EndOfEdit::FocusElsewhere}),
    [](const ::testing::TestParamInfo<UnchangedNameCase>& info) { return std::string(info.param.name); });

TEST_F(GroupsDlgTest, RenameThenOkSavesTheNewNameAndReportsTheChange)
{
    const int id = AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    MessageBoxRecorder boxes;
    Rename(*dlg, QStringLiteral("Ferrous"));
    // A rename disables Cancel, unlike an element click, which leaves it enabled.
    EXPECT_FALSE(dlg->Button(IDCANCEL)->isEnabled());
    dlg->OnOK();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(StoredName(id), QStringLiteral("Ferrous"));
    // One save gives one signal.
    EXPECT_EQ(m_nGroupsChanged, 1);
}

TEST_F(GroupsDlgTest, ApplyWritesAndStaysOpen)
{
    const int id = AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    MessageBoxRecorder boxes;
    Click(dlg->Table(), dlg->Table()->ElementRect(kCopper).center());
    EXPECT_TRUE(dlg->IsModified());
    EXPECT_TRUE(dlg->Button(IDCANCEL)->isEnabled()) << "element clicks leave Cancel alone";
    dlg->Button(CGroupsDlg::IDC_APPLY)->click();
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_FALSE(dlg->Button(CGroupsDlg::IDC_APPLY)->isEnabled());
    EXPECT_TRUE(dlg->isVisible());
    // The stored state is a string with one character per slot; '1' at position 28 marks copper as
    // a member.
    EXPECT_EQ(StoredState(id).at(kCopper), QLatin1Char('1'));
    EXPECT_EQ(m_nGroupsChanged, 1);
}

// Saving asks about a group without elements. Answering No keeps the group but stops the save, so
// the dialog stays open, still modified, and no change is reported.
TEST_F(GroupsDlgTest, KeepingAnEmptyGroupKeepsTheDialogOpenAndModified)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    MessageBoxRecorder boxes(IDNO);
    dlg->OnNewGroup();
    // The label edit is closed first, because OnOK would otherwise only end the edit and never
    // reach the save.
    dlg->Tree()->EndEditLabelNow(true);
    dlg->OnOK();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("' New group2 ' ") + LoadResString(61254));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->IsModified());
    EXPECT_TRUE(dlg->Button(CGroupsDlg::IDC_APPLY)->isEnabled());
    EXPECT_EQ(m_nGroupsChanged, 0);
    // Both rows are there although the save was stopped, since the new group was written when it
    // was created.
    EXPECT_EQ(GroupRows(), 2);
}

TEST_F(GroupsDlgTest, CancelAsksWhetherToSave)
{
    for (int answer : {IDCANCEL, IDNO, IDYES}) {
        // Each pass starts with an empty table, so the row counts below refer to this pass alone.
        m_filters->Exec(QStringLiteral("DELETE FROM GroupElem"));
        const int id = AddTopGroup(QStringLiteral("Metals"), {kIron, kCopper});
        auto dlg = Open();
        MessageBoxRecorder boxes(answer);
        // Metals is still selected, so hydrogen goes into Metals. After OnNewGroup the clicks
        // would go to the new group.
        Click(dlg->Table(), dlg->Table()->ElementRect(kHydrogen).center());
        dlg->OnNewGroup(); // under Metals, gets no element
        dlg->Tree()->EndEditLabelNow(true);
        ASSERT_EQ(GroupRows(), 2);
        // The answers are used in the order given: the first for the save question, the second for
        // the empty group that only the Yes path asks about.
        boxes.Answer(answer);
        boxes.Answer(IDYES); // the empty-group question after Yes
        // Called directly because creating a group has disabled the Cancel button.
        dlg->OnCancel();
        ASSERT_GE(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, LoadResString(61302));
        EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        QCoreApplication::processEvents();
        switch (answer) {
        case IDCANCEL:
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(GroupRows(), 2);
            break;
        case IDNO:
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), IDCANCEL);
            // The row written on creation has to be taken out again when the user declines to
            // save; hydrogen was only in memory and simply never gets stored.
            EXPECT_EQ(GroupRows(), 1) << "the new empty group is removed";
            EXPECT_EQ(StoredState(id).at(kHydrogen), QLatin1Char('0')) << "nothing else is written";
            EXPECT_EQ(m_nGroupsChanged, 0);
            break;
        case IDYES:
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), IDOK);
            // Two rows become one: Metals is saved with hydrogen, and the empty group is deleted
            // with the user's consent.
            EXPECT_EQ(GroupRows(), 1) << "the empty group was deleted after its question";
            EXPECT_EQ(StoredState(id).at(kHydrogen), QLatin1Char('1'));
            EXPECT_EQ(m_nGroupsChanged, 1);
            break;
        }
        // The counter outlives the dialog of this pass, so it is set back for the next one.
        m_nGroupsChanged = 0;
    }
}

TEST_F(GroupsDlgTest, CancelWithoutChangesClosesWithoutAQuestion)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    auto dlg = Open();
    MessageBoxRecorder boxes;
    dlg->Button(IDCANCEL)->click();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDCANCEL);
    // Once closed, the table no longer points into the tree's state data.
    EXPECT_EQ(dlg->Table()->States(), nullptr);
}

// One arrangement of filters, the user's answer, the message expected and whether the groups are
// then gone.
struct DeleteCase {
    const char* name;
    bool openFilter;
    bool savedFilter;
    int answer;
    unsigned message;
    bool deleted;
};

class GroupsDlgDelete : public GroupsDlgTest, public ::testing::WithParamInterface<DeleteCase> {};

// Deletes a parent while the filters belong to its subgroup, so the search for filters has to
// reach below the selected group.
TEST_P(GroupsDlgDelete, AsksAccordingToTheFilters)
{
    const DeleteCase& c = GetParam();
    const int metals = AddTopGroup(QStringLiteral("Metals"), {kIron, kCopper});
    const int sub = AddGroup(QStringLiteral("Iron"), metals, State({kIron}, {kCopper}));
    if (c.savedFilter)
        AddFilter(QStringLiteral("Iron lines"), sub);
    if (c.openFilter)
        m_app->AddOpenFilter(sub);
    auto dlg = Open();
    GroupNode* item = dlg->Tree()->GetSelectedItem();
    ASSERT_EQ(item->text, QStringLiteral("Metals"));

    MessageBoxRecorder boxes(c.answer);
    dlg->Button(CGroupsDlg::IDC_DELETE)->click();
    ASSERT_EQ(boxes.Count(), 1u) << "exactly one message";
    EXPECT_EQ(boxes.LastText(), LoadResString(c.message));
    // Message 61285 is a plain warning that offers no choice; the other two are questions with Yes
    // and No.
    EXPECT_EQ(boxes.Calls()[0].type,
              c.message == 61285 ? unsigned(MB_ICONEXCLAMATION) : unsigned(MB_YESNO | MB_ICONQUESTION));
    // Deleting the parent takes the subgroup with it, so the table holds either both rows or none.
    EXPECT_EQ(GroupRows(), c.deleted ? 0 : 2);
    // Saved filters go together with their groups. A row remains only if one was added and the
    // deletion did not happen.
    EXPECT_EQ(FilterRows(), c.savedFilter && !c.deleted ? 1 : 0);
    EXPECT_EQ(dlg->IsModified(), c.deleted);
    // A deletion is already written, so Cancel could not undo it and is disabled.
    EXPECT_EQ(dlg->Button(IDCANCEL)->isEnabled(), !c.deleted);
    if (c.deleted) {
        EXPECT_EQ(dlg->Tree()->GetSelectedItem(), dlg->Tree()->GetRootItem());
        EXPECT_FALSE(dlg->Button(CGroupsDlg::IDC_DELETE)->isEnabled());
        EXPECT_EQ(dlg->Table()->States(), dlg->Tree()->GetState(dlg->Tree()->GetRootItem()));
    }
}

// The first case has both an open and a saved filter: the open one decides, and the prepared Yes
// changes nothing.
INSTANTIATE_TEST_SUITE_P(GroupsDlg, GroupsDlgDelete,
                         ::testing::Values(DeleteCase{"OpenFilterRefuses", true, true, IDYES, 61285, false},
                                           DeleteCase{"SavedFiltersYes", false, true, IDYES, 61284, true},
                                           DeleteCase{"SavedFiltersNo", false, true, IDNO, 61284, false},
                                           DeleteCase{"NoFiltersYes", false, false, IDYES, 61216, true},
                                           DeleteCase{"NoFiltersNo", false, false, IDNO, 61216, false}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(GroupsDlgTest, TableClicksPickElements)
{
    AddTopGroup(QStringLiteral("Picked"), {kHydrogen});
    auto dlg = Open();
    CPeriodicTableCtrl* table = dlg->Table();
    GroupNode* group = dlg->Tree()->GetSelectedItem();
    // This points to the live state of the group, so the checks below see the effect of each click
    // without fetching it again.
    const unsigned char* state = dlg->Tree()->GetState(group);
    MessageBoxRecorder boxes;

    Click(table, table->ElementRect(kIron).center());
    EXPECT_EQ(state[kIron], Member);
    EXPECT_TRUE(dlg->IsModified());
    EXPECT_TRUE(dlg->Button(CGroupsDlg::IDC_APPLY)->isEnabled());
    EXPECT_EQ(dlg->ElementsText(), QStringLiteral("Hydrogen, Iron"));

    // Label "VIIIa" of group 8: iron goes out again, ruthenium and osmium
    // come in, hassium has no lines and stays unavailable.
    Click(table, table->Layout().GroupLabelRect(8).center());
    // A label click flips each element on its own instead of setting the whole column to one
    // state, so the member leaves while the others enter.
    EXPECT_EQ(state[kIron], Available);
    EXPECT_EQ(state[kRuthenium], Member);
    EXPECT_EQ(state[kOsmium], Member);
    EXPECT_EQ(state[kHassium], Unavailable);
    EXPECT_EQ(state[kIron + 1], Available) << "the next VIIIa column is another label";

    Click(table, table->Layout().PeriodLabelRect(1).center());
    // The same flip in period 1: hydrogen was a member and leaves, helium in slot 1 comes in.
    EXPECT_EQ(state[kHydrogen], Available);
    EXPECT_EQ(state[1], Member);

    // The row runs from slot 56 to 70. Of its 15 slots, 14 become members; promethium has no lines
    // and stays out.
    Click(table, table->Layout().RowLabelRect(0).center());
    for (int s = kLanthanum; s <= 70; ++s)
        EXPECT_EQ(state[s], s == kPromethium ? Unavailable : Member) << "slot " << s;
    EXPECT_EQ(boxes.Count(), 0u);
}

// Removing an element that a subgroup also holds needs the user's consent. Answering No must leave
// the state, the modified flag and Apply untouched.
TEST_F(GroupsDlgTest, ARefusedClickChangesNothing)
{
    const int top = AddTopGroup(QStringLiteral("Top"), {kIron, kCopper});
    AddGroup(QStringLiteral("Sub"), top, State({kIron}, {kCopper}));
    auto dlg = Open();
    const QString before = Text(dlg->Tree()->GetState(dlg->Tree()->GetSelectedItem()));
    MessageBoxRecorder boxes(IDNO);
    Click(dlg->Table(), dlg->Table()->ElementRect(kIron).center());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61217));
    EXPECT_EQ(Text(dlg->Tree()->GetState(dlg->Tree()->GetSelectedItem())), before);
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_FALSE(dlg->Button(CGroupsDlg::IDC_APPLY)->isEnabled());
}

TEST_F(GroupsDlgTest, ElementMenuOpensThePropertySheet)
{
    AddTopGroup(QStringLiteral("Metals"), {kIron});
    {
        auto lines =
            std::make_unique<fixture::LinesDb>(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)));
        // The property table goes by atomic number, 26 for iron, while the dialog's slot is 25.
        // The enclosing block closes the database before the dialog opens.
        lines->AddProperty(
            26, {{QStringLiteral("Title"), QStringLiteral("Iron")}, {QStringLiteral("Symbol"), QStringLiteral("Fe")}});
    }
    auto dlg = Open();
    MessageBoxRecorder boxes;

    Click(dlg->Table(), dlg->Table()->ElementRect(kTechnetium).center(), Qt::RightButton);
    EXPECT_FALSE(dlg->ElementMenu()->isVisible()) << "no menu for an unavailable element";
    // No element is remembered for a refused menu; -1 stands for none.
    EXPECT_EQ(dlg->MenuElement(), -1);

    dlg->Tree()->SelectItem(dlg->Tree()->GetRootItem());
    Click(dlg->Table(), dlg->Table()->ElementRect(kIron).center(), Qt::RightButton);
    EXPECT_TRUE(dlg->ElementMenu()->isVisible()) << "the menu opens with the root selected too";
    EXPECT_EQ(dlg->MenuElement(), kIron);
    const auto actions = dlg->ElementMenu()->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("General Properties"));
    EXPECT_EQ(actions[4]->text(), QStringLiteral("Literature"));

    int page = -1;
    QString title;
    // Takes the place of the sheet's modal run: it notes the open tab and the title, then closes
    // the sheet with IDOK.
    SetModalScript([&](QDialog& d) {
        auto* sheet = qobject_cast<CElementProperties*>(&d);
        EXPECT_NE(sheet, nullptr);
        if (sheet) {
            page = sheet->Tabs()->currentIndex();
            title = sheet->windowTitle();
        }
        return IDOK;
    });
    // Hiding the menu does not forget its element, so the action triggered by object name still
    // applies to iron.
    dlg->ElementMenu()->hide();
    dlg->findChild<QAction*>(QStringLiteral("32849"))->trigger();
    // Tabs count from zero, so this action opens the third one.
    EXPECT_EQ(page, 2);
    EXPECT_EQ(title, QStringLiteral("Properties of the Element Fe (Iron)"));
    EXPECT_EQ(boxes.Count(), 0u);

    // Copper has no row: the sheet says so, naming the element.
    Click(dlg->Table(), dlg->Table()->ElementRect(kCopper).center(), Qt::RightButton);
    dlg->ElementMenu()->hide();
    dlg->findChild<QAction*>(QStringLiteral("32847"))->trigger();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(),
              QStringLiteral("There is no information in Tarvolin database on the element \"Copper\"."));
}

// A user builds a group from the table, names it and finds it at the next
// log-on; another user does not see it.
TEST_F(GroupsDlgTest, AGroupBuiltOnTheTableIsThereAtTheNextLogOn)
{
    MessageBoxRecorder boxes;
    {
        auto dlg = Open();
        // No group is stored yet, so the root is selected and the new group goes directly below
        // it.
        ASSERT_EQ(dlg->Tree()->GetSelectedItem(), dlg->Tree()->GetRootItem());
        dlg->OnNewGroup();
        GroupNode* group = dlg->Tree()->GetSelectedItem();
        ASSERT_NE(group, dlg->Tree()->GetRootItem());
        auto* editor = qobject_cast<QLineEdit*>(dlg->Tree()->LabelEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("My pick"));
        Key(editor, Qt::Key_Return);
        CPeriodicTableCtrl* table = dlg->Table();
        // The group starts empty and no click covers an element twice, so each flip only adds
        // members.
        Click(table, table->ElementRect(kCopper).center());
        Click(table, table->Layout().GroupLabelRect(8).center());
        Click(table, table->Layout().PeriodLabelRect(1).center());
        Click(table, table->Layout().RowLabelRect(0).center());
        dlg->OnApply();
        // Apply has already saved everything, so OK merely closes the dialog.
        dlg->OnOK();
        EXPECT_EQ(dlg->result(), IDOK);
    }
    EXPECT_EQ(boxes.Count(), 0u);

    // Copper comes from its own click, iron, ruthenium and osmium from label 8, slots 0 and 1 from
    // period 1. The loop adds the 14 usable slots of the row, which makes 20.
    std::set<int> expected{kCopper, kIron, kRuthenium, kOsmium, 0, 1};
    for (int s = kLanthanum; s <= 70; ++s)
        if (s != kPromethium)
            expected.insert(s);
    {
        auto dlg = Open();
        GroupNode* group = dlg->Tree()->GetSelectedItem();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->text, QStringLiteral("My pick"));
        // Checks both directions over all slots: each expected element is a member and no other
        // one is.
        for (int s = 0; s < kElementSlots; ++s)
            EXPECT_EQ(dlg->Tree()->GetState(group)[s] == Member, expected.count(s) == 1) << "slot " << s;
        dlg->OnCancel();
    }

    // Groups are loaded for the user named here when a dialog is created, so the change has to
    // come before Open.
    m_app->m_strUser = QStringLiteral("Boris");
    auto dlg = Open();
    EXPECT_TRUE(dlg->Tree()->GetRootItem()->children.empty());
}

} // namespace
