/*
 * Drives a CPeriodicTableCtrl that is never shown with synthetic mouse and key events, and checks
 * both what it signals and the pixels it paints. The fixture plays the parent: one handler records
 * clicked slots and, unless m_bRefuse is set, toggles them in m_states; the other records menu
 * requests. SetStates hands the table a pointer to that array, so a later change of a state
 * reaches the table without another call. Until SetStates runs, elements are neither drawn nor
 * named, and left clicks and Space do nothing before SetReadOnly(false). Slots count from 0, so
 * iron, number 26, is slot 25.
 */
#include "groups/PeriodicTableCtrl.h"

#include "StandardData.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Unscoped and based on unsigned char, so the values go without a cast into m_states, the byte
// array whose address the table gets.
enum : unsigned char { Available = 0, Member = 1, Unavailable = 2 };

class PeriodicTableCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& standard = StandardElements();
        for (int i = 0; i < kElementSlots; ++i) {
            const StandardElement& s = standard[i];
            m_elements[i] = ElementInfo{
                s.z, QString::fromLatin1(s.symbol), QString::fromLatin1(s.name), s.group, s.period, s.metal};
        }
        m_states.fill(Available);
        m_table = std::make_unique<CPeriodicTableCtrl>(m_elements);
        m_table->resize(575, 325);
        // The table is also the context object, so the connection ends with it. Sender and
        // receiver live in one thread, so the handler runs inside the emit and *refused is written
        // before the table goes on; a queued call would come too late for that pointer.
        QObject::connect(m_table.get(), &CPeriodicTableCtrl::clicked, m_table.get(),
                         [this](const QVector<short>& clickedSlots, bool* refused) {
                             // Recorded before the refusal is looked at, so a refused click counts
                             // in m_received as well.
                             m_received.push_back(clickedSlots);
                             *refused = m_bRefuse;
                             if (!m_bRefuse)
                                 for (short s : clickedSlots)
                                     if (m_states[s] != Unavailable)
                                         m_states[s] = m_states[s] == Member ? Available : Member;
                         });
        QObject::connect(m_table.get(), &CPeriodicTableCtrl::elementMenu, m_table.get(),
                         [this](int slot, QPoint global) {
                             m_menus.push_back({slot, global});
                         });
    }
    // The table goes first, while the state array and the vectors its handlers fill still exist.
    // Left to the destructor, m_states, declared after m_table, would end before it.
    void TearDown() override { m_table.reset(); }
    void Press(QPoint p, Qt::MouseButton button)
    {
        // A press names its button twice: as the cause of the event and among the buttons held
        // down. sendEvent returns after the widget has handled the event, so a test can check the
        // outcome on its next line.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(p), QPointF(m_table->mapToGlobal(p)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(m_table.get(), &event);
    }
    QPoint CellCentre(int slot) const { return m_table->ElementRect(slot).center(); }
    QColor PixelInside(const QImage& image, int slot) const
    {
        // Right and below the texts, inside the cell's fill.
        const QRect r = m_table->ElementRect(slot);
        // right() and bottom() are the last pixels inside the rectangle. Three in from there is
        // clear of the edge: CellsShowTheirState expects the black of a raised edge two in and the
        // fill three in.
        return image.pixelColor(r.right() - 3, r.bottom() - 3);
    }

    ElementSlotTable m_elements;
    std::unique_ptr<CPeriodicTableCtrl> m_table;
    std::array<unsigned char, kElementSlots> m_states{};
    std::vector<QVector<short>> m_received;
    std::vector<std::pair<int, QPoint>> m_menus;
    bool m_bRefuse = false;
};

TEST_F(PeriodicTableCtrlTest, StartsReadOnlyWithoutStates)
{
    EXPECT_TRUE(m_table->IsReadOnly());
    // Null means no states at all, which differs from an array full of Available: with the array
    // the cells are drawn and have tooltips.
    EXPECT_EQ(m_table->States(), nullptr);
    EXPECT_EQ(m_table->sizeHint(), QSize(m_table->Layout().m_nWidth, m_table->Layout().m_nHeight));
    EXPECT_EQ(m_table->Elements()[25]->symbol, QStringLiteral("Fe"));
}

