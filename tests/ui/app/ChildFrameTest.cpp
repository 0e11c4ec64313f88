// The filter window: its panes and splitters, the equal middle and bottom
// rows, the active pane's outline, the pane messages, a change of the
// filter's settings, activation and the lines pane, closing, and the filter
// template in the main window.
#include "app/ChildFrame.h"
#include "FilterWindowFixture.h"
#include "ProgramWindowFixture.h"
#include "ScopedSettings.h"
#include "app/DocTemplates.h"
#include "app/MainFrame.h"
#include "app/TarvoApp.h"
#include "platform/CommandRouter.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/ProgramMessage.h"
#include "resources/ResourceIds.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QTableView>

namespace {

const QString kEmptyLines = QStringLiteral("              Empty                ");

TEST(ChildFrameRows, MiddleAndBottomRowsShareTheirHeight)
{
    struct Case {
        QList<int> rows;
        QList<int> equal;
    };
    for (const Case& c :
         {Case{{185, 158, 257}, {185, 207, 208}}, Case{{185, 158, 200}, {185, 179, 179}},
          Case{{185, 0, 1}, {185, 0, 1}}, Case{{0, 0, 0}, {0, 0, 0}}, Case{{185, 300, 0}, {185, 150, 150}}})
        EXPECT_EQ(CChildFrame::EqualisedRows(c.rows), c.equal) << c.rows[1] << " " << c.rows[2];
}

class ChildFrameTest : public FilterWindowFixture {
protected:
    QWidget* Cell(int pane) const { return m_pFrame->PaneView(pane)->GetWidget()->parentWidget(); }
    // The colour of a pane's 1-pixel margin, halfway down its left edge.
    QColor MarginColour(int pane) const
    {
        QWidget* cell = Cell(pane);
        const QImage image = m_pFrame->grab().toImage();
        return image.pixelColor(cell->mapTo(m_pFrame.data(), QPoint(0, cell->height() / 2)));
    }
    void SendNextPane(int sender, int previous)
    {
        SendProgramMessage(m_pFrame, UM_NEXTPANE, reinterpret_cast<quintptr>(m_pFrame->PaneView(sender)), previous);
    }
    int ActivePane() const { return m_pFrame->PaneOf(m_pFrame->GetActiveView()); }
};

TEST_F(ChildFrameTest, FivePanesInTheDocumentsOrderAndTheirFirstSizes)
{
    OpenWindow();
    for (int i = 0; i < CChildFrame::kPanes; ++i)
        EXPECT_EQ(m_doc->GetView(i), m_pFrame->PaneView(i)) << i;
    EXPECT_EQ(m_doc->GetViews().size(), 5u);
    EXPECT_TRUE(dynamic_cast<CNewResultView*>(m_doc->GetView(kResultView)));
    EXPECT_TRUE(dynamic_cast<CGraphView*>(m_doc->GetView(kGraphView)));
    QSplitter* outer = m_pFrame->OuterSplitter();
    QSplitter* inner = m_pFrame->InnerSplitter();
    ASSERT_EQ(outer->count(), 3);
    ASSERT_EQ(inner->count(), 3);
    EXPECT_EQ(outer->orientation(), Qt::Vertical);
    EXPECT_EQ(outer->widget(0), inner);
    EXPECT_EQ(outer->widget(1), Cell(kResultView));
    EXPECT_EQ(inner->widget(1), Cell(kLimitView));
    EXPECT_EQ(outer->sizes()[0], 185);
    EXPECT_EQ(inner->sizes()[0], 125);
    EXPECT_EQ(inner->sizes()[1], 415);
    // The local limits take the rest of the row, the graph shares its height
    // with the table.
    EXPECT_GT(inner->sizes()[2], 0);
    EXPECT_LE(std::abs(outer->sizes()[1] - outer->sizes()[2]), 1);
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pFrame->PaneView(kElementView));
    // Each view sits 1 pixel inside its pane.
    EXPECT_EQ(m_pFrame->PaneView(kResultView)->GetWidget()->geometry(),
              Cell(kResultView)->rect().adjusted(1, 1, -1, -1));
}

