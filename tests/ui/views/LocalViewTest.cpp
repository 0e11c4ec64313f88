// The local windows of the current element offscreen in a filter window of
// their own: add, change, delete and copy through the dialog "Limitations on
// Elements", its checks, the command states and the list's columns.
#include "FilterPanesFixture.h"

#include "views/LocalLimitsDlg.h"

#include <QAction>
#include <QClipboard>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>

// Most tests act through the view and then compare two readings: Rows() takes the windows from the
// document, Shown() takes them from the list's model, both as "min max". Equal readings show that
// the view stored the edit and also refreshed its list. Changes() counts since it was last read,
// so a test that reads it twice checks two separate steps.
class LocalViewTest : public FilterPanesFixture {
public:
    QTableView* List() { return Local().List(); }
    // The table is returned by reference, so a test can write to it past the view. The view is not
    // told of such a write; RefreshLimits() has to follow before Shown() can agree with Rows().
    CStringTable& Windows(int element = 0) { return m_doc->FilterElements().GetAt(element)->m_localLimits; }
    QStringList Rows(int element = 0)
    {
        QStringList rows;
        for (int r = 0; r < Windows(element).GetRowCount(); ++r) {
            QString lo;
            QString hi;
            Windows(element).GetCell(r, 0, lo);
            Windows(element).GetCell(r, 1, hi);
            rows << lo + QLatin1Char(' ') + hi;
        }
        return rows;
    }
    QStringList Shown()
    {
        QStringList rows;
        for (int r = 0; r < List()->model()->rowCount(); ++r)
            rows << List()->model()->index(r, 0).data().toString() + QLatin1Char(' ') +
                        List()->model()->index(r, 1).data().toString();
        return rows;
    }
    void Select(std::initializer_list<int> rows)
    {
        // Each row is added with the Select flag, so without this clearing the rows of an earlier
        // call would stay selected.
        List()->clearSelection();
        for (int r : rows)
            List()->selectionModel()->select(List()->model()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void AddRows(int n)
    {
        // Row i spans half a unit from 2500 + i, so row 1 reads "2501.00 2501.50" and a surviving
        // row can be told by its text. The rows go straight into the document, without the dialog
        // and its range check.
        for (int i = 0; i < n; ++i)
            Windows().AddRow(
                {QString::number(2500 + i) + QStringLiteral(".00"), QString::number(2500 + i) + QStringLiteral(".50")});
        Local().RefreshLimits();
    }
    bool Enabled(unsigned id)
    {
        // The state is asked for as a menu would do it: an UpdateUI message carries the CCmdUI to
        // the view, which leaves its answer in it.
        CCmdUI ui(id);
        Local().OnCmdMsg(id, CmdCode::UpdateUI, &ui);
        return ui.m_bEnabled;
    }
    void Key(int key)
    {
        List()->setFocus();
        QTest::keyClick(List(), static_cast<Qt::Key>(key));
    }

    // Answers the dialog: the bounds typed, then OK; what the dialog showed
    // and whether it stayed open are kept.
    struct DialogAnswer {
        QString min;
        QString max;
        bool cancel = false;
    };
    struct DialogSeen {
        QString min;
        QString max;
        bool stayedOpen = false;
        int focus = 0;
    };
    // Only sets up the answers; it must be called before the command that opens the dialog. The
    // vector returned is always empty, and the results are read through Seen(). Each call starts a
    // new record, so Seen() holds just the dialogs opened since the last Answer().
    std::vector<DialogSeen> Answer(std::vector<DialogAnswer> answers)
    {
        auto seen = std::make_shared<std::vector<DialogSeen>>();
        auto queue = std::make_shared<std::vector<DialogAnswer>>(std::move(answers));
        // The script runs after Answer() has returned, so it holds the queue and the record
        // through shared pointers captured by value. Each dialog takes one answer from the front.
        // With none left, or with another kind of dialog, it rejects, so nothing is stored and
        // nothing recorded.
        SetModalScript([seen, queue](QDialog& d) {
            auto* dlg = qobject_cast<CLocalLimitsDlg*>(&d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg || queue->empty())
                return int(QDialog::Rejected);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Limitations on Elements"));
            // The texts are read before anything is typed, so they are the values the dialog
            // opened with.
            DialogSeen s{dlg->MinEdit()->text(), dlg->MaxEdit()->text()};
            const DialogAnswer a = queue->front();
            queue->erase(queue->begin());
            if (a.cancel) {
                seen->push_back(s);
                return int(QDialog::Rejected);
            }
            dlg->MinEdit()->setText(a.min);
            dlg->MaxEdit()->setText(a.max);
            // OK may be refused, and then the dialog is still visible afterwards. The script notes
            // that and still ends the dialog as rejected below, so a refused input cannot keep the
            // test waiting.
            dlg->OnOK();
            s.stayedOpen = dlg->isVisible();
            // The edit fields carry their control number as object name, which lets the focus be
            // compared with IDC_LIMIT_MIN or IDC_LIMIT_MAX. Without a focused widget it stays 0.
            if (QWidget* f = dlg->focusWidget())
                s.focus = f->objectName().toInt();
            seen->push_back(s);
            return dlg->result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        m_pSeen = seen;
        return {};
    }
    const std::vector<DialogSeen>& Seen() { return *m_pSeen; }

    // Starts as an empty record, not as null, because Seen() dereferences it even when no Answer()
    // came before.
    std::shared_ptr<std::vector<DialogSeen>> m_pSeen = std::make_shared<std::vector<DialogSeen>>();
};

TEST_F(LocalViewTest, AddStoresTheWindowInTheFiltersUnit)
{
    OpenWindow();
    Answer({{QStringLiteral("2500"), QStringLiteral("2600")}});
    Local().OnCmdMsg(ID_LIMIT_ADD, CmdCode::Command, nullptr);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].min, QStringLiteral("0"));
    EXPECT_EQ(Seen()[0].max, QStringLiteral("0"));
    // The typed "2500" is stored with two decimals in ångströms; after the switch to nanometres
    // below, the same bound is divided by ten and stored with three, as 250.000.
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("2500.00 2600.00")}));
    EXPECT_EQ(Shown(), Rows());
    EXPECT_EQ(Changes(), 1);

    Click(IDC_NANOMETRES);
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("250.000 260.000")}));
    // Read only to drop what the change of unit has counted, so that the last check counts the
    // second window alone.
    Changes();
    Answer({{QStringLiteral("250"), QStringLiteral("260.5")}});
    Key(Qt::Key_Insert);
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("250.000 260.000"), QStringLiteral("250.000 260.500")}));
    EXPECT_EQ(Shown(), Rows());
    EXPECT_EQ(Changes(), 1);
}

