// Access letters that several items of one menu share: repeated presses move
// the highlight round the enabled ones; a letter of one item runs it.
#include "platform/MenuMnemonics.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// One menu entry to build. The defaults let a case give just the text; an ampersand marks the
// access letter and a tab sets off the shortcut shown beside it.
struct Item {
    const char* text;
    bool enabled = true;
    bool visible = true;
};

struct MnemonicCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // letters, digits or underscores.
    const char* name;
    std::vector<Item> items;
    Qt::KeyboardModifiers modifiers;
    // The item highlighted after each press of S, null for none.
    std::vector<const char*> highlighted;
};

class MenuMnemonics : public ::testing::TestWithParam<MnemonicCase> {
protected:
    // Builds the entries in the given order and shows the menu, since a highlight and key presses
    // need an open one. The caller owns the menu, and the menu owns its actions.
    std::unique_ptr<QMenu> Open(const std::vector<Item>& items)
    {
        auto menu = std::make_unique<QMenu>();
        for (const Item& item : items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setEnabled(item.enabled);
            action->setVisible(item.visible);
        }
        CMenuMnemonics::Install(menu.get());
        CMenuMnemonics::Install(menu.get()); // once is enough; twice changes nothing
        menu->popup(QPoint(20, 20));
        // Waits until the window system has really shown the menu, so that the first key press
        // does not come too early.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        return menu;
    }
};

TEST_P(MenuMnemonics, RepeatedPressesCycleTheHighlight)
{
    const MnemonicCase& c = GetParam();
    auto menu = Open(c.items);
    // Watches for any entry being run. The final count of zero covers all presses of the case
    // together.
    QSignalSpy triggered(menu.get(), &QMenu::triggered);
    for (size_t i = 0; i < c.highlighted.size(); ++i) {
        QTest::keyClick(menu.get(), Qt::Key_S, c.modifiers);
        QAction* active = menu->activeAction();
        if (c.highlighted[i])
            EXPECT_EQ(active ? active->text() : QString(), QString::fromUtf8(c.highlighted[i])) << "press " << i;
        else
            EXPECT_EQ(active, nullptr) << "press " << i;
        // A menu closes when one of its entries runs, so still being open shows that the press
        // moved the highlight and did nothing else.
        EXPECT_TRUE(menu->isVisible()) << "a shared letter runs nothing";
    }
    EXPECT_EQ(triggered.count(), 0);
}

// S is marked in three entries, in either case of the letter, and A in one. The S of the Ctrl+S
// shortcut text does not count.
const std::vector<Item> kFileMenu = {
    {"Cre&ate a Filter"}, {"&Save a Filter\tCtrl+S"}, {"Exit the &system"}, {"Printer &Settings"}};

// With all entries enabled, four presses go Save, Exit, Settings and round to Save. Disabled
// entries are passed over but still count as sharing the letter, which is why a single enabled one
// is highlighted and not run. Hidden entries are left out altogether.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuMnemonics,
    ::testing::Values(
        MnemonicCase{"AllEnabled",
                     kFileMenu,
                     Qt::NoModifier,
                     {"&Save a Filter\tCtrl+S", "Exit the &system", "Printer &Settings", "&Save a Filter\tCtrl+S"}},
        MnemonicCase{"Shifted", kFileMenu, Qt::ShiftModifier, {"&Save a Filter\tCtrl+S", "Exit the &system"}},
        MnemonicCase{
            "DisabledItemsAreSkipped",
            {{"Cre&ate a Filter"}, {"&Save a Filter\tCtrl+S", false}, {"Exit the &system"}, {"Printer &Settings"}},
            Qt::NoModifier,
            {"Exit the &system", "Printer &Settings", "Exit the &system"}},
        MnemonicCase{"OneEnabledItemIsOnlyHighlighted",
                     {{"&Save a Filter", false}, {"Exit the &system", false}, {"Printer &Settings"}},
                     Qt::NoModifier,
                     {"Printer &Settings", "Printer &Settings"}},
        MnemonicCase{"NoEnabledItemHighlightsNothing",
                     {{"&Save a Filter", false}, {"Printer &Settings", false}, {"&Open"}},
                     Qt::NoModifier,
                     {nullptr, nullptr}},
        MnemonicCase{"HiddenItemsDoNotCount",
                     {{"&Save a Filter", true, false}, {"Exit the &system"}, {"Printer &Settings"}},
                     Qt::NoModifier,
                     {"Exit the &system", "Printer &Settings", "Exit the &system"}}),
    [](const ::testing::TestParamInfo<MnemonicCase>& info) { return std::string(info.param.name); });

TEST_F(MenuMnemonics, TheLetterWithAltCyclesToo)
{
    auto menu = Open(kFileMenu);
    for (const char* expected : {"&Save a Filter\tCtrl+S", "Exit the &system"}) {
        // The event is built by hand and sent straight to the menu, so it arrives with both the
        // Alt modifier and the text "s".
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
        QCoreApplication::sendEvent(menu.get(), &press);
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction()->text(), QString::fromUtf8(expected));
    }
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MenuMnemonics, EnterRunsTheHighlightedItem)
{
    auto menu = Open(kFileMenu);
    QSignalSpy triggered(menu.get(), &QMenu::triggered);
    // The first S highlights Save and the second Exit, so Enter must run Exit, and just once.
    QTest::keyClick(menu.get(), Qt::Key_S);
    QTest::keyClick(menu.get(), Qt::Key_S);
    QTest::keyClick(menu.get(), Qt::Key_Return);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered[0][0].value<QAction*>()->text(), QStringLiteral("Exit the &system"));
}

TEST_F(MenuMnemonics, ALetterOfOneItemRunsItAtOnce)
{
    auto menu = Open(kFileMenu);
    QSignalSpy triggered(menu.get(), &QMenu::triggered);
    QTest::keyClick(menu.get(), Qt::Key_A);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered[0][0].value<QAction*>()->text(), QStringLiteral("Cre&ate a Filter"));
    // A null result for a letter that one entry has leaves the key to QMenu, which runs the entry
    // by itself.
    EXPECT_EQ(CMenuMnemonics::NextItem(*menu, QLatin1Char('a'), nullptr), nullptr) << "the menu's own handling";
    EXPECT_EQ(CMenuMnemonics::ItemsWithLetter(*menu, QLatin1Char('s')), 3);
    EXPECT_EQ(CMenuMnemonics::ItemsWithLetter(*menu, QLatin1Char('x')), 0);
}

} // namespace
