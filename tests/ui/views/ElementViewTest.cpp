// The element list offscreen in a filter window of its own: entries and
// ticks, the current element, selection from the result table, the element's
// properties, the pane keys and the local windows as text.
#include "FilterPanesFixture.h"

#include "properties/ElementProperties.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>

namespace {
// The sheets the element list opens: caption and page.
struct SheetRecorder {
    std::vector<std::pair<QString, int>> sheets;
    // The script holds a pointer to this object, so the recorder must stay alive while dialogs may
    // open; the destructor takes the script away again.
    SheetRecorder()
    {
        SetModalScript([this](QDialog& dialog) {
            // Dialogs of another kind are accepted as well but not recorded, so a test never hangs
            // on one.
            auto* sheet = qobject_cast<CElementProperties*>(&dialog);
            if (sheet)
                sheets.emplace_back(sheet->windowTitle(), sheet->Tabs()->currentIndex());
            return int(QDialog::Accepted);
        });
    }
    ~SheetRecorder() { SetModalScript(nullptr); }
};
} // namespace

class ElementListTest : public FilterPanesFixture {
public:
    QListWidget* List() { return Elements().List(); }
    QRect ItemRect(int row) { return List()->visualItemRect(List()->item(row)); }
    // Asks the style where it draws the tick, with an option describing the entry as the list
    // would. The check and text features must both be set, or the style would lay out the row
    // without a place for the tick box.
    QPoint CheckBoxOf(int row)
    {
        QStyleOptionViewItem option;
        option.initFrom(List()->viewport());
        option.rect = ItemRect(row);
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = List()->item(row)->text();
        return List()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List()).center();
    }
    QPoint TextOf(int row) { return ItemRect(row).center(); }
    // Item views receive their mouse events on the viewport, and the points are in its
    // coordinates.
    void ClickAt(QPoint at) { QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, at); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        List()->setFocus();
        QTest::keyClick(List(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(ElementListTest, EachElementIsAnEntryWithItsTickAndNumber)
{
    OpenWindow();
    ASSERT_EQ(Elements().GetItemCount(), 3);
    // The entries are in the order of their symbols, not of the numbers: 29, 26, 28. The number
    // therefore has to travel with each entry as its user data.
    const char* const texts[] = {"Cu (Copper)", "Fe (Iron)", "Ni (Nickel)"};
    const int numbers[] = {29, 26, 28};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(List()->item(i)->text(), QLatin1String(texts[i]));
        EXPECT_EQ(List()->item(i)->data(Qt::UserRole).toInt(), numbers[i]);
        EXPECT_TRUE(Elements().GetCheck(i));
    }
    EXPECT_EQ(List()->currentRow(), 0) << "the document's current element";
    EXPECT_TRUE(Elements().HasCurrentItem());

    // Changed in the document behind the list's back; refilling must take over both the tick and
    // the missing selection, without counting as a change by the user.
    m_doc->FilterElements().GetAt(2)->m_bChecked = false;
    m_doc->SetCurrentElement(-1, false);
    Elements().FillElementList();
    EXPECT_FALSE(Elements().GetCheck(2));
    EXPECT_FALSE(Elements().HasCurrentItem());
    EXPECT_EQ(Changes(), 0);
}

TEST_F(ElementListTest, ATickByMouseOrSpaceIsAChangeAClickOnTheTextOnlySelects)
{
    OpenWindow();
    // A single window for Fe makes its selection visible in the other pane, where one row must
    // then appear.
    m_doc->FilterElements().GetAt(1)->m_localLimits.AddRow({QStringLiteral("2599.00"), QStringLiteral("2600.00")});

    ClickAt(TextOf(1));
    EXPECT_EQ(Changes(), 0);
    EXPECT_TRUE(Elements().GetCheck(1));
    EXPECT_EQ(m_doc->CurrentElementIndex(), 1);
    EXPECT_EQ(Local().List()->model()->rowCount(), 1) << "the local windows of Fe";
    EXPECT_EQ(m_panes->log.Count(QStringLiteral("Graph.SetShowElement(1)")), 1)
        << "a selection by the user marks the graph";

    ClickAt(CheckBoxOf(2));
    EXPECT_EQ(Changes(), 1);
    EXPECT_FALSE(Elements().GetCheck(2));

    // The click on the tick box of row 2 did not move the selection, so the space key still acts
    // on Fe in row 1. That is the tick the document is found to have taken over at the end.
    Key(Qt::Key_Space);
    EXPECT_EQ(Changes(), 1);
    EXPECT_FALSE(Elements().GetCheck(List()->currentRow()));

    EXPECT_TRUE(m_doc->FilterElements().GetAt(2)->m_bChecked) << "ticks stay in the list until the document reads them";
    ClickAt(TextOf(2));
    EXPECT_FALSE(m_doc->FilterElements().GetAt(2)->m_bChecked) << "the current element takes its tick";
    // Reads the remaining ticks from the list: Fe loses its tick in the document, while Cu, never
    // touched, keeps it.
    ASSERT_TRUE(m_doc->UpdateFromViews());
    EXPECT_FALSE(m_doc->FilterElements().GetAt(1)->m_bChecked);
    EXPECT_TRUE(m_doc->FilterElements().GetAt(0)->m_bChecked);
}

TEST_F(ElementListTest, TheResultTablesLineSelectsItsElementWithoutTheGraph)
{
    OpenWindow();
    // The line's symbol picks the entry, "Ni" in row 2. Unlike a click by the user, this must not
    // mark the element in the graph, and it is no change of the filter.
    m_doc->SetCurrentLine(3414.76, 1000, QStringLiteral("Ni"));
    EXPECT_EQ(List()->currentRow(), 2);
    EXPECT_EQ(m_doc->CurrentElementIndex(), 2);
    EXPECT_EQ(m_panes->log.Count(QStringLiteral("Graph.SetShowElement")), 0);
    EXPECT_EQ(Changes(), 0);

    EXPECT_TRUE(Elements().SelectElementBySymbol(QStringLiteral("Fe")));
    EXPECT_EQ(m_doc->CurrentElementIndex(), 1);
    // An unknown symbol, one in the wrong case and an empty one are all refused, and the selection
    // stays where it was.
    for (const char* symbol : {"Zn", "fe", ""})
        EXPECT_FALSE(Elements().SelectElementBySymbol(QLatin1String(symbol))) << symbol;
    EXPECT_EQ(m_doc->CurrentElementIndex(), 1);
}

TEST_F(ElementListTest, DoubleClickAndTheDocumentsCommandShowTheSelectedElement)
{
    OpenWindow();
    SheetRecorder recorder;
    ClickAt(TextOf(0));
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, TextOf(0));
    ASSERT_EQ(recorder.sheets.size(), 1u) << m_boxes.LastText().toStdString();
    EXPECT_EQ(recorder.sheets[0].first, QStringLiteral("Properties of the Element Cu (Copper)"));
    EXPECT_EQ(recorder.sheets[0].second, 0);

    // The state is asked for first and the command sent second, the way a menu entry would use
    // them; the command must open the same sheet as the double click.
    CCmdUI ui(ID_ELEMENT_PROPERTIES);
    m_doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::UpdateUI, &ui);
    EXPECT_TRUE(ui.m_bEnableChanged && ui.m_bEnabled);
    m_doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::Command, nullptr);
    EXPECT_EQ(recorder.sheets.size(), 2u);

    // Fe is in the list but has no data, so a message takes the place of the sheet and the count
    // stays at 2.
    ClickAt(TextOf(1));
    m_doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::Command, nullptr);
    EXPECT_EQ(recorder.sheets.size(), 2u) << "Iron has no properties";
    EXPECT_EQ(m_boxes.LastText(),
              QStringLiteral("There is no information in Tarvolin database on the element \"Iron\"."));

    m_doc->SetCurrentElement(-1, false);
    Elements().FillElementList();
    CCmdUI none(ID_ELEMENT_PROPERTIES);
    m_doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::UpdateUI, &none);
    EXPECT_FALSE(none.m_bEnableChanged) << "left alone without a selection";
    // Drops the message about Iron, so that the count below covers the command without a selection
    // alone.
    m_boxes.Clear();
    m_doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::Command, nullptr);
    EXPECT_EQ(recorder.sheets.size(), 2u);
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ElementListTest, TheContextMenuShowsThePageOfTheRightClickedElement)
{
    OpenWindow();
    SheetRecorder recorder;
    ClickAt(TextOf(1));
    QTest::mousePress(List()->viewport(), Qt::RightButton, Qt::NoModifier, TextOf(0));
    EXPECT_EQ(List()->currentRow(), 1) << "a right-click leaves the selection";
    // The test sends the context-menu event itself, at the place of the right press. The entry
    // under the pointer, Cu in row 0, is remembered apart from the selected Fe.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, TextOf(0), List()->viewport()->mapToGlobal(TextOf(0)));
    QApplication::sendEvent(List()->viewport(), &menu);
    EXPECT_EQ(Elements().m_nContextItem, 0);
    QMenu* popup = Elements().ContextMenu();
    EXPECT_TRUE(popup->isVisible());
    QStringList texts;
    for (QAction* a : popup->actions()) {
        texts << a->text();
        EXPECT_TRUE(a->isEnabled());
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("General Properties"), QStringLiteral("Physical Properties"),
                                  QStringLiteral("Atomic properties"), QStringLiteral("History of the Element"),
                                  QStringLiteral("Literature")}));
    popup->findChild<QAction*>(QString::number(ID_ATOMIC_PROPERTIES))->trigger();
    popup->hide();
    ASSERT_EQ(recorder.sheets.size(), 1u);
    EXPECT_EQ(recorder.sheets[0].first, QStringLiteral("Properties of the Element Cu (Copper)"));
    // The pages are counted from 0, so the third entry of the menu opens page 2, and for Cu rather
    // than for the selection.
    EXPECT_EQ(recorder.sheets[0].second, 2);

    // A point 40 pixels below the last entry hits none, so the remembered row becomes -1 and no
    // menu opens.
    Elements().OpenContextMenu(QPoint(5, ItemRect(2).bottom() + 40));
    EXPECT_EQ(Elements().m_nContextItem, -1);
    EXPECT_FALSE(popup->isVisible()) << "nothing outside the entries";

    m_doc->SetCurrentElement(-1, false);
    Elements().FillElementList();
    // Here an entry is under the pointer but none is selected; the menu still opens, with its
    // entries disabled.
    Elements().OpenContextMenu(TextOf(0));
    for (QAction* a : popup->actions())
        EXPECT_FALSE(a->isEnabled()) << "greyed without a selection";
    popup->hide();
}