TEST_F(LocalViewTest, TheDialogRefusesWindowsOutsideTheTableOrUpsideDown)
{
    OpenWindow();
    // One answer for each pass of the loop. 3000 to 2900 is upside down; 5000 lies above 3415 and
    // is reported although "abc" is no number either; with 3000 the maximum passes and "abc" is
    // reported; 2000 lies below 2500. The fifth is cancelled, so five dialogs give four message
    // boxes.
    Answer({{QStringLiteral("3000"), QStringLiteral("2900")},
            {QStringLiteral("abc"), QStringLiteral("5000")},
            {QStringLiteral("abc"), QStringLiteral("3000")},
            {QStringLiteral("2000"), QStringLiteral("3000")},
            {QStringLiteral(""), QStringLiteral(""), true}});
    for (int i = 0; i < 5; ++i)
        Local().AddLimit();
    ASSERT_EQ(Seen().size(), 5u);
    ASSERT_EQ(m_boxes.Count(), 4u);
    EXPECT_EQ(m_boxes.Calls()[0].text, QStringLiteral("Minimum value exceeds the maximum value"));
    EXPECT_EQ(m_boxes.Calls()[0].type, unsigned(MB_ICONERROR));
    EXPECT_TRUE(Seen()[0].stayedOpen);
    EXPECT_EQ(m_boxes.Calls()[1].text, QStringLiteral("Please enter a number between 2500 and 3415"))
        << "the maximum is checked first";
    EXPECT_EQ(m_boxes.Calls()[1].type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(Seen()[1].focus, IDC_LIMIT_MAX);
    EXPECT_EQ(m_boxes.Calls()[2].text, QStringLiteral("Please enter a number."));
    EXPECT_EQ(Seen()[2].focus, IDC_LIMIT_MIN);
    EXPECT_EQ(m_boxes.Calls()[3].text, QStringLiteral("Please enter a number between 2500 and 3415"));
    for (const DialogSeen& s : Seen())
        EXPECT_TRUE(s.stayedOpen || s.min == QStringLiteral("0"));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Changes(), 0);
}