TEST_F(ChildFrameTest, ResizingMakesTheMiddleAndBottomRowsEquallyHigh)
{
    OpenWindow();
    QSplitter* outer = m_pFrame->OuterSplitter();
    const auto rowsSpace = [outer] { return outer->height() - 2 * outer->handleWidth(); };
    // A window whose rows have 400 pixels, split 185, 158, 57.
    m_pFrame->resize(900, m_pFrame->height() + 400 - rowsSpace());
    ASSERT_EQ(rowsSpace(), 400);
    outer->setSizes({185, 158, 57});
    ASSERT_EQ(outer->sizes(), (QList<int>{185, 158, 57}));
    // 200 pixels more go to the bottom row first (185, 158, 257 in 600).
    m_pFrame->resize(900, m_pFrame->height() + 200);
    ASSERT_EQ(rowsSpace(), 600);
    EXPECT_EQ(outer->sizes(), (QList<int>{185, 207, 208}));
}

TEST_F(ChildFrameTest, TheActivePaneIsOutlinedInItsMargin)
{
    OpenWindow();
    const QColor outline(64, 0, 64);
    EXPECT_EQ(MarginColour(kElementView), outline);
    EXPECT_NE(MarginColour(kResultView), outline);
    m_pFrame->SetActiveView(m_pFrame->PaneView(kResultView));
    EXPECT_EQ(MarginColour(kResultView), outline);
    EXPECT_EQ(MarginColour(kElementView), m_pFrame->palette().color(QPalette::Button)) << "the old outline is gone";
}

TEST_F(ChildFrameTest, NextPaneMovesTheActivePaneAsItsTableSays)
{
    OpenWindow();
    struct Case {
        int sender;
        int previous;
        int active; // -1: unchanged
    };
    const Case cases[] = {
        {kElementView, 1, kResultView},
        {kGraphView, 1, kLocalView},
        {kLocalView, 0, kResultView},
        {kGraphView, 0, kElementView},
        {kElementView, 0, -1},
        {kLocalView, 1, -1},
        {kLimitView, 0, -1},
        {kResultView, 1, -1},
    };
    for (const Case& c : cases) {
        m_pFrame->SetActiveView(m_pFrame->PaneView(kLimitView));
        SendNextPane(c.sender, c.previous);
        EXPECT_EQ(ActivePane(), c.active < 0 ? int(kLimitView) : c.active) << c.sender << " " << c.previous;
    }
    // A view that is not one of the window's changes nothing.
    SendProgramMessage(m_pFrame, UM_NEXTPANE, 0, 1);
    EXPECT_EQ(ActivePane(), int(kLimitView));
}