TEST_F(PeriodicTableCtrlTest, ReadOnlyIgnoresLeftClicks)
{
    m_table->SetStates(m_states.data());
    Press(CellCentre(25), Qt::LeftButton);
    EXPECT_TRUE(m_received.empty());
    EXPECT_EQ(m_states[25], Available);
}

TEST_F(PeriodicTableCtrlTest, TakenClickReportsTheSlots)
{
    m_table->SetStates(m_states.data());
    m_table->SetReadOnly(false);
    Press(CellCentre(25), Qt::LeftButton);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0], QVector<short>{25});
    EXPECT_EQ(m_table->Clicked(), QVector<short>{25});
    EXPECT_EQ(m_states[25], Member);

    // A row label stands for its whole row: one signal carries 70 - 56 + 1 = 15 slots, instead of
    // one signal for each slot.
    Press(m_table->Layout().RowLabelRect(0).center(), Qt::LeftButton);
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[1].size(), 15);
    EXPECT_EQ(m_received[1].front(), 56);
    EXPECT_EQ(m_received[1].back(), 70);
}

TEST_F(PeriodicTableCtrlTest, ClickOnEmptySpaceStillAsksTheParent)
{
    m_table->SetReadOnly(false);
    Press(QPoint(2, 2), Qt::LeftButton);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_TRUE(m_received[0].isEmpty());
}

TEST_F(PeriodicTableCtrlTest, RefusedClickIsReported)
{
    m_table->SetStates(m_states.data());
    m_bRefuse = true;
    // ClickAt returns the opposite of what the handler wrote in *refused. The table is still
    // read-only here and the handler is asked all the same, so the read-only check belongs to the
    // mouse and key events, not to ClickAt.
    EXPECT_FALSE(m_table->ClickAt(CellCentre(25)));
    m_bRefuse = false;
    EXPECT_TRUE(m_table->ClickAt(CellCentre(25)));
}

TEST_F(PeriodicTableCtrlTest, RightClickAsksForTheMenuEvenWhileReadOnly)
{
    m_table->SetStates(m_states.data());
    ASSERT_TRUE(m_table->IsReadOnly());
    const QPoint iron = CellCentre(25);
    Press(iron, Qt::RightButton);
    ASSERT_EQ(m_menus.size(), 1u);
    EXPECT_EQ(m_menus[0].first, 25);
    EXPECT_EQ(m_menus[0].second, m_table->mapToGlobal(iron));

    // A label and empty space hold no element, so neither press adds a request and the count stays
    // at 1.
    Press(m_table->Layout().GroupLabelRect(8).center(), Qt::RightButton);
    Press(QPoint(2, 2), Qt::RightButton);
    EXPECT_EQ(m_menus.size(), 1u);
    EXPECT_TRUE(m_received.empty());
}

TEST_F(PeriodicTableCtrlTest, ToolTipNamesElementsThatCanBeChosen)
{
    const QPoint iron = CellCentre(25);
    EXPECT_EQ(m_table->ToolTipText(iron), QString()) << "no states yet";
    m_table->SetStates(m_states.data());
    EXPECT_EQ(m_table->ToolTipText(iron), QStringLiteral("Iron"));
    m_states[25] = Member;
    EXPECT_EQ(m_table->ToolTipText(iron), QStringLiteral("Iron"));
    m_states[25] = Unavailable;
    EXPECT_EQ(m_table->ToolTipText(iron), QString());
    EXPECT_EQ(m_table->ToolTipText(m_table->Layout().GroupLabelRect(1).center()), QString());
}

TEST_F(PeriodicTableCtrlTest, ToolTipIsAtMost80Characters)
{
    m_elements[25].name = QString(100, QLatin1Char('x'));
    // A second table, because the long name is set after the fixture's own table was built. It is
    // local, so it ends before the arrays it was given.
    CPeriodicTableCtrl table(m_elements);
    table.SetStates(m_states.data());
    EXPECT_EQ(table.ToolTipText(table.ElementRect(25).center()).size(), 80);
}