TEST_F(LocalViewTest, TheDialogsRangeIsTheFormsTableInTheFormsUnit)
{
    OpenWindow();
    Click(IDC_BY_ELEMENTS);
    Click(IDC_NANOMETRES);
    // Built after both clicks, since its bounds have to be those of the table and unit chosen by
    // then.
    CLocalLimitsDlg dlg(*m_doc);
    EXPECT_FLOAT_EQ(dlg.m_fBoundMin, 200.0f);
    EXPECT_FLOAT_EQ(dlg.m_fBoundMax, 400.1f);
    // Both ends of the range belong to it: 199 is refused, while 200 and 400.1, the bounds
    // themselves, are stored.
    Answer({{QStringLiteral("199"), QStringLiteral("300")}, {QStringLiteral("200"), QStringLiteral("400.1")}});
    Local().AddLimit();
    Local().AddLimit();
    // The float bound is shown as a float holds it, not as 400.100006103516.
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("Please enter a number between 200 and 400.1"));
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("200.000 400.100")}));
}

TEST_F(LocalViewTest, ChangeEditsTheFirstSelectedRow)
{
    OpenWindow();
    AddRows(3);
    // With two rows selected only the upper one, row 1, is offered and changed; row 2 must come
    // out as it was.
    Select({1, 2});
    Answer({{QStringLiteral("2550"), QStringLiteral("2560.25")}});
    Key(Qt::Key_Return);
    ASSERT_EQ(Seen().size(), 1u);
    // The dialog shows the stored text as a plain number, without closing zeros: "2501.00" becomes
    // "2501" and "2501.50" becomes "2501.5".
    EXPECT_EQ(Seen()[0].min, QStringLiteral("2501"));
    EXPECT_EQ(Seen()[0].max, QStringLiteral("2501.5"));
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("2500.00 2500.50"), QStringLiteral("2550.00 2560.25"),
                                   QStringLiteral("2502.00 2502.50")}));
    EXPECT_EQ(Shown(), Rows());
    EXPECT_EQ(Changes(), 1);

    List()->clearSelection();
    Answer({{QStringLiteral("2600"), QStringLiteral("2700")}});
    // The command is sent directly, which reaches the handler even though its menu entry is greyed
    // without a selection. The dialog then opens with zeros, and an accepted answer has no row to
    // go to.
    Local().OnCmdMsg(ID_LIMIT_CHANGE, CmdCode::Command, nullptr);
    ASSERT_EQ(Seen().size(), 1u) << "the dialog opens without a selection";
    EXPECT_EQ(Seen()[0].min, QStringLiteral("0"));
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_FALSE(Rows().join(QLatin1Char(' ')).contains(QStringLiteral("2600"))) << "nothing is stored";
}

TEST_F(LocalViewTest, DeleteAsksAndRemovesTheSelectedRows)
{
    OpenWindow();
    AddRows(3);
    // Two rows with a gap between them: once row 0 is gone, the old row 2 has moved to index 1.
    // Removal that overlooked this shift would leave the wrong window behind.
    Select({0, 2});
    m_boxes.Answer(IDNO);
    Key(Qt::Key_Delete);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("Are you sure?"));
    EXPECT_EQ(m_boxes.Calls()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(Changes(), 0);

    m_boxes.Answer(IDYES);
    Local().OnCmdMsg(ID_LIMIT_DELETE, CmdCode::Command, nullptr);
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("2501.00 2501.50")}));
    EXPECT_EQ(Shown(), Rows());
    EXPECT_EQ(Changes(), 1);

    m_boxes.Clear();
    List()->clearSelection();
    // Calls the method itself, so the check for an empty selection is shown to be in the method
    // and not only in the state of the command.
    Local().DeleteLimits();
    EXPECT_EQ(m_boxes.Count(), 0u) << "nothing selected, nothing asked";
}

TEST_F(LocalViewTest, DeletingSixHundredRowsRemovesTheFirstFiveHundred)
{
    OpenWindow();
    // One deletion takes at most 500 rows. Row 500 was made as 2500 + 500, so "3000.00 3000.50" at
    // the front shows that the rows went from the top and that the last 100 were kept.
    AddRows(600);
    List()->selectAll();
    m_boxes.Answer(IDYES);
    Local().DeleteLimits();
    ASSERT_EQ(Windows().GetRowCount(), 100);
    EXPECT_EQ(Rows().front(), QStringLiteral("3000.00 3000.50"));
    EXPECT_EQ(List()->model()->rowCount(), 100);
    EXPECT_EQ(Local().SelectedRows().size(), 100u) << "the rest stay selected";
}

