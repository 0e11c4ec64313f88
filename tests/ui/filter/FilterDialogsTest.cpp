// The three filter dialogs offscreen: their controls, enabling, messages
// and results, and the runner that the filter documents reach them through.
#include "GroupsDlgFixture.h"

#include "app/FilterDialogRunner.h"
#include "app/MainFrame.h"
#include "filter/FilterCreationDlg.h"
#include "filter/FilterSavingDlg.h"
#include "filter/OpenFilterDlg.h"
#include "filter/TarvoDoc.h"
#include "groups/GroupTreeCtrl.h"
#include "groups/GroupsDlg.h"
#include "platform/CommandRouter.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/MdiChildWnd.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"
#include "platform/WndView.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

namespace {

constexpr int kIron = 25, kCopper = 28, kZinc = 29;

class FilterDialogsTest : public GroupsDlgFixture {
protected:
    void TearDown() override
    {
        SetModalScript(nullptr);
        GroupsDlgFixture::TearDown();
    }
    int AddTop(const QString& name, const std::set<int>& members, const QString& user = QString())
    {
        std::set<int> available;
        for (int s = 0; s < kElementSlots; ++s)
            if (HasLines(s) && !members.count(s))
                available.insert(s);
        return AddGroup(name, 0, State(members, available), user);
    }
    static QPushButton* Button(QDialog& dlg, int id) { return dlg.findChild<QPushButton*>(QString::number(id)); }
    // The widgets Tab goes through, from the first, until it comes back.
    static QStringList TabChain(QWidget* first)
    {
        QStringList names;
        QWidget* w = first;
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                names << w->objectName();
            w = w->nextInFocusChain();
        } while (w && w != first);
        return names;
    }
    static void Select(CGroupTreeCtrl* tree, const QString& text)
    {
        GroupNode* item = text.isEmpty() ? tree->GetRootItem() : tree->Model().FindItem(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        tree->SelectItem(item);
    }

    MessageBoxRecorder m_boxes;
};

} // namespace

// --- Filter Creation (171) ---

