// The status-bar progress bar with and without a main window.
#include "app/StatusProgressCtrl.h"
#include "app/MainFrame.h"
#include "app/TarvoApp.h"

#include "ScopedSettings.h"
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(StatusProgressCtrl, WithoutMainWindowKeepsStateOnly)
{
    CTarvoApp app(QStringLiteral("/nonexistent"));
    app.SetPaneText(0, QStringLiteral("Done"));
    CStatusProgressCtrl bar(QStringLiteral("Inquiry execution"), 3, 0, 1);
    EXPECT_EQ(bar.Bar(), nullptr);
    EXPECT_EQ(bar.m_strSavedText, QStringLiteral("Done"));
    bar.Show();
    EXPECT_TRUE(bar.IsShown());
    EXPECT_EQ(app.PaneText(0), QStringLiteral("Inquiry execution"));
    bar.StepIt();
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 2);
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 3);
    bar.StepIt(); // past the end it starts again
    EXPECT_EQ(bar.GetPos(), 1);
    bar.Hide();
    EXPECT_EQ(app.PaneText(0), QStringLiteral("Done"));
    bar.SetRangeAndStep(10, 5, 2);
    EXPECT_EQ(bar.GetMin(), 5);
    EXPECT_EQ(bar.GetMax(), 10);
    EXPECT_EQ(bar.GetStep(), 2);
    EXPECT_EQ(bar.GetPos(), 5);
}

// A shown main window whose status bar the bars take their place in.
class StatusProgressInMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.LoadFrame(128));
        app.m_pMainWnd = &frame;
        frame.resize(900, 500);
        frame.show();
    }
    void TearDown() override { app.m_pMainWnd = nullptr; }

    ScopedSettings settings;
    CTarvoApp app{QStringLiteral("/nonexistent")};
    CMainFrame frame;
};

TEST_F(StatusProgressInMainWindow, InTheFirstPaneOfTheMainWindow)
{
    app.SetPaneText(0, QStringLiteral("Done"));
    QPointer<QProgressBar> widget;
    {
        CStatusProgressCtrl bar(QStringLiteral("Inquiry execution"), 110, 0, 1);
        widget = bar.Bar();
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->parentWidget(), frame.statusBar());
        EXPECT_EQ(widget->objectName(), QStringLiteral("1"));
        EXPECT_FALSE(widget->isVisible());
        EXPECT_EQ(widget->minimum(), 0);
        EXPECT_EQ(widget->maximum(), 110);
        // The bar starts after the caption and is 12 pixels high.
        const int w = QFontMetrics(frame.font()).horizontalAdvance(QStringLiteral("Inquiry execution"));
        EXPECT_EQ(widget->geometry().left(), w);
        EXPECT_EQ(widget->geometry().height(), 12);
        bar.Show();
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(frame.Pane(0)->text(), QStringLiteral("Inquiry execution"));
        bar.StepIt();
        EXPECT_EQ(widget->value(), 1);
        bar.Hide();
        EXPECT_FALSE(widget->isVisible());
        EXPECT_EQ(frame.Pane(0)->text(), QStringLiteral("Done"));
        bar.Show();
    }
    // Destruction removes the bar and leaves the pane's text alone.
    EXPECT_FALSE(widget);
    EXPECT_EQ(frame.Pane(0)->text(), QStringLiteral("Inquiry execution"));
}

namespace {
// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

TEST_F(StatusProgressInMainWindow, AStepIsPaintedWithTheNextRepaintNotAtOnce)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CStatusProgressCtrl bar(QStringLiteral("Inquiry execution"), 110, 0, 1);
    bar.Show();
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar.Bar()->installEventFilter(&counter);
    for (int i = 0; i < 55; ++i)
        bar.StepIt();
    EXPECT_EQ(counter.paints, 0) << "each step would flush a repaint of its own";
    EXPECT_EQ(bar.Bar()->value(), 55);
    EXPECT_TRUE(bar.Bar()->updatesEnabled());
    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1) << "the bar shows the steps at the next repaint";
    bar.Bar()->removeEventFilter(&counter);
}