TEST_F(LocalViewTest, CopyPutsTheSelectedRowsOnTheClipboard)
{
    OpenWindow();
    AddRows(3);
    // Selected from the bottom up on purpose: the copied text follows the order of the list, not
    // that of the selection. Each row ends with CR LF, the last one too.
    Select({2, 0});
    Local().OnCmdMsg(ID_EDIT_COPY, CmdCode::Command, nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2500.00; 2500.50\r\n2502.00; 2502.50\r\n"));
    QApplication::clipboard()->clear();
    Select({1});
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2501.00; 2501.50\r\n"));
}

TEST_F(LocalViewTest, CommandsAndMenuNeedASelectionButAdd)
{
    OpenWindow();
    AddRows(2);
    List()->clearSelection();
    EXPECT_TRUE(Enabled(ID_LIMIT_ADD));
    for (unsigned id : {ID_LIMIT_DELETE, ID_LIMIT_CHANGE, ID_EDIT_COPY})
        EXPECT_FALSE(Enabled(id)) << id;
    auto openMenu = [this] {
        const QPoint at(5, List()->viewport()->height() - 3);
        // The event goes straight to the viewport, with no mouse press before it that could alter
        // the selection under test.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, List()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(List()->viewport(), &menu);
    };
    openMenu();
    QMenu* popup = Local().ContextMenu();
    QStringList texts;
    for (QAction* a : popup->actions()) {
        texts << a->text();
        if (!a->isSeparator()) {
            // The actions carry their command number as object name, so this one comparison
            // expects Add enabled and the other entries disabled. Separators are left out here but
            // still add their empty text to the list compared below.
            EXPECT_EQ(a->isEnabled(), a->objectName() == QString::number(ID_LIMIT_ADD)) << a->text().toStdString();
        }
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("&Add... "), QStringLiteral("&Delete "), QStringLiteral("&Change..."),
                                  QStringLiteral(""), QStringLiteral("&Copy")}));
    popup->hide();
    Select({1});
    for (unsigned id : {ID_LIMIT_ADD, ID_LIMIT_DELETE, ID_LIMIT_CHANGE, ID_EDIT_COPY})
        EXPECT_TRUE(Enabled(id)) << id;
    // The pointer taken after the first opening is used again, so the view has to keep one menu
    // and renew its states at each opening.
    openMenu();
    for (QAction* a : popup->actions())
        EXPECT_TRUE(a->isSeparator() || a->isEnabled());
    popup->hide();
}

