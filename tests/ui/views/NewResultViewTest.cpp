// The result table in a filter window over a real search: sorting by one and
// by several columns with the header's arrows, the selection reported to the
// graph and the element list, the arrow keys, the cells as drawn, and the
// column layout kept in the document.
#include "views/NewResultView.h"
#include "FilterWindowFixture.h"
#include "filter/ResultModel.h"
#include "platform/Help.h"
#include "platform/ProgramMessage.h"
#include "resources/ResourceIds.h"
#include "views/ResultCellDelegate.h"

#include <QAccessible>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

// The delegate's text of a cell, as it is drawn.
class ShownCell : public CResultCellDelegate {
public:
    // A derived class can call initStyleOption even where it is protected. The option has no
    // rectangle here, and the text then keeps its leading blanks, as in "   I*, II"; Drawn() below
    // is the one that depends on a width.
    QString Text(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.text;
    }
    // The text and its alignment as drawn in a cell of this width.
    std::pair<QString, Qt::Alignment> Drawn(const QModelIndex& index, int width) const
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, 20);
        initStyleOption(&option, index);
        // The mask removes the vertical part, so the result can be compared with Qt::AlignRight
        // directly.
        return {option.text, option.displayAlignment & Qt::AlignHorizontal_Mask};
    }
};

bool IsBlueish(const QColor& c)
{
    // Smoothed text blends into the background, so the three colour tests use ranges instead of
    // exact values. White and the pale green (230, 255, 230) of a marked row fail all three, since
    // none of their parts is low enough.
    return c.blue() > 150 && c.red() < 110 && c.green() < 110;
}
bool IsReddish(const QColor& c)
{
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}
bool IsGreenish(const QColor& c)
{
    return c.green() > 60 && c.red() < 60 && c.blue() < 60;
}

