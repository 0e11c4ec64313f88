// The Columns dialog offscreen: its entries, the ticking rules of its check
// list by key, click and double click, the table view's columns behind it,
// and the report told afterwards.
#include "views/ColumnsDlg.h"
#include "data/BasicLinesContext.h"
#include "filter/TarvoDoc.h"
#include "platform/ModalRun.h"
#include "platform/ProgramMessage.h"
#include "views/ColumnCheckListBox.h"
#include "views/ColumnList.h"
#include "views/HeaderColumnList.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A list of three columns; the second is hidden.
class FakeColumns : public IColumnList {
public:
    // The captions keep their padding spaces because the dialog is expected to show them
    // unchanged. Captions and widths must have the same length, as the column count comes from the
    // captions alone.
    QStringList captions{QStringLiteral("  Element  "), QStringLiteral("  Wavelength  "), QStringLiteral("  Gas  ")};
    std::vector<int> widths{80, 0, 60};
    // Each width set, in order. It lets a test tell a column that was left alone from one that was
    // given its old width again.
    std::vector<std::pair<int, int>> calls;

    int GetColumnCount() const override { return static_cast<int>(captions.size()); }
    QString GetColumnCaption(int c) const override { return captions.value(c); }
    int GetColumnWidth(int c) const override { return widths.at(static_cast<size_t>(c)); }
    void SetColumnWidth(int c, int width) override
    {
        // The width is kept exactly as passed, so after ticking an entry a test finds kFitHeader
        // itself and not a measured width.
        calls.emplace_back(c, width);
        widths.at(static_cast<size_t>(c)) = width;
    }
};

class ColumnsDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg = std::make_unique<CColumnsDlg>(columns);
        dlg->show();
        // The window has to be exposed before the tests ask for tick box positions and click on
        // them, since both depend on the finished layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        list = dlg->CheckList();
        ASSERT_NE(list, nullptr);
    }

    // The space key acts on the current entry, so the row is selected first.
    void PressSpaceOn(int row)
    {
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
    }

    QPoint TickBox(int row) const { return list->TickBoxRect(row).center(); }

    // Declared before the dialog and so destroyed after it; the dialog works on this list while it
    // lives.
    FakeColumns columns;
    std::unique_ptr<CColumnsDlg> dlg;
    CColumnCheckListBox* list = nullptr;
};

} // namespace

TEST_F(ColumnsDlgTest, EntriesAreTheCaptionsAsStoredTickedWhenShown)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Columns"));
    EXPECT_EQ(dlg->objectName(), QStringLiteral("187"));
    EXPECT_EQ(list->objectName(), QStringLiteral("1065"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("  Element  "));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("  Wavelength  "));
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_FALSE(list->GetCheck(1));
    EXPECT_TRUE(list->GetCheck(2));
    EXPECT_EQ(list->currentRow(), 0);
    // Filling the check list must not write any width back.
    EXPECT_TRUE(columns.calls.empty());
}

TEST(ColumnsDlgEmpty, NoColumnsNoEntryNoSelection)
{
    FakeColumns none;
    none.captions.clear();
    none.widths.clear();
    CColumnsDlg dlg(none);
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.CheckList()->count(), 0);
    // Without entries there is no current row, and the space key must then do nothing rather than
    // reach for a column.
    EXPECT_EQ(dlg.CheckList()->currentRow(), -1);
    QTest::keyClick(dlg.CheckList(), Qt::Key_Space);
    EXPECT_TRUE(none.calls.empty());
}

TEST_F(ColumnsDlgTest, SpaceHidesATickedColumnAndSizesAnUntickedOne)
{
    struct Case {
        int row;
        bool tickAfter;
        int widthAfter;
    };
    // The steps run on one dialog and build on each other. Row 0 goes from 80 to hidden and, two
    // steps later, to the header's width: the former 80 is not restored.
    const Case cases[] = {
        {0, false, IColumnList::kHidden},
        {1, true, IColumnList::kFitHeader},
        {0, true, IColumnList::kFitHeader},
        {2, false, IColumnList::kHidden},
    };
    for (const Case& c : cases) {
        PressSpaceOn(c.row);
        EXPECT_EQ(list->GetCheck(c.row), c.tickAfter) << c.row;
        EXPECT_EQ(columns.widths[static_cast<size_t>(c.row)], c.widthAfter) << c.row;
    }
    // One call for each key press, so no column is set twice or as a side effect of another.
    EXPECT_EQ(columns.calls.size(), std::size(cases));
}

