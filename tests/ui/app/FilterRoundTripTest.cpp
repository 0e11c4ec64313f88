// A filter made, searched, saved, closed and opened again in the running
// program's main window, with the real filter window and its five views.
#include "ProgramWindowFixture.h"
#include "app/ChildFrame.h"
#include "platform/CommandRouter.h"
#include "views/ElementView.h"
#include "views/LimitView.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

// Drives one filter through its life by commands, form fields and lists of the main window, and
// checks that what was saved comes back. The fixture stores a group in the filters database; its
// row ID and states then go into the choices queued for the creation and open dialogs. Helpers
// look up controls in the active MDI window, so they follow whichever filter is in front. A choice
// must be queued before the command that uses it, and the first document pointer ends with the
// close command.
constexpr int kFe = 25;
constexpr int kNi = 27;
constexpr int kCu = 28;

class FilterRoundTrip : public ProgramWindowFixture {
protected:
    void SetUp() override
    {
        ProgramWindowFixture::SetUp();
        // The group "Metals" of Fe, Ni and Cu, stored for the user.
        m_group.fill(Available);
        // Slots count from zero, one below the atomic number: iron is 26 and takes slot 25, copper
        // is 29 and takes 28.
        for (int slot : {kFe, kNi, kCu})
            m_group[static_cast<size_t>(slot)] = Member;
        QString state;
        // One digit per slot, in slot order, so the character at index 25 is the state of Fe. This
        // holds while a state value is below 10.
        for (unsigned char s : m_group)
            state += QChar(u'0' + s);
        m_filters->Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) "
                                          "VALUES('Metals',0,'Admin','%1')")
                               .arg(state));
        m_nGroupId = static_cast<int>(m_filters->GetLastInsertId());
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
    // Controls carry their numeric ID, in decimal, as object name.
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
        // Selecting the old text makes the first key replace it; otherwise the digits would be
        // added to what the field holds.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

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
    m_dialogs.m_creations.push_back(metals);
    ASSERT_TRUE(ExecuteCommand(ID_FILE_NEW));
    CTarvoDoc* doc = ActiveFilter();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Filter1 [Metals - Inclusive]"));
    ASSERT_EQ(doc->FilterElements().GetSize(), 3);

    // Criteria typed into the form, Ni unticked, a local window for Cu.
    Type(IDC_WAVE_MIN, QStringLiteral("2599"));
    Type(IDC_WAVE_MAX, QStringLiteral("3300"));
    QListWidget* list = ElementList();
    ASSERT_NE(list, nullptr);
    // The document's index serves as the row in the list too, and again after the filter is
    // reopened, because the same group gives the same element order.
    const int cu = doc->FindElement(QStringLiteral("Cu"));
    const int ni = doc->FindElement(QStringLiteral("Ni"));
    list->item(ni)->setCheckState(Qt::Unchecked);
    // The local window goes straight into the document's table. It is narrower than the form's
    // range, and 3247.54 lies inside 3240 to 3250.
    CStringTable& cuWindows = doc->FilterElements().GetAt(cu)->m_localLimits;
    cuWindows.AddRow({QStringLiteral("3240"), QStringLiteral("3250")});

    ASSERT_TRUE(ExecuteCommand(ID_FILTER_APPLY));
    ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    // Cu in its window, Fe in the form's; Ni is not ticked.
    EXPECT_EQ(ResultRows(doc),
              (QStringList{QStringLiteral("Cu 3247.54"), QStringLiteral("Fe 2599.40"), QStringLiteral("Fe 3000.00")}));

    // The user moves the wavelength column first and widens the element column.
    CResultHeaderView* header = ActiveFilterWindow()->ResultView()->Header();
    // moveSection() takes visual positions, hence the conversion of logical column 1.
    // resizeSection() takes a logical index, so 0 still means the element column after the move.
    header->moveSection(header->visualIndex(1), 0);
    header->resizeSection(0, 140);
    const QList<int> order = {header->logicalIndex(0), header->logicalIndex(1), header->logicalIndex(2)};

    // Save under a name, close, and open it again.
    m_dialogs.m_names.push_back(QStringLiteral("Round trip"));
    ASSERT_TRUE(ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Round trip [Metals - Inclusive]"));
    EXPECT_FALSE(doc->IsModified());
    // A copy, because the document is gone after the close command and the reopened one is
    // compared with these values.
    const FilterCriteria saved = doc->Criteria();
    ASSERT_TRUE(ExecuteCommand(ID_FILE_CLOSE));
    // No event loop runs here, so windows waiting for deferred deletion are deleted by hand before
    // the list is checked.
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
    EXPECT_EQ(opened->Criteria(), saved);
    EXPECT_EQ(Edit(IDC_WAVE_MIN)->text(), QStringLiteral("2599"));
    EXPECT_EQ(Edit(IDC_WAVE_MAX)->text(), QStringLiteral("3300"));
    EXPECT_EQ(ElementList()->item(ni)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ElementList()->item(cu)->checkState(), Qt::Checked);
    const CStringTable& windows = opened->FilterElements().GetAt(cu)->m_localLimits;
    ASSERT_EQ(windows.GetRowCount(), 1);
    QString low, high;
    ASSERT_TRUE(windows.GetCell(0, 0, low));
    ASSERT_TRUE(windows.GetCell(0, 1, high));
    EXPECT_EQ(low, QStringLiteral("3240"));
    EXPECT_EQ(high, QStringLiteral("3250"));

    // The first search shows the columns as they were saved.
    ASSERT_TRUE(ExecuteCommand(ID_FILTER_APPLY));
    EXPECT_EQ(ResultRows(opened),
              (QStringList{QStringLiteral("Cu 3247.54"), QStringLiteral("Fe 2599.40"), QStringLiteral("Fe 3000.00")}));
    CResultHeaderView* again = ActiveFilterWindow()->ResultView()->Header();
    // Comparing the logical indexes at visual places 0 to 2 checks the order; the width is asked
    // of logical section 0, wherever it stands.
    EXPECT_EQ((QList<int>{again->logicalIndex(0), again->logicalIndex(1), again->logicalIndex(2)}), order);
    EXPECT_EQ(again->sectionSize(0), 140);
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

} // namespace