TEST_F(ElementListTest, PaneKeysAndHelp)
{
    OpenWindow();
    Key(Qt::Key_F6, Qt::ShiftModifier);
    Key(Qt::Key_F6);
    ASSERT_EQ(Frame().m_panes.size(), 2u);
    // Cast to the CView base before the address is taken as a number: in a class with several
    // bases that address need not be the one of the whole object.
    const auto view = reinterpret_cast<quintptr>(static_cast<CView*>(&Elements()));
    EXPECT_EQ(Frame().m_panes[0].view, view);
    // The flag follows the Shift key: 1 for Shift+F6, 0 for F6 alone.
    EXPECT_EQ(Frame().m_panes[0].previous, 1);
    EXPECT_EQ(Frame().m_panes[1].previous, 0);

    std::vector<unsigned> contexts;
    // The list of contexts is filled in the order of the commands, so the comparison also shows
    // which pane gave which number.
    SetHelpResponder([&](unsigned context, unsigned) { contexts.push_back(context); });
    Elements().OnCmdMsg(ID_HELP, CmdCode::Command, nullptr);
    Local().OnCmdMsg(ID_HELP, CmdCode::Command, nullptr);
    EXPECT_EQ(contexts, (std::vector<unsigned>{0x2009Eu, 0x20078u}));
}