TEST_F(PeriodicTableCtrlTest, CellsShowTheirState)
{
    m_states[25] = Member;
    m_states[26] = Unavailable;
    m_table->SetStates(m_states.data());
    const QImage image = m_table->grab().toImage();
    // ElementRect gives widget coordinates and pixelColor takes image pixels, so these checks need
    // a device pixel ratio of 1. Member and Unavailable share one fill; what tells them apart is
    // the text, which an Unavailable cell lacks.
    EXPECT_EQ(PixelInside(image, 24), QColor(191, 191, 191)); // Available: raised grey
    EXPECT_EQ(PixelInside(image, 25), QColor(230, 230, 230)); // Member: sunken light
    EXPECT_EQ(PixelInside(image, 26), QColor(230, 230, 230)); // Unavailable: sunken light
    // A raised cell: white edge above-left inside its border, black below-right.
    const QRect mn = m_table->ElementRect(24);
    EXPECT_EQ(image.pixelColor(mn.left() + 1, mn.top() + 1), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(mn.right() - 2, mn.bottom() - 2), QColor(0, 0, 0));
    // A sunken cell: grey 127 above-left.
    const QRect fe = m_table->ElementRect(25);
    EXPECT_EQ(image.pixelColor(fe.left() + 1, fe.top() + 1), QColor(127, 127, 127));
}

// Counts pixels of a colour family inside a cell: the symbol's colour shows the metal class.
int CountPixels(const QImage& image, const QRect& r, const std::function<bool(const QColor&)>& pred)
{
    int n = 0;
    // The bounds are inclusive, hence <=: a cell 10 wide at x = 0 has right() 9, and ten columns
    // are read. An empty rectangle gives 0.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pred(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

TEST_F(PeriodicTableCtrlTest, SymbolColourFollowsMetalClass)
{
    m_table->SetStates(m_states.data());
    const QImage image = m_table->grab().toImage();
    // The gap between 90 and 200 keeps the families apart and leaves out pixels blended at the
    // edge of a letter: (240, 120, 120) counts in none. The greys of the cell, 191 and 230, fail
    // the test on green.
    const auto reddish = [](const QColor& c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; };
    const auto magenta = [](const QColor& c) { return c.red() > 200 && c.green() < 90 && c.blue() > 200; };
    const auto bluish = [](const QColor& c) { return c.red() < 90 && c.green() < 90 && c.blue() > 200; };
    const QRect oxygen = m_table->ElementRect(7); // non-metal
    const QRect boron = m_table->ElementRect(4);  // metalloid
    const QRect iron = m_table->ElementRect(25);  // metal
    EXPECT_GT(CountPixels(image, oxygen, reddish), 0);
    EXPECT_EQ(CountPixels(image, oxygen, bluish), 0);
    EXPECT_GT(CountPixels(image, boron, magenta), 0);
    EXPECT_GT(CountPixels(image, iron, bluish), 0);
    EXPECT_EQ(CountPixels(image, iron, reddish), 0);
}

TEST_F(PeriodicTableCtrlTest, UnavailableCellShowsNoText)
{
    m_states[25] = Unavailable;
    m_table->SetStates(m_states.data());
    const QImage image = m_table->grab().toImage();
    // Two pixels come off each side to leave out the frame. What remains must be plain fill, so a
    // single pixel of text would make the count nonzero.
    const QRect inner = m_table->ElementRect(25).adjusted(2, 2, -2, -2);
    EXPECT_EQ(CountPixels(image, inner, [](const QColor& c) { return c != QColor(230, 230, 230); }), 0);
}

TEST_F(PeriodicTableCtrlTest, WithoutStatesNoElementIsDrawn)
{
    const QImage image = m_table->grab().toImage();
    EXPECT_EQ(PixelInside(image, 25), m_table->palette().window().color());
    // Labels are drawn anyway.
    const QRect label = m_table->Layout().GroupLabelRect(1);
    EXPECT_EQ(image.pixelColor(label.right() - 3, label.bottom() - 3), QColor(191, 191, 191));
}

TEST_F(PeriodicTableCtrlTest, LogoLeavesWhiteTransparent)
{
    const QImage image = m_table->grab().toImage();
    const QImage logo(QStringLiteral(":/bitmaps/203.png"));
    ASSERT_FALSE(logo.isNull());
    // The logo's left edge comes from group label 5 and its top from group label 1. Pixels are
    // compared one to one, so the logo must be painted unscaled.
    const QPoint origin(m_table->Layout().GroupLabelRect(5).left() + 3, m_table->Layout().GroupLabelRect(1).top());
    int white = 0, drawn = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            const QColor src = logo.pixelColor(x, y);
            const QColor dst = image.pixelColor(origin + QPoint(x, y));
            if (src == Qt::white) {
                ++white;
                EXPECT_EQ(dst, m_table->palette().window().color()) << x << "," << y;
            } else {
                ++drawn;
                EXPECT_EQ(dst, src) << x << "," << y;
            }
            // Stops at the first wrong pixel; a logo shifted by one pixel would otherwise report a
            // failure for a large part of its area.
            if (::testing::Test::HasFailure())
                return;
        }
    // Both kinds must occur, or the loop would have proved nothing about one of them.
    EXPECT_GT(white, 0);
    EXPECT_GT(drawn, 0);
}

} // namespace