TEST_F(ColumnsDlgTest, ClickInTheTickBoxSelectsTheEntryAndAppliesItsTick)
{
    // Row 0 is current at first, so a single click must both select the entry and change its tick;
    // no earlier click to select it is needed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TickBox(1));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->GetCheck(1));
    EXPECT_EQ(columns.widths[1], IColumnList::kFitHeader);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TickBox(2));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_FALSE(list->GetCheck(2));
    EXPECT_EQ(columns.widths[2], IColumnList::kHidden);
    EXPECT_EQ(columns.calls.size(), 2u);
}

TEST_F(ColumnsDlgTest, ClickBesideTheTickBoxOnlySelects)
{
    const QRect row = list->visualItemRect(list->item(2));
    // Five pixels from the right edge is well away from the tick box at the start of the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 5, row.center().y()));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(list->GetCheck(2));
    // Below the last entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(TickBox(0).x(), list->viewport()->height() - 2));
    // The click below the entries is in line with the tick boxes, so only its height keeps it from
    // hitting one.
    EXPECT_TRUE(columns.calls.empty());
    EXPECT_EQ(columns.widths, (std::vector<int>{80, 0, 60}));
}

TEST_F(ColumnsDlgTest, DoubleClickLeavesWidthAndTickAgreeing)
{
    for (int row = 0; row < 3; ++row) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, TickBox(row));
        // Whether a double click counts as one change or two is left open. What must hold is that
        // the tick and the width tell the same story.
        EXPECT_EQ(list->GetCheck(row), columns.widths[static_cast<size_t>(row)] != IColumnList::kHidden) << row;
    }
    // Nothing else changed.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->GetCheck(0), columns.widths[0] != 0);
}

TEST_F(ColumnsDlgTest, OkOnlyCloses)
{
    PressSpaceOn(0);
    const auto calls = columns.calls;
    dlg->OnOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Ticks take effect at once, so closing with OK has nothing left to apply and must not repeat
    // a call.
    EXPECT_EQ(columns.calls, calls);
    EXPECT_EQ(columns.widths[0], 0);
}

// The dialog over a real table view: unticking hides the view's column,
// ticking shows it again as wide as its header text.
TEST(HeaderColumnList, HidesAndSizesTheViewsColumns)
{
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("  Element  "), QStringLiteral("  Wavelength  "), QStringLiteral("  A rather long caption  ")});
    QTableView view;
    view.setModel(&model);
    view.resize(600, 300);
    view.show();
    QHeaderView* header = view.horizontalHeader();
    // Narrower than the long caption needs, so that fitting the column to its header at the end
    // shows as growth.
    header->resizeSection(2, 40);

    CHeaderColumnList columns(view);
    ASSERT_EQ(columns.GetColumnCount(), 3);
    EXPECT_EQ(columns.GetColumnCaption(1), QStringLiteral("  Wavelength  "));
    EXPECT_EQ(columns.GetColumnWidth(2), 40);

    CColumnsDlg dlg(columns);
    dlg.show();
    CColumnCheckListBox* list = dlg.CheckList();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_EQ(columns.GetColumnWidth(1), 0);
    // The result holds column numbers, not positions: with column 1 hidden, 0 and 2 remain.
    EXPECT_EQ(CHeaderColumnList::ShownColumns(*header), (std::vector<int>{0, 2}));

    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(header->isSectionHidden(1));
    // The size hint is the header's own measure of the width its text needs.
    EXPECT_EQ(header->sectionSize(1), header->sectionSizeHint(1));

    // Columns in the order the header shows them.
    header->moveSection(2, 0);
    EXPECT_EQ(CHeaderColumnList::ShownColumns(*header), (std::vector<int>{2, 0, 1}));
    // Columns keep their model number after a move: 2 still means the long caption, although it
    // now stands first.
    columns.SetColumnWidth(2, IColumnList::kFitHeader);
    EXPECT_EQ(header->sectionSize(2), header->sectionSizeHint(2));
    EXPECT_GT(header->sectionSize(2), 40);
}

TEST(ShowColumnsDialog, TellsWhoeverShowsTheResultThatItChanged)
{
    CBasicLinesContext context;
    CTarvoDoc doc(context);
    FakeColumns columns;
    QSignalSpy changes(&doc, &CTarvoDoc::resultChanged);
    // The script accepts the dialog without touching an entry, so the signal is expected even when
    // no column was changed.
    SetModalScript([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    ShowColumnsDialog(columns, doc, nullptr);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool()) << "the columns shown changed: a report is filled again";
    // The script stays in force until it is replaced, so it is removed here to keep it from
    // answering dialogs of later tests.
    SetModalScript(nullptr);
}