TEST_F(ElementListTest, TheListFollowsTheGroupWhenTheMainWindowSaysSo)
{
    OpenWindow();
    m_doc->AddElement(QStringLiteral("Ag"), QStringLiteral("Silver"), 47);
    // The last argument decides: with the document as the hint the list stays at 3 entries, with a
    // main window it is filled again. The new Ag then sorts before Cu.
    m_doc->UpdateAllViews(nullptr, 0, m_doc.get());
    EXPECT_EQ(Elements().GetItemCount(), 3);
    QMainWindow mainWindow;
    m_doc->UpdateAllViews(nullptr, 0, &mainWindow);
    ASSERT_EQ(Elements().GetItemCount(), 4);
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral("Ag (Silver)"));
}

TEST_F(ElementListTest, TheActivePaneIsOutlined)
{
    OpenWindow();
    for (QWidget* pane : std::initializer_list<QWidget*>{&Elements(), &Form(), &Local()}) {
        // The pane is held as a QWidget, so the cast goes across to its CView base, which the
        // frame expects.
        Frame().SetActiveView(dynamic_cast<CView*>(pane));
        const QImage image = pane->grab().toImage();
        EXPECT_EQ(image.pixelColor(1, 1), QColor(64, 0, 64)) << pane->objectName().toStdString();
        EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(250, 250, 250));
        for (QWidget* other : std::initializer_list<QWidget*>{&Elements(), &Form(), &Local()})
            if (other != pane) {
                // Activating one pane must also take the outline off the one that was active
                // before.
                EXPECT_NE(other->grab().toImage().pixelColor(1, 1), QColor(64, 0, 64));
            }
    }
}

TEST_F(ElementListTest, LocalWindowsTextListsTheTickedElementsWindows)
{
    OpenWindow();
    // All three elements are ticked but none has a window yet, so the text is empty rather than a
    // list of bare symbols.
    EXPECT_EQ(Elements().LocalWindowsText(), QString());
    m_doc->FilterElements().GetAt(0)->m_localLimits.AddRow({QStringLiteral("3247.50"), QStringLiteral("3247.60")});
    m_doc->FilterElements().GetAt(1)->m_localLimits.AddRow({QStringLiteral("3719.90"), QStringLiteral("3720.00")});
    m_doc->FilterElements().GetAt(1)->m_localLimits.AddRow({QStringLiteral("3734.80"), QStringLiteral("3735.00")});
    // Windows of one element are joined by commas, elements by "; ". Ni is ticked but has no
    // windows and is left out.
    EXPECT_EQ(Elements().LocalWindowsText(),
              QStringLiteral("Cu=([3247.50;3247.60]); Fe=([3719.90;3720.00],[3734.80;3735.00])"));
    Elements().SetCheck(1, false);
    EXPECT_EQ(Elements().LocalWindowsText().count(QLatin1String("Fe")), 1) << "the document's tick, not the list's";
    // Only now does the document take over the cleared tick, and Fe drops out although its two
    // windows are still stored.
    ASSERT_TRUE(m_doc->UpdateFromViews());
    EXPECT_EQ(Elements().LocalWindowsText(), QStringLiteral("Cu=([3247.50;3247.60])"));
}