class NewResultViewTest : public FilterWindowFixture {
protected:
    // Rows of the result as "Element Wave".
    QStringList Rows() const
    {
        // Read from the model and not from the painted cells. The model pads the wavelength with
        // blanks, which are trimmed to keep the expected texts short.
        QStringList rows;
        for (int r = 0; r < Model().rowCount(); ++r)
            rows << Model().data(Model().index(r, 0)).toString() + QLatin1Char(' ') +
                        Model().data(Model().index(r, 1)).toString().trimmed();
        return rows;
    }
    // A sort is entered in the list of result changes as false. The search made by Apply() is not
    // counted: three header clicks after it give 3.
    int Sorts() const { return static_cast<int>(m_resultChanges.count(false)); }
    void KeyOnTable(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
    {
        // The event is built by hand so that the repeat flag of a held key can be set.
        QKeyEvent e(type, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(&Table(), &e);
    }
    void PressCtrl(bool autoRepeat = false)
    {
        KeyOnTable(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, autoRepeat);
    }
    void ReleaseCtrl() { KeyOnTable(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier); }

    // The header shows an arrow right of the column's caption.
    bool ShowsArrow(int column) const
    {
        CResultHeaderView* header = Table().Header();
        // The arrow is looked for in the picture, since a sort mark in the model does not prove
        // that anything was painted. Up to 15 pixel columns right of the caption are searched, and
        // more than 8 dark pixels count as an arrow, so a few stray ones do not.
        const QImage image = header->grab().toImage();
        const QString caption = Model().headerData(column, Qt::Horizontal).toString();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int left =
            header->sectionViewportPosition(column) + margin + header->fontMetrics().horizontalAdvance(caption);
        int dark = 0;
        for (int x = left + 1; x < left + 16 && x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                dark += image.pixelColor(x, y).red() < 110 ? 1 : 0;
        return dark > 8;
    }

    void ClickCell(int row, int column)
    {
        // The cell's rectangle is in viewport coordinates, so the click goes to the viewport; the
        // cell has to be scrolled into view.
        const QRect r = Table().visualRect(Model().index(row, column));
        QTest::mouseClick(Table().viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    QPointF Marker() const
    {
        double x = 0, y = 0;
        Graph().Plot().GetMarker(x, y);
        return {x, y};
    }
};

TEST_F(NewResultViewTest, AfterASearchTheFirstRowIsSelectedInTheActiveTable)
{
    OpenWindow();
    EXPECT_FALSE(Table().isEnabled()) << "empty and disabled before the first search";
    Apply();
    EXPECT_TRUE(Table().isEnabled());
    EXPECT_EQ(Table().model(), &Model());
    EXPECT_EQ(m_pFrame->GetActiveView(), &Table());
    EXPECT_EQ(Table().SelectedRow(), 0);
    EXPECT_EQ(Marker(), QPointF(3000.00, 20));
    EXPECT_TRUE(Graph().Plot().m_bShowMarker);
    EXPECT_EQ(m_pList->m_selected, QStringList{QStringLiteral("Cu")});
    EXPECT_EQ(Table().Header()->count(), 7);
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("  Wavelength  "));
}

TEST_F(NewResultViewTest, ClickingOneColumnSortsAscendingDescendingAscending)
{
    OpenWindow();
    Apply();
    const QStringList ascending = {QStringLiteral("Fe 2599.40"), QStringLiteral("Cu 3000.00"),
                                   QStringLiteral("Fe 3000.00"), QStringLiteral("Ni 3000.05"),
                                   QStringLiteral("Cu 3247.54"), QStringLiteral("Cu 3273.96"),
                                   QStringLiteral("Ni 3414.76")};
    ClickHeader(1);
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Wave"));
    EXPECT_EQ(Rows()[0], ascending[0]);
    // Rows 1 and 2 both have the wavelength 3000.00, and a sort by wavelength alone does not
    // settle which comes first. They are left out of the comparison.
    EXPECT_EQ(Rows().mid(3), ascending.mid(3));
    // A mark of -1 means no arrow and 0 an ascending one; kDescending stands for the other
    // direction.
    EXPECT_EQ(SortMarks(), (QList<int>{-1, 0, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(ShowsArrow(1));
    EXPECT_FALSE(ShowsArrow(0));

    ClickHeader(1);
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Wave DESC"));
    EXPECT_EQ(Rows().first(), QStringLiteral("Ni 3414.76"));
    EXPECT_EQ(Model().GetSortMark(1), CResultModel::kDescending);
    EXPECT_TRUE(ShowsArrow(1));

    ClickHeader(1);
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Wave"));
    EXPECT_EQ(Rows().first(), QStringLiteral("Fe 2599.40"));
    // Three clicks, three sorts: the third returns to ascending, and no step goes back to the
    // unsorted result.
    EXPECT_EQ(Sorts(), 3);

    // Another column takes the sort and the first one's arrow goes.
    ClickHeader(3);
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Arc"));
    EXPECT_EQ(SortMarks(), (QList<int>{-1, -1, -1, 0, -1, -1, -1}));
    EXPECT_FALSE(ShowsArrow(1));
    EXPECT_TRUE(ShowsArrow(3));
    EXPECT_EQ(m_app->WaitCursorDepth(), 0);
}

// The pair holds two columns in the order they are clicked. Both orders must lead to the same
// sort, "Element, Wave".
class NewResultViewCtrlSort : public NewResultViewTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(NewResultViewCtrlSort, SortsByTheClickedColumnsInColumnOrderWhenCtrlIsReleased)
{
    OpenWindow();
    Apply();
    // Two clicks leave the table descending by wavelength. Its first row, Ni 3414.76, is the last
    // one of the sort expected later, so a sort that ran too early would be noticed.
    ClickHeader(1);
    ClickHeader(1);
    ASSERT_EQ(Rows().first(), QStringLiteral("Ni 3414.76"));
    const int sorts = Sorts();

    PressCtrl();
    EXPECT_EQ(Table().CtrlSortState(), 1);
    EXPECT_EQ(SortMarks(), QList<int>(7, -1)) << "every arrow goes at once";
    EXPECT_FALSE(ShowsArrow(1));
    ClickHeader(GetParam().first, Qt::ControlModifier);
    PressCtrl(true); // the held key repeats
    ClickHeader(GetParam().second, Qt::ControlModifier);
    // The state is 0 without Ctrl, 1 once it is held and 2 after a column was clicked. A repeated
    // key press must not set it back to 1, or the column clicked first would be lost.
    EXPECT_EQ(Table().CtrlSortState(), 2);
    EXPECT_EQ(Sorts(), sorts) << "the sort waits for the release of Ctrl";
    EXPECT_EQ(Rows().first(), QStringLiteral("Ni 3414.76"));

    ReleaseCtrl();
    EXPECT_EQ(Table().CtrlSortState(), 0);
    // Both columns sort ascending, although Wave was descending before Ctrl was pressed; the
    // earlier direction is not carried over.
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Element, Wave"));
    EXPECT_EQ(Rows(),
              (QStringList{QStringLiteral("Cu 3000.00"), QStringLiteral("Cu 3247.54"), QStringLiteral("Cu 3273.96"),
                           QStringLiteral("Fe 2599.40"), QStringLiteral("Fe 3000.00"), QStringLiteral("Ni 3000.05"),
                           QStringLiteral("Ni 3414.76")}));
    EXPECT_EQ(SortMarks(), (QList<int>{0, 0, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(ShowsArrow(0));
    EXPECT_TRUE(ShowsArrow(1));
    EXPECT_EQ(Sorts(), sorts + 1);
}

INSTANTIATE_TEST_SUITE_P(ClickOrders, NewResultViewCtrlSort,
                         ::testing::Values(std::make_pair(0, 1), std::make_pair(1, 0)));

TEST_F(NewResultViewTest, CtrlPressedAndReleasedWithoutAClickOnlyTakesTheArrows)
{
    OpenWindow();
    Apply();
    ClickHeader(1);
    ClickHeader(1);
    const QStringList rows = Rows();
    const int sorts = Sorts();
    // Pressing Ctrl takes the arrows away at once, but without a chosen column the release has
    // nothing to sort by. The rows therefore stay in descending order with no arrow to show it.
    PressCtrl();
    ReleaseCtrl();
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(SortMarks(), QList<int>(7, -1));
    EXPECT_FALSE(ShowsArrow(1));
    EXPECT_EQ(Sorts(), sorts);
    EXPECT_EQ(Table().CtrlSortState(), 0);
    // A plain click sorts at once again.
    ClickHeader(0);
    EXPECT_EQ(Sorts(), sorts + 1);
}

TEST_F(NewResultViewTest, AfterASortTheSelectedRowStaysAndTheMarkerFollowsItsNewLine)
{
    OpenWindow();
    Apply();
    // The search result is ordered by element: three Cu lines, then Fe 2599.40 and Fe 3000.00,
    // which makes the latter row 4. Sorted by wavelength, row 4 is Cu 3247.54. The selection keeps
    // the row number, so the marker and the element list have to move to the new line.
    ClickCell(4, 2);
    ASSERT_EQ(Table().SelectedRow(), 4);
    EXPECT_EQ(Marker(), QPointF(3000.00, 50)) << "Fe 3000.00 has no arc intensity: it stands at its spark's";
    EXPECT_EQ(m_pList->m_selected.last(), QStringLiteral("Fe"));

    ClickHeader(1);
    EXPECT_EQ(Rows()[4], QStringLiteral("Cu 3247.54"));
    EXPECT_EQ(Table().SelectedRow(), 4);
    EXPECT_EQ(Table().currentIndex().row(), 4);
    EXPECT_TRUE(Table().selectionModel()->isRowSelected(4, QModelIndex()));
    EXPECT_EQ(Marker(), QPointF(3247.54, 500));
    EXPECT_EQ(m_pList->m_selected.last(), QStringLiteral("Cu"));
}

TEST_F(NewResultViewTest, UpAndDownFromTheGraphMoveTheSelection)
{
    OpenWindow();
    Apply();
    // The key goes to the graph while the result is read from the table: the graph passes Up and
    // Down on. End and Home are sent to the table itself.
    QTest::keyClick(&Graph(), Qt::Key_Down);
    EXPECT_EQ(Table().SelectedRow(), 1);
    EXPECT_EQ(Marker(), QPointF(3247.54, 500));
    QTest::keyClick(&Table(), Qt::Key_End);
    EXPECT_EQ(Table().SelectedRow(), 6);
    QTest::keyClick(&Graph(), Qt::Key_Up);
    EXPECT_EQ(Table().SelectedRow(), 5);
    QTest::keyClick(&Table(), Qt::Key_Home);
    EXPECT_EQ(Table().SelectedRow(), 0);
}

TEST_F(NewResultViewTest, APickInTheGraphSelectsAndShowsTheRow)
{
    OpenWindow();
    m_pFrame->resize(900, 420); // the table has room for a few rows
    Apply();
    m_doc->LocateLine(3414.76, 1000);
    EXPECT_EQ(Table().SelectedRow(), 6);
    // Being selected is not enough: in this low window the last row may lie below the visible
    // part, and the table has to scroll to it.
    EXPECT_TRUE(Table().viewport()->rect().intersects(Table().visualRect(Model().index(6, 0))));
    EXPECT_EQ(Marker(), QPointF(3414.76, 1000));
    EXPECT_EQ(m_pFrame->GetActiveView(), &Table());
}

TEST_F(NewResultViewTest, HelpAndCopyWhileTheTableIsActive)
{
    OpenWindow();
    Apply();
    std::vector<unsigned> contexts;
    SetHelpResponder([&contexts](unsigned context, unsigned) { contexts.push_back(context); });
    EXPECT_TRUE(m_pFrame->OnCmdMsg(ID_HELP, CmdCode::Command, nullptr));
    // The responder writes into a local vector by reference, so it is removed before the test ends
    // and the vector is gone.
    SetHelpResponder(nullptr);
    EXPECT_EQ(contexts, std::vector<unsigned>{0x20079});
    CCmdUI copy(ID_EDIT_COPY);
    m_pFrame->OnCmdMsg(ID_EDIT_COPY, CmdCode::UpdateUI, &copy);
    // Tells a command that the view disabled from one whose state nobody set.
    EXPECT_TRUE(copy.m_bEnableChanged);
    EXPECT_FALSE(copy.m_bEnabled);
}

TEST_F(NewResultViewTest, ColumnOrderAndWidthsGoIntoTheDocumentAndComeBack)
{
    OpenWindow();
    Apply();
    CResultHeaderView* header = Table().Header();
    // Default widths fit the captions; the last column takes the rest.
    EXPECT_EQ(header->sectionSize(0), header->sectionSizeHint(0));
    EXPECT_EQ(header->sectionSize(2), header->sectionSizeHint(2));
    int others = 0;
    for (int i = 0; i < 6; ++i)
        others += header->sectionSize(i);
    EXPECT_EQ(header->sectionSize(6), Table().viewport()->width() - others);

    // The user drags "Arc" to the front and widens "Wave".
    header->moveSection(header->visualIndex(3), 0);
    header->resizeSection(1, 150);
    // A sort keeps the columns as they are.
    ClickHeader(2);
    EXPECT_EQ(header->logicalIndex(0), 3);
    EXPECT_EQ(header->sectionSize(1), 150);

    // Saving the filter writes them into the document.
    QByteArray stored;
    // Saving also collects the layout from the header. Before it, the document does not have to
    // know about the drag.
    ASSERT_GT(m_doc->SerializeToBytes(stored, true), 0);
    EXPECT_EQ(m_doc->ColumnLayout().m_anColumnOrder[0], 3);
    EXPECT_EQ(m_doc->ColumnLayout().m_anColumnOrder[1], 0);
    EXPECT_EQ(m_doc->ColumnLayout().m_anColumnOrder[3], 2);
    EXPECT_EQ(m_doc->ColumnLayout().m_anColumnWidth[1], 150);
    EXPECT_EQ(m_doc->ColumnLayout().m_anColumnOrder[7], 7) << "entries beyond the columns keep their values";
    EXPECT_EQ(m_doc->ColumnLayout().m_anColumnWidth[7], -2);

    // Columns made anew take them from the document.
    header->moveSection(header->visualIndex(3), 3);
    header->resizeSection(1, 40);
    m_doc->SetRebuildColumns(true);
    Apply();
    EXPECT_EQ(header->logicalIndex(0), 3);
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_EQ(header->sectionSize(1), 150);

    // An order that is no arrangement of the columns is not applied.
    m_doc->ColumnLayout().m_anColumnOrder[1] = 3;
    m_doc->SetRebuildColumns(true);
    Apply();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(header->logicalIndex(i), i);
}

// Lines that show the formats' and colours' edge cases.
class NewResultViewCells : public NewResultViewTest {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        // This line gathers the special cases of the table by wavelength. Ionisation 1 with
        // reliability 0 is shown as "I*", while 2 with reliability 1 is a plain "II". Harrison 0
        // colours the wavelength blue, and selfReversalA colours the arc intensity red but not the
        // spark's.
        fixture::WaveLine marked;
        marked.element = QStringLiteral("Fe");
        marked.wave = 2288.018;
        marked.ionisation = 1;
        marked.ionRely1 = 0;
        marked.ionisation2 = 2;
        marked.ionRely2 = 1;
        marked.kant = 1;
        marked.harrison = 0;
        marked.selfReversalA = 1;
        marked.arc = 500;
        marked.spark = 40;
        db.AddWaveLine(marked);
        // The plain counterpart: it has a spark intensity but no arc, so that cell shows a dash.
        // Its ionisation of 16 appears as a number instead of a Roman numeral.
        fixture::WaveLine high;
        high.element = QStringLiteral("Fe");
        high.wave = 2500.0;
        high.ionisation = 16;
        high.ionRely1 = 1;
        high.spark = 7;
        db.AddWaveLine(high);

        // The table of element lines reads other records than the one by wavelength. The zero in
        // the middle excitation is shown as a dash and keeps its place: "2.50;  -;  3.10".
        fixture::ElementLine excited;
        excited.element = QStringLiteral("Fe");
        excited.wave = 2288.018;
        excited.excitation = 2.5;
        excited.excitation2 = 0;
        excited.excitation3 = 3.1;
        excited.ionisation = 1;
        excited.bright = 150;
        excited.harrison = QStringLiteral("H");
        db.AddElementLine(excited);
        fixture::ElementLine green = excited;
        green.wave = 2400.5;
        // The blanks around the letter are deliberate: the colour must be found from "M" however
        // the field is padded.
        green.harrison = QStringLiteral(" M ");
        db.AddElementLine(green);
    }

    QString Shown(int row, int column) const { return m_shown.Text(Model().index(row, column)); }
    QImage Picture() const { return Table().viewport()->grab().toImage(); }
    // Some pixel of the cell's text matches.
    template <class Test> bool TextPixel(const QImage& image, int row, int column, Test test) const
    {
        // Limited to the picture, so no pixel outside it is read. For a cell scrolled wholly out
        // of sight the rectangle is empty and the answer is false.
        const QRect r = Table().visualRect(Model().index(row, column)).intersected(image.rect());
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    }
    // The background of a cell, right of its text.
    QColor Background(const QImage& image, int row, int column) const
    {
        const QRect r = Table().visualRect(Model().index(row, column)).intersected(image.rect());
        // Takes one pixel, 6 from the right edge at mid height. It shows the background only if
        // the text ends before it.
        return image.pixelColor(r.right() - 6, r.center().y());
    }

    ShownCell m_shown;
};

TEST_F(NewResultViewCells, TextsAsTheTableShowsThem)
{
    OpenWindow(true, {QStringLiteral("Fe")});
    Apply();
    ASSERT_EQ(Model().rowCount(), 2);
    struct Case {
        int row;
        int column;
        const char* text;
    };
    // Row 0 is the line at 2288.018, rounded to two decimals for display; row 1 is the one at
    // 2500. The blanks belong to the expected texts, because they line the values up in the
    // column.
    for (const Case& c : {Case{0, 0, "Fe*"}, Case{0, 1, "  2288.02"}, Case{0, 2, "   I*, II"}, Case{0, 3, " 500"},
                          Case{1, 0, "Fe"}, Case{1, 2, "      16"}, Case{1, 3, " -"}, Case{1, 5, " -"}})
        EXPECT_EQ(Shown(c.row, c.column), QLatin1String(c.text)) << c.row << "," << c.column;
    EXPECT_FALSE(m_shown.RowImage().isNull());
    EXPECT_EQ(m_shown.RowImage().size(), QSize(16, 13));
}

TEST_F(NewResultViewCells, WavelengthsInNanometres)
{
    OpenWindow(true, {QStringLiteral("Fe")});
    FilterCriteria c = m_doc->Criteria();
    // The unit and the limits are set together, since the limits are numbers in that unit. 0 to
    // 1000 nm includes the line, stored as 2288.018 Å and shown as 228.802 with three decimals.
    c.m_bNanometres = true;
    c.m_fWaveMin = 0;
    c.m_fWaveMax = 1000;
    m_pForm->m_criteria = c;
    Apply();
    EXPECT_EQ(Shown(0, 1), QStringLiteral("  228.802"));
}

TEST_F(NewResultViewCells, ColoursAsDrawnAndGreyWhenTheTableIsOutOfDate)
{
    OpenWindow(true, {QStringLiteral("Fe")});
    Apply();
    // A selected row is drawn in the selection's colours.
    Table().ClearSelection();
    // Clearing the selection leaves the current cell in place, which could still be drawn
    // differently from the others, so it is cleared too.
    Table().selectionModel()->clearCurrentIndex();
    Table().Header()->resizeSection(1, 160);
    Table().Header()->resizeSection(3, 120);
    Table().Header()->resizeSection(4, 120);
    QImage image = Picture();
    const QColor marked(230, 255, 230);
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(Background(image, 0, column), marked) << column;
    EXPECT_EQ(Background(image, 1, 2), QColor(Qt::white));
    EXPECT_TRUE(TextPixel(image, 0, 1, IsBlueish)) << "Harrison 0";
    EXPECT_TRUE(TextPixel(image, 0, 3, IsReddish)) << "self-reversed in the arc";
    EXPECT_FALSE(TextPixel(image, 0, 4, IsReddish)) << "not in the spark";
    EXPECT_FALSE(TextPixel(image, 1, 1, IsBlueish));

    // The message puts the table out of date without a new search. The same rows stay on show, so
    // the picture taken next can differ only in how they are drawn: both rows, the marked one
    // included, turn the same grey.
    SendProgramMessage(m_pFrame, UM_FILTERCHANGED);
    image = Picture();
    EXPECT_EQ(Background(image, 0, 2), QColor(227, 227, 227));
    EXPECT_EQ(Background(image, 1, 2), QColor(227, 227, 227));
    EXPECT_FALSE(TextPixel(image, 0, 1, IsBlueish)) << "a table out of date has no colours";
    EXPECT_FALSE(TextPixel(image, 0, 3, IsReddish));
}

TEST_F(NewResultViewCells, LinesOfElementsShowExcitationsAndHarrisonColours)
{
    // The last argument switches to the lines of elements, a table with 8 columns instead of 7,
    // where column 3 holds the excitations.
    OpenWindow(true, {QStringLiteral("Fe")}, false);
    Apply();
    ASSERT_EQ(Model().columnCount(), 8);
    EXPECT_EQ(Shown(0, 3), QStringLiteral("      2.50;  -;  3.10"));
    // The selected line's intensity is its brightness.
    EXPECT_EQ(Marker(), QPointF(2288.018, 150));
    Table().ClearSelection();
    Table().selectionModel()->clearCurrentIndex();
    Table().Header()->resizeSection(1, 160);
    const QImage image = Picture();
    // Row 0 is the line at 2288.018 with "H", row 1 the one at 2400.5 with the padded "M".
    EXPECT_TRUE(TextPixel(image, 0, 1, IsReddish)) << "H";
    EXPECT_TRUE(TextPixel(image, 1, 1, IsGreenish)) << "M";
}

TEST_F(NewResultViewCells, WidthsOfTheOtherTableAreNotTaken)
{
    // Lines by wavelength, every column narrowed and saved with the filter.
    OpenWindow(true, {QStringLiteral("Fe")});
    Apply();
    CResultHeaderView* header = Table().Header();
    // 40 pixels is meant to be narrower than the captions need, so widths wrongly taken over by
    // the other table would fall below its size hints.
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, 40);
    header->moveSection(header->visualIndex(3), 0);
    QByteArray stored;
    ASSERT_GT(m_doc->SerializeToBytes(stored, true), 0);
    // The saved layout records which of the two tables it belongs to. Column 3 is a different
    // column in each, so the numbers mean nothing without this.
    EXPECT_TRUE(m_doc->ColumnLayout().m_bOfWavelengths);

    // Then lines of elements: each column fits its caption in its own place.
    m_pForm->m_criteria = WholeElementLines();
    m_doc->SetRebuildColumns(true);
    Apply();
    ASSERT_EQ(header->count(), 8);
    for (int i = 0; i < header->count(); ++i) {
        // The other table gets neither the 40 pixels nor the moved column, although the layout is
        // still in the document. Coming back below, the layout applies again without having been
        // saved a second time.
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << i;
        EXPECT_EQ(header->logicalIndex(i), i);
    }
    // Back to lines by wavelength, the saved layout is that table's again.
    m_pForm->m_criteria = FilterCriteria::WholeWaveLengths(m_app->m_limits);
    m_doc->SetRebuildColumns(true);
    Apply();
    EXPECT_EQ(header->sectionSize(1), 40);
    EXPECT_EQ(header->logicalIndex(0), 3);

    // A filter read from its stored form takes the layout of its table choice.
    CTarvoDoc read(*m_app);
    ASSERT_GT(read.SerializeToBytes(stored, false), 0);
    EXPECT_EQ(read.ColumnLayout().m_bOfWavelengths, read.Criteria().m_bByWavelengths);
}

TEST_F(NewResultViewCells, AValueRightAlignedByBlanksGivesWayToANarrowCellInsteadOfBeingCut)
{
    OpenWindow(true, {QStringLiteral("Fe")}, false);
    Apply();
    const QModelIndex excitation = Model().index(0, 3);
    const QString value = QStringLiteral("2.50;  -;  3.10");
    // Wide enough for the blanks: drawn as they are, aligned as they say.
    const auto wide = m_shown.Drawn(excitation, 600);
    EXPECT_EQ(wide.first, QStringLiteral("      2.50;  -;  3.10"));
    EXPECT_NE(wide.second, Qt::AlignRight);
    // A column that fits the value alone, as a caption-wide one does: the
    // blanks go and the value stands at the right edge, whole.
    const int valueWidth = Table().fontMetrics().horizontalAdvance(value) + 12;
    const auto narrow = m_shown.Drawn(excitation, valueWidth);
    // Only the end is compared, because some blanks may remain as long as the whole text fits the
    // width.
    EXPECT_TRUE(narrow.first.endsWith(value));
    EXPECT_LE(Table().fontMetrics().horizontalAdvance(narrow.first), valueWidth);
    EXPECT_EQ(narrow.second, Qt::AlignRight);
    // Narrower than the value: only the value is left to cut.
    EXPECT_EQ(m_shown.Drawn(excitation, 20).first, value);
}

TEST_F(NewResultViewCells, RightAndLeftStepToTheNeighbouringLinesFromTheExactWavelength)
{
    OpenWindow(true, {QStringLiteral("Fe")});
    Apply();
    ASSERT_EQ(Table().SelectedRow(), 0);
    // The marker sits on the line's own wavelength, not on the rounded text.
    EXPECT_EQ(Marker(), QPointF(2288.018, 500));
    QTest::keyClick(&Table(), Qt::Key_Right);
    // The lines are 2288.018 and 2500, and the step starts from the marker's exact position.
    // Starting from the displayed 2288.02 would put the origin slightly beside its own line.
    EXPECT_EQ(Table().SelectedRow(), 1);
    EXPECT_EQ(Marker(), QPointF(2500.0, 7)) << "a line without arc intensity stands at its spark intensity";
    QTest::keyClick(&Table(), Qt::Key_Right);
    EXPECT_EQ(Table().SelectedRow(), 1) << "the last line has no next one";
    QTest::keyClick(&Table(), Qt::Key_Left);
    EXPECT_EQ(Table().SelectedRow(), 0);
    // In a plain QTableView, Left and Right move between the cells of a row and may scroll; here
    // they change the line instead.
    EXPECT_EQ(Table().horizontalScrollBar()->value(), 0) << "the keys do not scroll sideways";
}

} // namespace

TEST_F(NewResultViewTest, AScreenReaderReadsCellsAndCaptionsWithoutTheirPadding)
{
    OpenWindow();
    Apply();
    // Qt keeps the interfaces it returns here, so the test does not delete them.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&Table());
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    QAccessibleInterface* wave = cells->cellAt(0, 1);
    ASSERT_NE(wave, nullptr);
    // The model's text for this cell has leading blanks that align it on screen. A screen reader
    // gets the Name, which has to come without them.
    EXPECT_EQ(wave->text(QAccessible::Name), QStringLiteral("3000.00"));
    // The column headers come first among the table's children (the table
    // keeps them; a cell's columnHeaderCells() would make new ones each call).
    QStringList captions;
    // Stops once there is a caption for each column, so the many cells that follow the headers are
    // not visited.
    for (int i = 0; i < table->childCount() && captions.size() < Model().columnCount(); ++i)
        if (QAccessibleInterface* child = table->child(i); child && child->role() == QAccessible::ColumnHeader)
            captions << child->text(QAccessible::Name);
    ASSERT_GE(captions.size(), 2);
    EXPECT_EQ(captions[0], QStringLiteral("Element"));
    EXPECT_EQ(captions[1], QStringLiteral("Wavelength"));
}
