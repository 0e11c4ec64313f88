// The "WindowPos" setting: its text and the main window's placement.
#include "app/WindowPlacement.h"
#include "app/MainFrame.h"
#include "app/TarvoApp.h"
#include "platform/Settings.h"

#include "ScopedSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <gtest/gtest.h>

struct ParseCase {
    const char* text;
    bool parses;
};

class WindowPosText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WindowPosText, UsedOnlyWhenAllTenFieldsParse)
{
    WindowPlacement wp;
    wp.left = 99;
    const bool ok = WindowPlacement::Parse(QString::fromLatin1(GetParam().text), wp);
    EXPECT_EQ(ok, GetParam().parses);
    if (ok)
        EXPECT_EQ(wp.length, 44u);
    else
        EXPECT_EQ(wp.left, 99); // untouched
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPosText,
                         ::testing::Values(ParseCase{"0,1,-1,-1,-8,-8,10,20,810,620", true},
                                           ParseCase{"2,3,-1,-1,-8,-8,10,20,810,620", true},
                                           ParseCase{"0,1,-1,-1,-8,-8,10,20,810", false},
                                           ParseCase{"0,1,-1,-1,-8,-8,ten,20,810,620", false}, ParseCase{"", false},
                                           ParseCase{"0;1;-1;-1;-8;-8;10;20;810;620", false}));

TEST(WindowPlacementText, FormatRoundTrip)
{
    WindowPlacement wp;
    wp.flags = 2;
    wp.showCmd = WindowPlacement::SW_SHOWMAXIMIZED;
    wp.minX = wp.minY = -1;
    wp.maxX = wp.maxY = -8;
    wp.left = 10;
    wp.top = 20;
    wp.right = 810;
    wp.bottom = 620;
    EXPECT_EQ(wp.Format(), QStringLiteral("2,3,-1,-1,-8,-8,10,20,810,620"));
    WindowPlacement back;
    ASSERT_TRUE(WindowPlacement::Parse(wp.Format(), back));
    EXPECT_EQ(back.Format(), wp.Format());
}

class MainFramePlacement : public ::testing::Test {
protected:
    void SetUp() override { QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear(); }
    void TearDown() override { QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear(); }
    ScopedSettings settings;
    CTarvoApp app{QStringLiteral("/nonexistent")};
};

TEST_F(MainFramePlacement, NoStoredPlacementLeavesTheWindowHidden)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    EXPECT_FALSE(frame.isVisible());
    WindowPlacement wp;
    EXPECT_FALSE(frame.LoadWindowPlacement(wp));
    // The first run's window takes most of the screen, room for a filter
    // window whose panes show their texts whole.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(frame.size(), screen * 0.85);
}

TEST_F(MainFramePlacement, BadStoredPlacementIsIgnored)
{
    TarvoSettings::WriteProfileString(QStringLiteral("WindowPos"), QStringLiteral("0,1,-1,-1,-8,-8,10,20,810"));
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(MainFramePlacement, StoredPlacementShowsTheWindowInItsState)
{
    TarvoSettings::WriteProfileString(QStringLiteral("WindowPos"), QStringLiteral("0,1,-1,-1,-8,-8,40,50,840,650"));
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame(128));
        EXPECT_TRUE(frame.isVisible());
        EXPECT_FALSE(frame.isMaximized());
        EXPECT_EQ(frame.geometry().size(), QSize(800, 600));
        // The close request writes what the window shows.
        frame.showMaximized();
        frame.close();
    }
    const QString stored = TarvoSettings::GetProfileString(QStringLiteral("WindowPos"));
    WindowPlacement wp;
    ASSERT_TRUE(WindowPlacement::Parse(stored, wp));
    EXPECT_EQ(wp.showCmd, WindowPlacement::SW_SHOWMAXIMIZED);
    EXPECT_EQ(wp.right - wp.left, 800);
    CMainFrame again;
    ASSERT_TRUE(again.LoadFrame(128));
    EXPECT_TRUE(again.isMaximized());
}
