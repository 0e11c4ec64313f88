// A filter made, searched, saved, closed and opened again in the running
// program's main window, with the real filter window and its five views.
#include "../filter/FakeFilterDialogs.h"
#include "FilterWindowFixture.h"
#include "ScopedSettings.h"
#include "app/ChildFrame.h"
#include "app/DocTemplates.h"
#include "app/MainFrame.h"
#include "app/TarvoApp.h"
#include "platform/CommandRouter.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "resources/ResourceIds.h"
#include "views/ElementView.h"
#include "views/LimitView.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSettings>

namespace {

// Slots in the group's state array, each one below the element's atomic number: iron is 26 and
// takes slot 25.
constexpr int kFe = 25;
constexpr int kNi = 27;
constexpr int kCu = 28;

// The result set's rows of a document as "Element Wave", in its order.
QStringList ResultRowsOf(CTarvoDoc& doc)
{
    QStringList rows;
    CDaoRecordset& rs = *doc.m_pResultSet;
    // A recordset at both its beginning and its end holds no rows, so there is nothing to walk.
    if (!rs.IsOpen() || (rs.IsBOF() && rs.IsEOF()))
        return rows;
    // Walking the rows moves the cursor of the document's own recordset, so the position is noted
    // here and put back at the end; a negative one means there was no current row to return to.
    const long saved = rs.GetAbsolutePosition();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        rows << QStringLiteral("%1 %2")
                    .arg(rs.GetFieldValue(0).toString())
                    .arg(rs.GetFieldValue(1).toDouble(), 0, 'f', 2);
    if (saved >= 0)
        rs.SetAbsolutePosition(saved);
    return rows;
}

// Runs the program object and its main window over the base fixture's databases, with a group of
// three elements stored and the dialogs replaced by queued answers. A test queues an answer, runs
// the command that asks for it, and then looks at whichever filter window is current.
class FilterRoundTrip : public FilterWindowFixture {
protected:
    void SetUp() override
    {
        FilterWindowFixture::SetUp();
        QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear();
        m_program = std::make_unique<CTarvoApp>(QStringLiteral("/nonexistent"));
        // Plain pointers to what the base fixture holds; TearDown clears them before it destroys
        // the program.
        m_program->m_pLinesDB = m_lines.get();
        m_program->m_pFiltersDB = m_filters.get();
        m_program->m_aElements = m_app->m_aElements;
        m_program->m_limits = m_app->m_limits;
        m_program->m_strUser = QStringLiteral("Admin");
        m_program->m_bInSystem = true;
        m_main = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_main->LoadFrame(IDR_MAINFRAME));
        m_program->m_pMainWnd = m_main.get();
        m_main->resize(1200, 900);
        m_main->show();
        CDocTemplate::SetMdiArea(m_main->MdiArea());
        m_tmpl = CDocManager::Instance().AddDocTemplate(MakeFilterTemplate());
        m_program->SetFilterDialogs(&m_dialogs);