TEST_F(ChildFrameTest, PaneKeysOfTheGraphAndTheTableMoveAlongTheWindow)
{
    OpenWindow();
    Apply();
    m_pFrame->SetActiveView(&Graph());
    QTest::keyClick(&Graph(), Qt::Key_F6);
    EXPECT_EQ(ActivePane(), int(kElementView));
    m_pFrame->SetActiveView(&Graph());
    QTest::keyClick(&Graph(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(ActivePane(), int(kLocalView));
    // The table has no pane message: the next and previous panes in the
    // window's order.
    m_pFrame->SetActiveView(&Table());
    QTest::keyClick(&Table(), Qt::Key_F6);
    EXPECT_EQ(ActivePane(), int(kGraphView));
    m_pFrame->SetActiveView(&Table());
    QTest::keyClick(&Table(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(ActivePane(), int(kLocalView));
}

TEST_F(ChildFrameTest, AChangedSettingGreysTheTableAndTheGraphUntilTheNextSearch)
{
    OpenWindow();
    Apply();
    ASSERT_TRUE(Table().isEnabled());
    ASSERT_TRUE(Graph().isEnabled());
    ASSERT_FALSE(m_doc->IsModified());
    const int rows = Model().rowCount();
    PostProgramMessage(m_pFrame, UM_FILTERCHANGED);
    EXPECT_TRUE(Table().isEnabled()) << "posted: nothing yet";
    QCoreApplication::sendPostedEvents(m_pFrame);
    EXPECT_FALSE(Table().isEnabled());
    EXPECT_FALSE(Model().IsTableEnabled());
    EXPECT_FALSE(Graph().isEnabled());
    EXPECT_FALSE(Graph().Plot().m_bActive);
    EXPECT_EQ(Graph().Plot().Points().size(), size_t(rows)) << "the graph keeps its lines";
    EXPECT_EQ(Model().rowCount(), rows) << "the table keeps its rows";
    EXPECT_TRUE(m_doc->IsModified());
    const QModelIndex cell = Model().index(0, 1);
    EXPECT_EQ(Model().data(cell, Qt::BackgroundRole).value<QColor>(), QColor(227, 227, 227));
    EXPECT_EQ(Graph().grab().toImage().pixelColor(5, 5), QColor(192, 192, 192));

    Apply();
    EXPECT_TRUE(Table().isEnabled());
    EXPECT_TRUE(Graph().isEnabled());
}

TEST_F(ChildFrameTest, ActivationShowsTheWindowsFoundLines)
{
    OpenWindow();
    Apply();
    ASSERT_EQ(Model().rowCount(), 7);

    // A second filter window, without a result.
    auto other = std::make_unique<CTarvoDoc>(*m_app);
    FilterPaneFactory empty;
    QPointer<CChildFrame> otherFrame = CChildFrame::Create(other.get(), empty);
    ASSERT_TRUE(otherFrame);
    m_area.addSubWindow(otherFrame);
    otherFrame->show();
    m_area.setActiveSubWindow(otherFrame);
    EXPECT_EQ(m_app->PaneText(2), kEmptyLines);
    EXPECT_TRUE(other->Report().m_bReportOutdated);

    m_doc->Report().m_bReportOutdated = false;
    m_area.setActiveSubWindow(m_pFrame);
    EXPECT_EQ(m_app->PaneText(2), QStringLiteral("7 lines found"));
    EXPECT_TRUE(m_doc->Report().m_bReportOutdated);

    delete otherFrame.data();
}

TEST_F(ChildFrameTest, TheCloseCommandClosesTheWindowAfterTheSaveQuestion)
{
    OpenWindow();
    m_doc->SetModifiedFlag(true);
    m_boxes.Answer(IDCANCEL);
    EXPECT_TRUE(m_pFrame->OnCmdMsg(ID_FILE_CLOSE, CmdCode::Command, nullptr));
    EXPECT_EQ(m_boxes.Count(), 1u);
    ASSERT_TRUE(m_pDoc) << "Cancel keeps the filter";
    EXPECT_TRUE(m_pFrame->isVisible());

    m_boxes.Answer(IDNO);
    m_pFrame->OnCmdMsg(ID_FILE_CLOSE, CmdCode::Command, nullptr);
    EXPECT_FALSE(m_pDoc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_pFrame);
}

// The filter template in the running program's main window.
class FilterTemplateTest : public ProgramWindowFixture {
protected:
    // A new filter of Fe, Ni and Cu, as if chosen in the creation dialog.
    CTarvoDoc* NewFilter(const QString& title)
    {
        FilterCreationChoice metals;
        metals.m_strGroupName = QStringLiteral("Metals");
        metals.m_groupState.fill(Available);
        for (int slot : {25, 27, 28})
            metals.m_groupState[static_cast<size_t>(slot)] = Member;
        m_dialogs.m_creations.push_back(metals);
        auto* doc = dynamic_cast<CTarvoDoc*>(m_tmpl->OpenDocumentFile(QString()));
        if (doc)
            doc->SetTitle(title);
        return doc;
    }
};

TEST_F(FilterTemplateTest, MakesFilterDocumentsInFilterWindows)
{
    ASSERT_NE(m_tmpl, nullptr);
    EXPECT_EQ(m_tmpl->GetResourceId(), IDR_TARVOTYPE);
    CTarvoDoc* doc = NewFilter(QStringLiteral("Iron"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(&doc->Context(), static_cast<ILinesContext*>(m_program.get()));
    auto* frame = dynamic_cast<CChildFrame*>(m_main->MdiArea()->currentSubWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(doc->GetViews().size(), 5u);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Iron"));
    // A new window has room for its panes at their first sizes, and is as
    // wide as its top row needs where the area has room.
    const QSize area = m_main->MdiArea()->viewport()->size();
    const QSize first = (area * 3 / 4).expandedTo(QSize(760, 600)).boundedTo(area);
    EXPECT_EQ(frame->height(), first.height());
    EXPECT_GE(frame->width(), first.width());
    EXPECT_LE(frame->x() + frame->width(), area.width());
    // The filter window's activation gave the lines pane its empty text.
    EXPECT_EQ(m_main->Pane(2)->text(), kEmptyLines);

    // Copy has no place in the table; closing is the window's.
    frame->SetActiveView(frame->ResultView());
    EXPECT_FALSE(IsCommandEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(IsCommandEnabled(ID_FILE_CLOSE));
    QPointer<CTarvoDoc> alive(doc);
    // A new filter is modified: the save question is its lifecycle's test.
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_FALSE(alive);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_main->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(m_main->Pane(2)->text(), kEmptyLines);
}

TEST_F(FilterTemplateTest, GroupsChangedWhileAFilterIsBeingMadeLeaveThatFilterAlone)
{
    // The Groups dialog of the creation or open dialog tells the main window
    // that the groups changed; its queued call runs inside the dialog's
    // loop, while the new filter's window exists but has no group yet.
    ASSERT_TRUE(NewFilter(QStringLiteral("Iron [Metals - Inclusive]")));
    QPointer<QMdiSubWindow> iron = m_main->MdiArea()->currentSubWindow();
    m_dialogs.m_whileOpen = [this] {
        PostProgramMessage(m_main.get(), UM_GROUPSCHANGED);
        QCoreApplication::sendPostedEvents(m_main.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    CTarvoDoc* copper = NewFilter(QStringLiteral("Copper [Metals - Inclusive]"));
    ASSERT_NE(copper, nullptr);
    EXPECT_EQ(copper->GetViews().size(), 5u);
    EXPECT_EQ(copper->FilterElements().GetSize(), 3);
    ASSERT_TRUE(iron) << "the filter that was open follows its group and stays";
    EXPECT_EQ(m_main->MdiArea()->subWindowList().size(), 2);

    // An open dialog that is cancelled after the groups changed leaves no window.
    EXPECT_EQ(m_tmpl->OpenDocumentFile(QStringLiteral("File_name.tvf")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_main->MdiArea()->subWindowList().size(), 2);
}

TEST_F(FilterTemplateTest, ActivateFilterWindowRestoresAMinimisedFilterWindow)
{
    ASSERT_TRUE(NewFilter(QStringLiteral("Iron [Metals - Inclusive]")));
    QMdiSubWindow* iron = m_main->MdiArea()->currentSubWindow();
    ASSERT_TRUE(NewFilter(QStringLiteral("Copper [Metals - Inclusive]")));
    QMdiSubWindow* copper = m_main->MdiArea()->currentSubWindow();
    ASSERT_NE(iron, copper);
    iron->showMinimized();
    m_main->MdiArea()->setActiveSubWindow(copper);

    EXPECT_TRUE(m_main->ActivateFilterWindow(QStringLiteral("Iron [Metals - Inclusive]")));
    EXPECT_EQ(m_main->MdiArea()->currentSubWindow(), iron);
    EXPECT_FALSE(iron->isMinimized());
    EXPECT_FALSE(m_main->ActivateFilterWindow(QStringLiteral("Iron")));
    EXPECT_EQ(m_main->MdiArea()->subWindowList().size(), 2);
}

} // namespace

TEST_F(FilterTemplateTest, TheTopRowShowsEveryPanesTextsWhole)
{
    // Praseodymium has one of the longest names.
    FilterCreationChoice group;
    group.m_strGroupName = QStringLiteral("Lanthanides");
    group.m_groupState.fill(Available);
    for (int slot : {25, 58})
        group.m_groupState[static_cast<size_t>(slot)] = Member;
    m_dialogs.m_creations.push_back(group);
    auto* doc = dynamic_cast<CTarvoDoc*>(m_tmpl->OpenDocumentFile(QString()));
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CChildFrame*>(m_main->MdiArea()->currentSubWindow());
    ASSERT_NE(frame, nullptr);
    QCoreApplication::processEvents();
    auto* list = frame->findChild<QListWidget*>(QString::number(IDC_ELEMENT_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Pr (Praseodymium)"));
    // The list's entries fit beside its scroll bar.
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
    // The local windows take two bounds with every digit (an Inclusive filter).
    auto* local = frame->findChild<QTableView*>();
    const QList<int> widths = frame->InnerSplitter()->sizes();
    EXPECT_GE(widths[2], frame->PaneView(kLocalView)->GetWidget()->sizeHint().width());
    EXPECT_GE(widths[0], frame->PaneView(kElementView)->GetWidget()->sizeHint().width());
    EXPECT_GE(widths[1], frame->PaneView(kLimitView)->GetWidget()->sizeHint().width());
    ASSERT_NE(local, nullptr);
    doc->SetModifiedFlag(false);
}

namespace {
// The access letter of a caption ("Fi&lter" gives 'l'), or none.
QChar AccessLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}
} // namespace

TEST_F(FilterTemplateTest, EveryAccessLetterOfTheCriteriaFormReachesItsControl)
{
    CTarvoDoc* doc = NewFilter(QStringLiteral("Iron"));
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CChildFrame*>(m_main->MdiArea()->currentSubWindow());
    ASSERT_NE(frame, nullptr);
    QWidget* form = frame->PaneView(kLimitView)->GetWidget();
    // The letters of the menu bar and of the form, each once.
    std::map<QChar, QStringList> owners;
    for (QAction* menu : m_main->menuBar()->actions())
        if (const QChar c = AccessLetter(menu->text()); !c.isNull())
            owners[c] << menu->text();
    for (auto* button : form->findChildren<QAbstractButton*>())
        if (const QChar c = AccessLetter(button->text()); !c.isNull())
            owners[c] << button->text();
    for (auto* box : form->findChildren<QGroupBox*>())
        if (const QChar c = AccessLetter(box->title()); !c.isNull())
            owners[c] << box->title();
    for (auto* label : form->findChildren<QLabel*>())
        if (const QChar c = AccessLetter(label->text()); !c.isNull() && label->buddy())
            owners[c] << label->text();
    EXPECT_GE(owners.size(), 20u);
    for (const auto& [letter, texts] : owners)
        EXPECT_EQ(texts.size(), 1) << QString(letter).toStdString() << ": "
                                   << texts.join(QStringLiteral(", ")).toStdString();

    // With the focus in the form, Alt+X ticks the lines extension, Alt+L opens the Filter menu.
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    auto* extension = form->findChild<QCheckBox*>(QString::number(IDC_LINES_EXTENSION));
    auto* waveMin = form->findChild<QLineEdit*>(QString::number(IDC_WAVE_MIN));
    ASSERT_TRUE(extension && waveMin);
    waveMin->setFocus();
    QTest::keyClick(waveMin, Qt::Key_X, Qt::AltModifier);
    // A button's access letter clicks it the way a click is shown: a moment later.
    for (int i = 0; i < 100 && !extension->isChecked(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(extension->isChecked());
    QTest::keyClick(waveMin, Qt::Key_L, Qt::AltModifier);
    QMenu* filterMenu = m_main->SubMenu(3);
    ASSERT_NE(filterMenu, nullptr);
    EXPECT_EQ(filterMenu->title(), QStringLiteral("Fi&lter"));
    EXPECT_TRUE(filterMenu->isVisible());
    filterMenu->hide();
    doc->SetModifiedFlag(false);
}