TEST_F(LocalViewTest, TheListShowsTheCurrentElementsWindows)
{
    OpenWindow();
    Windows(0).AddRow({QStringLiteral("3247.50"), QStringLiteral("3247.60")});
    Windows(1).AddRow({QStringLiteral("3719.90"), QStringLiteral("3720.00")});
    Windows(1).AddRow({QStringLiteral("3734.80"), QStringLiteral("3735.00")});
    Local().RefreshLimits();
    EXPECT_EQ(Shown(), QStringList({QStringLiteral("3247.50 3247.60")}));
    EXPECT_EQ(List()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Min"));
    EXPECT_EQ(List()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Max"));
    // Moving to another element is enough to refill the list; no RefreshLimits() is needed as it
    // was after writing to the tables directly.
    Elements().List()->setCurrentRow(1);
    EXPECT_EQ(Shown(), QStringList({QStringLiteral("3719.90 3720.00"), QStringLiteral("3734.80 3735.00")}));
    Elements().List()->setCurrentRow(2);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(LocalViewTest, ColumnsShareTheListsWidth)
{
    OpenWindow();
    AddRows(2);
    QHeaderView* header = List()->horizontalHeader();
    const int half = header->viewport()->width() / 2;
    EXPECT_EQ(header->sectionSize(0), half);
    // The second column gets what the first leaves, less 3 pixels. If both viewports are 201 wide,
    // the first takes 201 / 2 = 100 and the second 201 - 100 - 3 = 98.
    EXPECT_EQ(header->sectionSize(1), List()->viewport()->width() - half - 3);
}

TEST_F(LocalViewTest, OnlyInclusiveFiltersEditLocalWindows)
{
    OpenWindow();
    Local().EnableLocalLimits(false);
    EXPECT_FALSE(Local().isEnabled());
    Local().EnableLocalLimits(true);
    EXPECT_TRUE(Local().isEnabled());
}

TEST_F(LocalViewTest, NextPaneKey)
{
    OpenWindow();
    Key(Qt::Key_F6);
    ASSERT_EQ(Frame().m_panes.size(), 1u);
    // The cast to CView comes first because a base class part may lie at another address than the
    // whole object; the frame's record holds the address as a CView.
    EXPECT_EQ(Frame().m_panes[0].view, reinterpret_cast<quintptr>(static_cast<CView*>(&Local())));
    EXPECT_EQ(Frame().m_panes[0].previous, 0);
}

TEST(LocalLimitsDialog, IsWideEnoughForItsCaption)
{
    // Built from two bounds alone, so this test needs neither a document nor the fixture.
    CLocalLimitsDlg dlg(0, 100);
    dlg.show();
    EXPECT_GE(dlg.width(), dlg.TitleWidth());
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "it keeps its fixed size";
}

TEST_F(LocalViewTest, TheElementListCountsTheWindowsOfEachElement)
{
    OpenWindow();
    QListWidget* list = Elements().List();
    ASSERT_EQ(list->item(0)->text(), QStringLiteral("Cu (Copper)"));
    Answer({{QStringLiteral("2500"), QStringLiteral("2600")}, {QStringLiteral("2700"), QStringLiteral("2800")}});
    Local().AddLimit();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Cu (Copper) [1]"));
    EXPECT_EQ(list->item(0)->toolTip(), QStringLiteral("1 own wavelength window"));
    Local().AddLimit();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Cu (Copper) [2]"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Fe (Iron)"));
    // QListWidget reports a changed text by the same signal as a changed tick. The two changes
    // counted must be the two added windows, not the "[1]" and "[2]" written into the entry.
    EXPECT_EQ(Changes(), 2) << "the marks change no tick";
    Select({0, 1});
    m_boxes.Answer(IDYES);
    Local().DeleteLimits();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Cu (Copper)"));
    EXPECT_TRUE(list->item(0)->toolTip().isEmpty());
    // A filter opened with windows shows them at once.
    Windows(1).AddRow({QStringLiteral("2599.00"), QStringLiteral("2600.00")});
    // The row was added past the view, so the mark can come only from filling the list, which has
    // to count the windows itself.
    Elements().FillElementList();
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Fe (Iron) [1]"));
}

TEST_F(LocalViewTest, TheDialogNamesTheElementAndTheUnit)
{
    OpenWindow();
    struct Case {
        bool nanometres;
        const char* subject;
        const char* minLabel;
    };
    // The order matters: the window opens in ångströms, and the click for the second case is not
    // undone. The dialog is made anew in each pass, after the click.
    for (const Case& c : {Case{false, "A window of Cu (Copper), in \u00e5ngstr\u00f6ms", "Mi&n, \u00c5"},
                          Case{true, "A window of Cu (Copper), in nanometres", "Mi&n, nm"}}) {
        if (c.nanometres)
            Click(IDC_NANOMETRES);
        CLocalLimitsDlg dlg(*m_doc);
        EXPECT_EQ(dlg.Subject(), QString::fromUtf8(c.subject));
        const auto* label = qobject_cast<QLabel*>(dlg.findChild<QFormLayout*>()->labelForField(dlg.MinEdit()));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.minLabel));
        // The "&" in the label makes a shortcut key, and Qt moves the focus to the label's buddy;
        // without the buddy the key would not lead to the field.
        EXPECT_EQ(label->buddy(), dlg.MinEdit());
    }
}

TEST_F(LocalViewTest, ThePanesHintsFitTheirTextsWhole)
{
    OpenWindow();
    // The element list: its widest entry with the tick and the scroll bar.
    Windows(2).AddRow({QStringLiteral("2599.00"), QStringLiteral("2600.00")});
    Elements().FillElementList();
    QListWidget* list = Elements().List();
    EXPECT_GE(Elements().sizeHint().width(),
              list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth());
    // The local windows: two columns of a bound with every digit.
    const int bound = List()->fontMetrics().horizontalAdvance(QStringLiteral("2052441.000"));
    EXPECT_GE(Local().sizeHint().width(), 2 * bound + List()->verticalScrollBar()->sizeHint().width());
    Local().setFixedWidth(Local().sizeHint().width());
    // The new width reaches the list only when the pending layout events are handled; FitColumns()
    // afterwards shares out the width the list really has.
    QCoreApplication::processEvents();
    Local().FitColumns();
    EXPECT_GE(List()->horizontalHeader()->sectionSize(0), bound);
    EXPECT_GE(List()->horizontalHeader()->sectionSize(1), bound);
}