TEST_F(FilterDialogsTest, CreationOffersGroupsNotTheRoot)
{
    AddTop(QStringLiteral("Metals"), {kCopper, kIron});
    AddTop(QStringLiteral("Ores"), {kZinc});
    CFilterCreationDlg dlg(*m_app);
    dlg.show();
    EXPECT_EQ(dlg.objectName(), QStringLiteral("171"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Filter Creation"));
    QPushButton* ok = Button(dlg, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(dlg.m_tree->objectName(), QStringLiteral("1038"));
    EXPECT_EQ(dlg.m_tree->GetItemText(dlg.m_tree->GetSelectedItem()), QStringLiteral("Metals"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dlg.m_nType, 0);
    auto* inclusive = dlg.findChild<QRadioButton*>(QStringLiteral("1039"));
    auto* exclusive = dlg.findChild<QRadioButton*>(QStringLiteral("1040"));
    ASSERT_TRUE(inclusive && exclusive);
    EXPECT_EQ(inclusive->text(), QStringLiteral("&Inclusive"));
    EXPECT_EQ(exclusive->text(), QStringLiteral("&Exclusive"));
    EXPECT_TRUE(inclusive->isChecked());
    ASSERT_NE(Button(dlg, ID_GROUPS), nullptr);

    Select(dlg.m_tree, QString());
    EXPECT_FALSE(ok->isEnabled());
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    Select(dlg.m_tree, QStringLiteral("Ores"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(TabChain(dlg.m_tree), (QStringList{QStringLiteral("1038"), QStringLiteral("1039"), QStringLiteral("1040"),
                                                 QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("32771")}));
}

TEST_F(FilterDialogsTest, CreationWithoutGroupsCannotBeConfirmed)
{
    CFilterCreationDlg dlg(*m_app);
    dlg.show();
    EXPECT_EQ(dlg.m_tree->GetSelectedItem(), dlg.m_tree->GetRootItem());
    EXPECT_FALSE(Button(dlg, IDOK)->isEnabled());
}

TEST_F(FilterDialogsTest, CreationGivesTheChosenGroupAndType)
{
    AddTop(QStringLiteral("Metals"), {kCopper, kIron});
    const int ores = AddTop(QStringLiteral("Ores"), {kZinc});
    CFilterCreationDlg dlg(*m_app);
    SetModalScript([&](QDialog&) {
        Select(dlg.m_tree, QStringLiteral("Ores"));
        dlg.findChild<QRadioButton*>(QStringLiteral("1040"))->click();
        Button(dlg, IDOK)->click();
        return dlg.isVisible() ? int(IDCANCEL) : dlg.result();
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(dlg.m_nGroupID, ores);
    EXPECT_EQ(dlg.m_strGroupName, QStringLiteral("Ores"));
    EXPECT_EQ(dlg.m_nType, 1);
    EXPECT_EQ(dlg.m_groupState[kZinc], Member);
    EXPECT_EQ(dlg.m_groupState[kCopper], Available);
}

struct GroupsAnswer {
    int result;
    bool reloaded;
};
class FilterDialogsGroups : public FilterDialogsTest, public ::testing::WithParamInterface<GroupsAnswer> {};

TEST_P(FilterDialogsGroups, TheGroupsButtonReloadsTheTreeAfterOK)
{
    AddTop(QStringLiteral("Metals"), {kCopper});
    CFilterCreationDlg creation(*m_app);
    COpenFilterDlg open(*m_app);
    creation.show();
    open.show();
    int runs = 0;
    SetModalScript([&](QDialog& d) {
        EXPECT_NE(qobject_cast<CGroupsDlg*>(&d), nullptr);
        if (runs++ == 0)
            AddTop(QStringLiteral("Ores"), {kZinc});
        return GetParam().result;
    });
    Button(creation, ID_GROUPS)->click();
    Button(open, ID_GROUPS)->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(creation.m_tree->Model().FindItem(QStringLiteral("Ores")) != nullptr, GetParam().reloaded);
    EXPECT_EQ(open.m_tree->Model().FindItem(QStringLiteral("Ores")) != nullptr, GetParam().reloaded);
    // After a reload the first group is selected again and can be taken.
    EXPECT_TRUE(Button(creation, IDOK)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, FilterDialogsGroups,
                         ::testing::Values(GroupsAnswer{IDOK, true}, GroupsAnswer{IDCANCEL, false}));

// --- Filter Saving (180) ---

TEST_F(FilterDialogsTest, SavingShowsTheProposedNameAndNeedsOne)
{
    CFilterSavingDlg dlg(QStringLiteral("Filter1"));
    dlg.show();
    EXPECT_EQ(dlg.objectName(), QStringLiteral("180"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Filter Saving"));
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("1051"));
    QPushButton* save = Button(dlg, IDOK);
    ASSERT_TRUE(edit && save);
    EXPECT_EQ(save->text(), QStringLiteral("&Save"));
    EXPECT_EQ(edit->text(), QStringLiteral("Filter1"));
    EXPECT_TRUE(save->isEnabled());
    edit->clear();
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("   "));
    EXPECT_FALSE(save->isEnabled());
    edit->setText(QString(60, QLatin1Char('a')));
    EXPECT_EQ(edit->text().size(), 50);
    EXPECT_TRUE(save->isEnabled());
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.m_strName, QString(50, QLatin1Char('a')));
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(FilterDialogsTest, SavingTrimsTheName)
{
    CFilterSavingDlg dlg(QStringLiteral("Filter1"));
    SetModalScript([&](QDialog&) {
        auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("1051"));
        edit->setText(QStringLiteral("  Copper lines  "));
        Button(dlg, IDOK)->click();
        return dlg.isVisible() ? int(IDCANCEL) : dlg.result();
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(dlg.m_strName, QStringLiteral("Copper lines"));
}

class FilterDialogsForbidden : public FilterDialogsTest, public ::testing::WithParamInterface<QChar> {};

TEST_P(FilterDialogsForbidden, EachForbiddenCharacterKeepsTheDialogOpen)
{
    CFilterSavingDlg dlg(QStringLiteral("Copper") + GetParam() + QStringLiteral("lines"));
    dlg.show();
    Button(dlg, IDOK)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(),
              QStringLiteral("Filter name cannot contain symbols | = + ' \" \\ / [ ] . , : ; ? ! < >"));
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
}

INSTANTIATE_TEST_SUITE_P(Characters, FilterDialogsForbidden,
                         ::testing::ValuesIn(std::vector<QChar>{u'|', u'=', u'+', u'\'', u'"', u'\\', u'/', u'[', u']',
                                                                u'.', u',', u':', u';', u'?', u'!', u'<', u'>'}));

TEST_F(FilterDialogsTest, SavingTakesDashesBlanksInsideAndOtherLetters)
{
    CFilterSavingDlg dlg(QStringLiteral("Медь -- Ångström (2)"));
    dlg.show();
    Button(dlg, IDOK)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.m_strName, QStringLiteral("Медь -- Ångström (2)"));
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// --- Open Filter (181) ---

TEST_F(FilterDialogsTest, OpenListsTheGroupsFiltersSorted)
{
    const int metals = AddTop(QStringLiteral("Metals"), {kCopper, kIron});
    const int ores = AddTop(QStringLiteral("Ores"), {kZinc});
    const int bobs = AddTop(QStringLiteral("Metals"), {kCopper}, QStringLiteral("Bob"));
    for (const char* name : {"gamma", "Alpha", "beta"})
        AddFilter(QLatin1String(name), metals);
    AddFilter(QStringLiteral("Zinc"), ores);
    AddFilter(QStringLiteral("Bob's"), bobs, QStringLiteral("Bob"));

    COpenFilterDlg dlg(*m_app);
    dlg.show();
    EXPECT_EQ(dlg.objectName(), QStringLiteral("181"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Open Filter"));
    EXPECT_EQ(dlg.m_tree->objectName(), QStringLiteral("1056"));
    EXPECT_EQ(dlg.m_listFilters->objectName(), QStringLiteral("1054"));
    EXPECT_EQ(dlg.m_btnOpen->objectName(), QStringLiteral("1156"));
    EXPECT_EQ(dlg.m_btnDelete->objectName(), QStringLiteral("1052"));
    QStringList listed;
    for (int i = 0; i < dlg.m_listFilters->count(); ++i)
        listed << dlg.m_listFilters->item(i)->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    EXPECT_EQ(dlg.m_listFilters->currentRow(), 0);
    EXPECT_TRUE(dlg.m_btnOpen->isEnabled());
    EXPECT_TRUE(dlg.m_btnDelete->isEnabled());
    EXPECT_EQ(TabChain(dlg.m_tree),
              (QStringList{QStringLiteral("1056"), QStringLiteral("1054"), QStringLiteral("1156"),
                           QStringLiteral("1052"), QStringLiteral("2"), QStringLiteral("32771")}));

    Select(dlg.m_tree, QStringLiteral("Ores"));
    ASSERT_EQ(dlg.m_listFilters->count(), 1);
    EXPECT_EQ(dlg.m_listFilters->item(0)->text(), QStringLiteral("Zinc"));

    // The root is no group; a group without filters offers nothing either.
    Select(dlg.m_tree, QString());
    EXPECT_EQ(dlg.m_listFilters->count(), 0);
    EXPECT_FALSE(dlg.m_btnOpen->isEnabled());
    EXPECT_FALSE(dlg.m_btnDelete->isEnabled());
    dlg.OnOpen();
    dlg.OnDelete();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(FilterDialogsTest, AGroupWithoutFiltersDisablesBothButtons)
{
    AddTop(QStringLiteral("Metals"), {kCopper});
    COpenFilterDlg dlg(*m_app);
    dlg.show();
    EXPECT_EQ(dlg.m_tree->GetItemText(dlg.m_tree->GetSelectedItem()), QStringLiteral("Metals"));
    EXPECT_EQ(dlg.m_listFilters->count(), 0);
    EXPECT_FALSE(dlg.m_btnOpen->isEnabled());
    EXPECT_FALSE(dlg.m_btnDelete->isEnabled());
}

class FilterDialogsOpen : public FilterDialogsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FilterDialogsOpen, OpenOrDoubleClickTakesTheChosenFilter)
{
    AddTop(QStringLiteral("Metals"), {kCopper});
    const int ores = AddTop(QStringLiteral("Ores"), {kZinc, kIron});
    AddFilter(QStringLiteral("Zinc"), ores);
    AddFilter(QStringLiteral("Iron"), ores);
    COpenFilterDlg dlg(*m_app);
    SetModalScript([&](QDialog&) {
        Select(dlg.m_tree, QStringLiteral("Ores"));
        dlg.m_listFilters->setCurrentRow(1);
        if (GetParam())
            emit dlg.m_listFilters->itemDoubleClicked(dlg.m_listFilters->currentItem());
        else
            dlg.m_btnOpen->click();
        return dlg.isVisible() ? int(IDCANCEL) : dlg.result();
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(dlg.m_strFilterName, QStringLiteral("Zinc"));
    EXPECT_EQ(dlg.m_strGroupName, QStringLiteral("Ores"));
    EXPECT_EQ(dlg.m_nGroupID, ores);
    EXPECT_EQ(dlg.m_groupState[kZinc], Member);
    EXPECT_EQ(dlg.m_groupState[kCopper], Available);
}

INSTANTIATE_TEST_SUITE_P(Ways, FilterDialogsOpen, ::testing::Bool());

TEST_F(FilterDialogsTest, DeleteAsksAndRemovesTheRow)
{
    const int metals = AddTop(QStringLiteral("Metals"), {kCopper});
    AddFilter(QStringLiteral("Alpha"), metals);
    AddFilter(QStringLiteral("beta"), metals);
    AddFilter(QStringLiteral("beta"), metals, QStringLiteral("Bob"));
    COpenFilterDlg dlg(*m_app);
    dlg.show();
    dlg.m_listFilters->setCurrentRow(1);

    m_boxes.Answer(IDNO);
    dlg.m_btnDelete->click();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("Are you sure you want to delete the filter \"beta\" ?"));
    EXPECT_EQ(m_boxes.Calls()[0].type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(FilterRows(), 3);
    EXPECT_EQ(dlg.m_listFilters->count(), 2);

    m_boxes.Answer(IDYES);
    dlg.m_btnDelete->click();
    EXPECT_EQ(FilterRows(), 2);
    EXPECT_EQ(FilterRows(QStringLiteral("FilterName='beta' AND User='Bob'")), 1);
    ASSERT_EQ(dlg.m_listFilters->count(), 1);
    EXPECT_TRUE(dlg.m_btnOpen->isEnabled());

    m_boxes.Answer(IDYES);
    dlg.m_btnDelete->click();
    EXPECT_EQ(dlg.m_listFilters->count(), 0);
    EXPECT_FALSE(dlg.m_btnOpen->isEnabled());
    EXPECT_FALSE(dlg.m_btnDelete->isEnabled());
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(FilterDialogsTest, AFailedDeleteShowsTheEngineDescriptionAndKeepsTheFilterListed)
{
    const int metals = AddTop(QStringLiteral("Metals"), {kCopper});
    AddFilter(QStringLiteral("Alpha"), metals);
    m_filters->Exec(QStringLiteral("CREATE TRIGGER Keep BEFORE DELETE ON Filters BEGIN "
                                   "SELECT RAISE(ABORT, 'the filters are locked'); END"));
    COpenFilterDlg dlg(*m_app);
    dlg.show();
    m_boxes.Answer(IDYES);
    dlg.m_btnDelete->click();
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_TRUE(m_boxes.LastText().contains(QStringLiteral("the filters are locked")));
    EXPECT_EQ(m_boxes.Calls()[1].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(FilterRows(), 1);
    EXPECT_EQ(dlg.m_listFilters->count(), 1);
}

TEST_F(FilterDialogsTest, AListErrorIsShownAndLeavesTheButtonsOff)
{
    AddTop(QStringLiteral("Metals"), {kCopper});
    m_filters->Exec(QStringLiteral("ALTER TABLE Filters RENAME TO FiltersOld"));
    COpenFilterDlg dlg(*m_app);
    dlg.show();
    ASSERT_GE(m_boxes.Count(), 1u);
    EXPECT_FALSE(m_boxes.LastText().isEmpty());
    EXPECT_FALSE(dlg.m_btnOpen->isEnabled());
    EXPECT_FALSE(dlg.m_btnDelete->isEnabled());
}

// --- the runner over the main window ---

class FilterDialogRunnerTest : public FilterDialogsTest {
protected:
    void SetUp() override
    {
        FilterDialogsTest::SetUp();
        ASSERT_TRUE(m_frame.LoadFrame());
        m_app->m_pMainWnd = &m_frame;
        m_frame.show();
        m_pRunner = std::make_unique<CFilterDialogRunner>(
            *m_app, [this] { return &m_frame; }, nullptr);
    }
    void TearDown() override
    {
        m_app->m_pMainWnd = nullptr;
        FilterDialogsTest::TearDown();
    }
    CMainFrame m_frame;
    std::unique_ptr<CFilterDialogRunner> m_pRunner;
};

TEST_F(FilterDialogRunnerTest, DialogsRunOverTheMainWindowAndGiveTheirResults)
{
    const int metals = AddTop(QStringLiteral("Metals"), {kCopper});
    AddFilter(QStringLiteral("Copper"), metals);
    QStringList seen;
    SetModalScript([&](QDialog& d) {
        seen << d.objectName();
        EXPECT_EQ(d.parentWidget(), &m_frame);
        if (auto* creation = qobject_cast<CFilterCreationDlg*>(&d))
            creation->findChild<QRadioButton*>(QStringLiteral("1040"))->click();
        if (auto* saving = qobject_cast<CFilterSavingDlg*>(&d))
            saving->findChild<QLineEdit*>(QStringLiteral("1051"))->setText(QStringLiteral(" Wide "));
        Button(d, d.objectName() == QLatin1String("181") ? IDC_OPEN_FILTER : IDOK)->click();
        return d.isVisible() ? int(IDCANCEL) : d.result();
    });
    FilterCreationChoice creation;
    ASSERT_TRUE(m_pRunner->RunFilterCreation(creation));
    EXPECT_EQ(creation.m_nGroupID, metals);
    EXPECT_EQ(creation.m_strGroupName, QStringLiteral("Metals"));
    EXPECT_FALSE(creation.m_bInclusive);
    EXPECT_EQ(creation.m_groupState[kCopper], Member);
    OpenFilterChoice open;
    ASSERT_TRUE(m_pRunner->RunOpenFilter(open));
    EXPECT_EQ(open.m_strFilterName, QStringLiteral("Copper"));
    EXPECT_EQ(open.m_nGroupID, metals);
    QString name = QStringLiteral("Filter1");
    ASSERT_TRUE(m_pRunner->RunFilterSaving(name));
    EXPECT_EQ(name, QStringLiteral("Wide"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("171"), QStringLiteral("181"), QStringLiteral("180")}));

    SetModalScript([](QDialog&) { return int(IDCANCEL); });
    EXPECT_FALSE(m_pRunner->RunFilterCreation(creation));
    EXPECT_FALSE(m_pRunner->RunOpenFilter(open));
    name = QStringLiteral("Filter1");
    EXPECT_FALSE(m_pRunner->RunFilterSaving(name));
    EXPECT_EQ(name, QStringLiteral("Filter1"));
}

TEST_F(FilterDialogRunnerTest, WithoutAMainWindowNoFilterWindowIsActivated)
{
    CFilterDialogRunner noFrame(
        *m_app, [] { return nullptr; }, nullptr);
    EXPECT_FALSE(noFrame.ActivateFilterWindow(QStringLiteral("x"), nullptr));
}

// --- File Create, Open and Save through the menus of the main window ---

namespace {
class BlankView : public QWidget, public CWndView {
public:
    BlankView() : CWndView(this) {}
};
} // namespace

class FilterFileCommandsTest : public FilterDialogRunnerTest {
protected:
    void SetUp() override
    {
        FilterDialogRunnerTest::SetUp();
        m_app->m_bInSystem = true;
        auto tmpl = std::make_unique<CDocTemplate>(
            129, [this]() -> std::unique_ptr<CDocument> { return std::make_unique<CTarvoDoc>(*m_app); },
            [](CDocument* doc) {
                auto* frame = new CMDIChildWnd(doc);
                auto* view = new BlankView;
                view->SetDocument(doc);
                frame->setWidget(view);
                return frame;
            });
        tmpl->SetDocName(LoadResString(IDS_PRODUCT_NAME));
        CDocManager::Instance().AddDocTemplate(std::move(tmpl));
        SetModalScript([this](QDialog& d) { return Drive(d); });
    }
    void TearDown() override
    {
        SetModalScript(nullptr);
        CDocManager::Instance().CloseAllDocuments();
        CDocManager::Instance().RemoveAllTemplates();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app->m_bInSystem = false;
        FilterDialogRunnerTest::TearDown();
    }
    // The user's part in each filter dialog.
    int Drive(QDialog& d)
    {
        m_seen << d.objectName();
        if (auto* creation = qobject_cast<CFilterCreationDlg*>(&d)) {
            Select(creation->m_tree, m_strGroup);
            Button(d, IDOK)->click();
        } else if (auto* saving = qobject_cast<CFilterSavingDlg*>(&d)) {
            saving->findChild<QLineEdit*>(QStringLiteral("1051"))->setText(m_strName);
            Button(d, IDOK)->click();
        } else if (auto* open = qobject_cast<COpenFilterDlg*>(&d)) {
            Select(open->m_tree, m_strGroup);
            const auto found = open->m_listFilters->findItems(m_strName, Qt::MatchExactly);
            if (!found.isEmpty())
                open->m_listFilters->setCurrentItem(found.first());
            open->m_btnOpen->click();
        }
        return d.isVisible() ? int(IDCANCEL) : d.result();
    }
    QList<QMdiSubWindow*> Windows() const { return m_frame.MdiArea()->subWindowList(); }
    // A menu entry or toolbar button as the user clicks it, in its present state.
    void Trigger(unsigned id)
    {
        m_frame.Commands()->Refresh();
        m_frame.CommandAction(id)->trigger();
    }

    QString m_strGroup;
    QString m_strName;
    QStringList m_seen;
};

TEST_F(FilterFileCommandsTest, CreateSaveAndOpenAFilterFromTheMenuAndToolbar)
{
    const int metals = AddTop(QStringLiteral("Métaux -- nobles"), {kCopper, kIron});
    m_strGroup = QStringLiteral("Métaux -- nobles");
    EXPECT_FALSE(IsCommandEnabled(ID_FILE_SAVE));

    Trigger(ID_FILE_NEW);
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows()[0]->windowTitle(), QStringLiteral("Filter1 [Métaux -- nobles - Inclusive]"));
    auto* doc = dynamic_cast<CTarvoDoc*>(dynamic_cast<CFrameWnd*>(Windows()[0])->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FilterElements().GetSize(), 2);
    EXPECT_EQ(m_app->GetOpenFilterCount(metals), 1);
    EXPECT_TRUE(IsCommandEnabled(ID_FILE_SAVE));
    EXPECT_TRUE(IsCommandEnabled(ID_FILE_SAVE_AS));

    m_strName = QStringLiteral("  Copper -- wide  ");
    ASSERT_NE(m_frame.ToolBar()->widgetForAction(m_frame.CommandAction(ID_FILE_SAVE)), nullptr);
    Trigger(ID_FILE_SAVE);
    EXPECT_EQ(Windows()[0]->windowTitle(), QStringLiteral("Copper -- wide [Métaux -- nobles - Inclusive]"));
    EXPECT_EQ(FilterRows(QStringLiteral("FilterName='Copper -- wide'")), 1);
    EXPECT_FALSE(doc->IsModified());

    // Opening it again brings its window to the front instead.
    m_strName = QStringLiteral("Copper -- wide");
    EXPECT_TRUE(ExecuteCommand(ID_FILE_OPEN));
    EXPECT_EQ(Windows().size(), 1);
    EXPECT_EQ(m_app->GetOpenFilterCount(metals), 1);

    // Closed (nothing to ask) and opened again: the same filter comes back.
    QByteArray stored;
    doc->SerializeToBytes(stored, true);
    Windows()[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(m_app->GetOpenFilterCount(metals), 0);
    EXPECT_FALSE(IsCommandEnabled(ID_FILE_SAVE));
    EXPECT_TRUE(ExecuteCommand(ID_FILE_OPEN));
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows()[0]->windowTitle(), QStringLiteral("Copper -- wide [Métaux -- nobles - Inclusive]"));
    auto* opened = dynamic_cast<CTarvoDoc*>(dynamic_cast<CFrameWnd*>(Windows()[0])->GetActiveDocument());
    ASSERT_NE(opened, nullptr);
    QByteArray reread;
    opened->SerializeToBytes(reread, true);
    EXPECT_EQ(reread, stored);
    EXPECT_EQ(m_seen, (QStringList{QStringLiteral("171"), QStringLiteral("180"), QStringLiteral("181"),
                                   QStringLiteral("181")}));
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(FilterFileCommandsTest, ACancelledCreationLeavesNoWindowAndTheNextIsNumberedOn)
{
    AddTop(QStringLiteral("Metals"), {kCopper});
    SetModalScript([](QDialog&) { return int(IDCANCEL); });
    EXPECT_TRUE(ExecuteCommand(ID_FILE_NEW));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Windows().isEmpty());
    m_strGroup = QStringLiteral("Metals");
    SetModalScript([this](QDialog& d) { return Drive(d); });
    EXPECT_TRUE(ExecuteCommand(ID_FILE_NEW));
    EXPECT_TRUE(ExecuteCommand(ID_FILE_NEW));
    ASSERT_EQ(Windows().size(), 2);
    EXPECT_EQ(Windows()[0]->windowTitle(), QStringLiteral("Filter1 [Metals - Inclusive]"));
    EXPECT_EQ(Windows()[1]->windowTitle(), QStringLiteral("Filter2 [Metals - Inclusive]"));
}

// A group renamed through the Groups button of the creation or the open
// dialog: the open filter window follows once the command returned.
TEST_F(FilterFileCommandsTest, AGroupRenamedFromAFilterDialogRenamesTheOpenFilterAfterwards)
{
    AddTop(QStringLiteral("Metals"), {kCopper});
    m_strGroup = QStringLiteral("Metals");
    Trigger(ID_FILE_NEW);
    ASSERT_EQ(Windows().size(), 1);
    auto* doc = dynamic_cast<CTarvoDoc*>(dynamic_cast<CFrameWnd*>(Windows()[0])->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    const struct {
        unsigned command;
        const char* from;
        const char* to;
    } cases[] = {{ID_FILE_NEW, "Metals", "Ores"}, {ID_FILE_OPEN, "Ores", "Rocks"}};
    for (const auto& c : cases) {
        const QString before = QStringLiteral("Filter1 [%1 - Inclusive]").arg(QLatin1String(c.from));
        SetModalScript([&](QDialog& d) {
            if (auto* groups = qobject_cast<CGroupsDlg*>(&d)) {
                groups->OnRename();
                auto* editor = qobject_cast<QLineEdit*>(groups->Tree()->LabelEditor());
                EXPECT_NE(editor, nullptr);
                if (editor) {
                    editor->setText(QLatin1String(c.to));
                    QTest::keyClick(editor, Qt::Key_Return);
                }
                QCoreApplication::processEvents();
                Button(d, IDOK)->click();
                EXPECT_EQ(doc->GetTitle(), before) << "not while the dialog runs";
                return d.result();
            }
            Button(d, ID_GROUPS)->click();
            return int(IDCANCEL);
        });
        EXPECT_TRUE(ExecuteCommand(c.command));
        EXPECT_EQ(StoredName(doc->GroupID()), QLatin1String(c.to));
        EXPECT_EQ(doc->GetTitle(), before);
        QCoreApplication::sendPostedEvents(&m_frame);
        EXPECT_EQ(doc->GetTitle(), QStringLiteral("Filter1 [%1 - Inclusive]").arg(QLatin1String(c.to)));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows().size(), 1);
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    doc->SetModifiedFlag(false);
}