        // The group "Metals" of Fe, Ni and Cu, stored for the user.
        m_group.fill(Available);
        for (int slot : {kFe, kNi, kCu})
            m_group[static_cast<size_t>(slot)] = Member;
        QString state;
        // One character per slot, the state's number counted from '0': a state of 2 is stored as
        // the character 2.
        for (unsigned char s : m_group)
            state += QChar(u'0' + s);
        m_filters->Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) "
                                          "VALUES('Metals',0,'Admin','%1')")
                               .arg(state));
        m_nGroupId = static_cast<int>(m_filters->GetLastInsertId());
    }

    void TearDown() override
    {
        // The order matters: documents close while their window area and templates still exist,
        // the area pointer is cleared before the main window dies, and the program goes after the
        // window that it points to.
        CDocManager::Instance().CloseAllDocuments();
        CDocManager::Instance().RemoveAllTemplates();
        // Objects given to deleteLater are destroyed by an event loop, and none runs here, so
        // their deletion is forced while the main window is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CDocTemplate::SetMdiArea(nullptr);
        m_program->m_pMainWnd = nullptr;
        m_main.reset();
        m_program->m_pLinesDB = nullptr;
        m_program->m_pFiltersDB = nullptr;
        m_program.reset();
        FilterWindowFixture::TearDown();
    }

    CChildFrame* ActiveFilterWindow() const
    {
        return dynamic_cast<CChildFrame*>(m_main->MdiArea()->currentSubWindow());
    }
    CTarvoDoc* ActiveFilter() const
    {
        CChildFrame* frame = ActiveFilterWindow();
        return frame ? dynamic_cast<CTarvoDoc*>(frame->GetActiveDocument()) : nullptr;
    }
    // Fields are found by object name, the resource id in decimal, in whichever window is current
    // at the call, so the same call later reads the reopened window. A filter window must be
    // current.
    QLineEdit* Edit(int id) const { return ActiveFilterWindow()->findChild<QLineEdit*>(QString::number(id)); }
    QListWidget* ElementList() const
    {
        return ActiveFilterWindow()->findChild<QListWidget*>(QString::number(IDC_ELEMENT_LIST));
    }
    void Type(int id, const QString& text)
    {
        QLineEdit* edit = Edit(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        // With the old text selected, the first typed key replaces it instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<CTarvoApp> m_program;
    std::unique_ptr<CMainFrame> m_main;
    ScopedSettings m_settings;
    FakeFilterDialogs m_dialogs;
    CDocTemplate* m_tmpl = nullptr;
    GroupState m_group{};
    int m_nGroupId = 0;
};

TEST_F(FilterRoundTrip, CreateApplySaveCloseAndOpenRestoreEverything)
{
    // Create: an Inclusive filter of the group.
    FilterCreationChoice metals;
    metals.m_nGroupID = m_nGroupId;
    metals.m_strGroupName = QStringLiteral("Metals");
    metals.m_groupState = m_group;
    // Queued before the command, which asks for the choice while it runs.
    m_dialogs.m_creations.push_back(metals);
    ASSERT_TRUE(ExecuteCommand(ID_FILE_NEW));
    CTarvoDoc* doc = ActiveFilter();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Filter1 [Metals - Inclusive]"));
    ASSERT_EQ(doc->m_aFilterElements.GetSize(), 3);

    // Criteria typed into the form, Ni unticked, a local window for Cu.
    Type(IDC_WAVE_MIN, QStringLiteral("2599"));
    Type(IDC_WAVE_MAX, QStringLiteral("3300"));
    QListWidget* list = ElementList();
    ASSERT_NE(list, nullptr);
    // The position in the document's element array also serves as the row of the list. The same
    // two indices are used again after reopening, so the elements must come back in the same
    // order.
    const int cu = doc->FindElement(QStringLiteral("Cu"));
    const int ni = doc->FindElement(QStringLiteral("Ni"));
    list->item(ni)->setCheckState(Qt::Unchecked);
    CStringTable& cuWindows = doc->m_aFilterElements.GetAt(cu)->m_localLimits;
    cuWindows.AddRow({QStringLiteral("3240"), QStringLiteral("3250")});

    // With these limits 3247.54 falls between 3240 and 3250, and 2599.40 and 3000.00 fall between
    // 2599 and 3300, which gives the three rows expected below.
    ASSERT_TRUE(ExecuteCommand(ID_FILTER_APPLY));
    ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    // Cu in its window, Fe in the form's; Ni is not ticked.
    EXPECT_EQ(ResultRowsOf(*doc), (QStringList{"Cu 3247.54", "Fe 2599.40", "Fe 3000.00"}));

    // The user moves the wavelength column first and widens the element column.
    CResultHeaderView* header = ActiveFilterWindow()->ResultView()->Header();
    // moveSection takes places on the screen, so column 1 is first turned into its present place;
    // resizeSection below takes the column's own number, which stays 0 after the move.
    header->moveSection(header->visualIndex(1), 0);
    header->resizeSection(0, 140);
    // Column numbers by place from left to right: a header that began as 0, 1, 2 now reads 1, 0,
    // 2.
    const QList<int> order = {header->logicalIndex(0), header->logicalIndex(1), header->logicalIndex(2)};

    // Save under a name, close, and open it again.
    m_dialogs.m_names.push_back(QStringLiteral("Round trip"));
    ASSERT_TRUE(ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Round trip [Metals - Inclusive]"));
    EXPECT_FALSE(doc->IsModified());
    // A copy, because it is compared after the document it came from has been closed.
    const FilterCriteria saved = doc->GetCriteria();
    ASSERT_TRUE(ExecuteCommand(ID_FILE_CLOSE));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_main->MdiArea()->subWindowList().isEmpty());

    OpenFilterChoice choice;
    choice.m_nGroupID = m_nGroupId;
    choice.m_strGroupName = QStringLiteral("Metals");
    choice.m_groupState = m_group;
    choice.m_strFilterName = QStringLiteral("Round trip");
    m_dialogs.m_opens.push_back(choice);
    ASSERT_TRUE(ExecuteCommand(ID_FILE_OPEN));
    CTarvoDoc* opened = ActiveFilter();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), QStringLiteral("Round trip [Metals - Inclusive]"));
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(opened->GetCriteria(), saved);
    EXPECT_EQ(Edit(IDC_WAVE_MIN)->text(), QStringLiteral("2599"));
    EXPECT_EQ(Edit(IDC_WAVE_MAX)->text(), QStringLiteral("3300"));
    EXPECT_EQ(ElementList()->item(ni)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ElementList()->item(cu)->checkState(), Qt::Checked);
    const CStringTable& windows = opened->m_aFilterElements.GetAt(cu)->m_localLimits;
    ASSERT_EQ(windows.GetRowCount(), 1);
    QString low, high;
    ASSERT_TRUE(windows.GetCell(0, 0, low));
    ASSERT_TRUE(windows.GetCell(0, 1, high));
    EXPECT_EQ(low, QStringLiteral("3240"));
    EXPECT_EQ(high, QStringLiteral("3250"));

    // The first search shows the columns as they were saved.
    ASSERT_TRUE(ExecuteCommand(ID_FILTER_APPLY));
    EXPECT_EQ(ResultRowsOf(*opened), (QStringList{"Cu 3247.54", "Fe 2599.40", "Fe 3000.00"}));
    CResultHeaderView* again = ActiveFilterWindow()->ResultView()->Header();
    EXPECT_EQ((QList<int>{again->logicalIndex(0), again->logicalIndex(1), again->logicalIndex(2)}), order);
    EXPECT_EQ(again->sectionSize(0), 140);
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

} // namespace