namespace {

class PeriodicTableKeyboardTest : public PeriodicTableCtrlTest {
protected:
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent straight to the table, so the test does not depend on which widget has the keyboard
        // focus.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(m_table.get(), &event);
    }
};

TEST_F(PeriodicTableKeyboardTest, ArrowsMoveAlongRowsAndColumns)
{
    struct Move {
        int from;
        int key;
        int to;
    };
    // Moves go by place in the table, not by slot number: Down from 25 gives 43, and Left from 57
    // gives 86 instead of 56. Where nothing lies in that direction the focus stays, as with 25 Up
    // and 0 Left, while 0 Right crosses the gap to 1.
    const Move moves[] = {
        {25, Qt::Key_Right, 26}, {25, Qt::Key_Left, 24}, {25, Qt::Key_Down, 43}, {25, Qt::Key_Up, 25},
        {0, Qt::Key_Right, 1},   {0, Qt::Key_Left, 0},   {88, Qt::Key_Down, 89}, {88, Qt::Key_Up, 56},
        {57, Qt::Key_Left, 86},  {57, Qt::Key_Up, 103},
    };
    for (const Move& m : moves) {
        m_table->SetFocusSlot(m.from);
        Key(m.key);
        EXPECT_EQ(m_table->FocusSlot(), m.to) << "from slot " << m.from << " key " << m.key;
    }
}

TEST_F(PeriodicTableKeyboardTest, SpaceClicksTheFocusedElementUnlessReadOnly)
{
    m_table->SetStates(m_states.data());
    m_table->SetFocusSlot(25);
    Key(Qt::Key_Space);
    EXPECT_TRUE(m_received.empty());
    m_table->SetReadOnly(false);
    Key(Qt::Key_Space);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0], QVector<short>{25});
}

TEST_F(PeriodicTableKeyboardTest, MenuKeyOpensTheFocusedElementsMenu)
{
    // The menu keys work on the focus slot alone: the table is read-only here and has no states.
    Key(Qt::Key_Menu);
    EXPECT_TRUE(m_menus.empty()) << "no element has the focus yet";
    m_table->SetFocusSlot(25);
    Key(Qt::Key_Menu);
    Key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(m_menus.size(), 2u);
    EXPECT_EQ(m_menus[0].first, 25);
    EXPECT_EQ(m_menus[1].first, 25);
    EXPECT_EQ(m_menus[0].second, m_table->mapToGlobal(CellCentre(25)));
}

} // namespace
