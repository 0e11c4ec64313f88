// The graph view offscreen, over a real search: zoom, zoom out, picking
// through the result table, stepping, the grey state, pane and help
// commands, the marked element and the pictures.
#include "views/GraphView.h"
#include "ScopedSettings.h"
#include "SearchFixture.h"
#include "platform/FrameWnd.h"
#include "platform/Help.h"
#include "platform/ModalRun.h"
#include "platform/ProgramMessage.h"
#include "plot/PlotAxis.h"
#include "resources/ResourceIds.h"
#include "views/GraphImageDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The filter window as far as the graph sees it: it records the pane
// messages the graph sends.
class TestFrame : public QWidget, public CFrameWnd {
public:
    // Holds the two raw arguments of a pane message. view is the sender's CView address, and
    // previous is 0 for a move to the next pane and 1 for a move to the previous one.
    struct PaneMessage {
        quintptr view;
        qintptr previous;
    };
    std::vector<PaneMessage> m_messages;

protected:
    // The cast is valid because ProgramMessageOf has already identified the event. The values are
    // copied out, since the event does not outlive its delivery. Other events must reach QWidget,
    // or the frame would not show and paint as a normal window.
    bool event(QEvent* e) override
    {
        if (ProgramMessageOf(e) == UM_NEXTPANE) {
            const auto* m = static_cast<CProgramMessageEvent*>(e);
            m_messages.push_back({m->WParam(), m->LParam()});
            return true;
        }
        return QWidget::event(e);
    }
};

// The result table as far as the graph needs it: selecting a row reports the
// row's line to the document, as the table's selection handling does, and
// the keys it gets are recorded.
class SelectingTable : public QWidget, public FakeResultTable {
public:
    explicit SelectingTable(ViewLog& log) : FakeResultTable(log) {}
    // Gives the graph a real widget to hand keys to, so that they arrive in keyPressEvent below.
    QWidget* GetWidget() override { return this; }
    void SelectAndFocusRow(int row) override
    {
        // The base class records the row first, then the line goes to the document. This closes
        // the loop the tests rely on: a pick in the graph selects a row here, the document gets a
        // new current line, and the graph moves its marker. If LineAt finds no line for the row,
        // the current line stays as it was.
        FakeResultTable::SelectAndFocusRow(row);
        auto* doc = static_cast<CTarvoDoc*>(GetDocument());
        double wave = 0, intensity = 0;
        QString element;
        if (doc->ResultModel().LineAt(row, wave, intensity, element))
            doc->SetCurrentLine(wave, intensity, element);
    }
    std::vector<int> m_keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { m_keys.push_back(e->key()); }
};

struct GraphWindow {
    ViewLog log;
    FakeElementList list{log};
    FakeCriteriaForm form{log};
    FakeLocalView local{log};
    SelectingTable table{log};
    TestFrame frame;
    CGraphView* graph = new CGraphView(&frame);

    void Attach(CTarvoDoc& doc)
    {
        list.SetDocument(&doc);
        form.SetDocument(&doc);
        local.SetDocument(&doc);
        table.SetDocument(&doc);
        graph->SetDocument(&doc);
        for (int i = 0; i < doc.FilterElements().GetSize(); ++i)
            list.m_checks.push_back(doc.FilterElements().GetAt(i)->m_bChecked);
        // The form takes the criteria over at this moment, so they must be set on the document
        // before Attach is called, as OpenWindow does.
        form.m_criteria = doc.Criteria();
    }
};

// Backgrounds are white when the graph is active and grey when it is not. Lines are blue, and red
// is for the marker and the lines of a marked element. The tests compare pixels for exact
// equality, so a change of shade in the drawing fails them.
const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// The group's lines over 2500 to 3500 A in 500 pixels, 0 to 1000 in 260.
class GraphViewTest : public SearchFixture {
protected:
    void TearDown() override
    {
        // Scripts and responders are installed through free functions, and some capture a test's
        // locals by reference. Those locals are gone when the test body has returned, so both
        // hooks are cleared here.
        SetModalScript(nullptr);
        SetHelpResponder(nullptr);
        // The views were given the document's address in Attach, so they go before the base class
        // tears down.
        m_window.reset();
        SearchFixture::TearDown();
    }

    void OpenWindow()
    {
        m_doc = std::make_unique<CTarvoDoc>(*m_app);
        // The outer loop runs over the symbols, so the elements enter the filter in the order Cu,
        // Fe, Ni, whatever their order in the application's list.
        for (const char* s : {"Cu", "Fe", "Ni"})
            for (const ElementInfo& e : m_app->m_aElements)
                if (e.symbol == QLatin1String(s))
                    m_doc->AddElement(e.symbol, e.name, e.z);
        FilterCriteria c = FilterCriteria::WholeWaveLengths(m_app->m_limits);
        c.m_fDelta = 0.1f;
        m_doc->SetCriteria(c);
        // The SVG case of the save test looks for the words "Copper lines" from this title in the
        // written file.
        m_doc->SetTitle(QStringLiteral("Copper lines [Metals - Inclusive]"));
        m_window = std::make_unique<GraphWindow>();
        m_window->Attach(*m_doc);
        // The frame has no layout, so the graph gets its size by hand and a test can resize it
        // directly. At 580 by 300 the margins take 80 pixels of the width and leave 500 for the
        // plot, which is 2 A to a pixel.
        m_window->frame.resize(580, 300);
        m_window->graph->setGeometry(0, 0, 580, 300);
        m_window->frame.show();
    }

    // The result is void because a failed ASSERT returns from the enclosing function. It ends this
    // helper and not the test that called it.
    void Apply()
    {
        ASSERT_TRUE(m_doc->ApplyFilter());
        ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    }

    CGraphView& Graph() { return *m_window->graph; }
    // This refers to the live plot. A value to be compared across a zoom or resize has to be
    // copied first.
    const CLinePlot& Plot() { return Graph().Plot(); }
    // The newest row is at the back. Applying the filter adds a row too, so tests that expect no
    // pick compare the size before and after instead of looking for an empty list.
    std::vector<int>& Selected() { return m_window->table.m_selected; }

    QPoint PixelOf(double wave, double intensity)
    {
        // Maps a line to widget pixels with the current axes, so it needs a laid out plot with a
        // linear intensity axis, and its results are outdated after a zoom. On the full axes
        // 3414.76 lies 914.76 * 500 / 1000 = 457.38, so 457 pixels, right of the left edge.
        // Intensity 500 lies 130 pixels above the bottom; it is subtracted because y grows
        // downwards.
        const CLinePlot& p = Plot();
        return QPoint(p.left + HalfUpInt((wave - p.axisXMin) * (p.right - p.left) / (p.axisXMax - p.axisXMin)),
                      p.bottom - HalfUpInt((intensity - p.axisYMin) * (p.bottom - p.top) / (p.axisYMax - p.axisYMin)));
    }

    // sendEvent delivers at once, so the graph has handled the event when this returns. Following
    // Qt's convention, button is the one that changed and buttons are those held afterwards: a
    // move has no changed button, and a release has none held.
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(point), QPointF(Graph().mapToGlobal(point)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&Graph(), &event);
    }
    // The halfway move gives the graph an intermediate position, as a real drag would, before the
    // end point that counts.
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Repeats the sequence Qt delivers for a real double click, including the plain click that
    // comes first. That click has no movement and so must not zoom.
    void DoubleClick(QPoint at)
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // No release follows, so the graph has to act on the press itself.
    void RightClick(QPoint at) { Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton); }
    // The key goes straight to the graph, so the tests do not depend on which widget has the
    // focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&Graph(), &event);
    }
    // grab paints the widget anew, so there is no need to wait for a pending repaint.
    QImage Picture() { return Graph().grab().toImage(); }

    // The marker the graph shows, or (-2, -2) when it shows none.
    std::pair<double, double> Marker()
    {
        // Minus 2 keeps a hidden marker apart from the -1 that a test gives the document when no
        // line is current.
        if (!Plot().m_bShowMarker)
            return {-2, -2};
        return {Plot().markerX, Plot().markerY};
    }

    std::unique_ptr<GraphWindow> m_window;
};
} // namespace

TEST_F(GraphViewTest, BeforeTheFirstApplyTheGraphIsGreyAndTakesNoInput)
{
    OpenWindow();
    EXPECT_FALSE(Graph().isEnabled());
    // The point (5, 5) lies in the margin, left of the plot's edge at 50, so it shows the
    // background and not a line.
    EXPECT_EQ(Picture().pixelColor(5, 5), kGrey);
    CCmdUI ui(ID_GRAPH_COPY);
    // The query enters at the document and has to be passed on to the graph, as it would be with
    // another pane active.
    m_doc->OnCmdMsg(ID_GRAPH_COPY, CmdCode::UpdateUI, &ui);
    EXPECT_FALSE(ui.m_bEnabled) << "no picture without a plot";
}

TEST_F(GraphViewTest, ApplyDrawsTheFoundLinesWithTheMarkerOnTheFirstRow)
{
    OpenWindow();
    Apply();
    EXPECT_TRUE(Graph().isEnabled());
    ASSERT_TRUE(Plot().m_bLaidOut);
    EXPECT_EQ(Plot().m_nPoints, 7u);
    EXPECT_EQ(Plot().axisXMin, 2500);
    EXPECT_EQ(Plot().axisXMax, 3500);
    EXPECT_EQ(Plot().axisYMax, 1000);
    // The table selects row 0 (Cu 3000.00, 20): the marker goes there.
    EXPECT_EQ(Marker(), (std::pair<double, double>{3000.0, 20.0}));
    const QImage image = Picture();
    EXPECT_EQ(image.pixelColor(5, 5), kWhite);
    // This line reaches up to 1000, so a sample at half its height hits the stroke, well clear of
    // the marker's crosshair at 3000 A and intensity 20.
    EXPECT_EQ(image.pixelColor(PixelOf(3414.76, 500)), kBlue);
    CCmdUI ui(ID_GRAPH_SAVE_IMAGE);
    m_doc->OnCmdMsg(ID_GRAPH_SAVE_IMAGE, CmdCode::UpdateUI, &ui);
    EXPECT_TRUE(ui.m_bEnabled);
}

// The points the graph held at each of its paints.
class PaintedPoints : public QObject {
public:
    explicit PaintedPoints(const CLinePlot& plot) : m_plot(plot) {}
    std::vector<unsigned> points;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            points.push_back(m_plot.m_nPoints);
        return false;
    }

private:
    const CLinePlot& m_plot;
};

TEST_F(GraphViewTest, TheFoundLinesArePaintedWithTheWindowAfterTheSearchNotInAPaintOfTheirOwn)
{
    OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window->frame));
    QCoreApplication::processEvents();
    PaintedPoints painted(Plot());
    Graph().installEventFilter(&painted);
    Apply();
    for (unsigned points : painted.points)
        EXPECT_EQ(points, 0u) << "only the cleared graph is painted while the search runs";
    QCoreApplication::processEvents();
    ASSERT_FALSE(painted.points.empty());
    EXPECT_EQ(painted.points.back(), 7u);
    Graph().removeEventFilter(&painted);
}

TEST_F(GraphViewTest, ARejectedApplyKeepsTheGraph)
{
    OpenWindow();
    Apply();
    m_window->form.m_bReject = true;
    // Called directly because the Apply helper asserts success, and here the form turns the
    // criteria down.
    m_doc->ApplyFilter();
    EXPECT_EQ(Plot().m_nPoints, 7u);
    EXPECT_TRUE(Graph().isEnabled());
    EXPECT_EQ(Picture().pixelColor(PixelOf(3414.76, 500)), kBlue);
}

TEST_F(GraphViewTest, DraggingZoomsAndTheRightButtonZoomsOut)
{
    OpenWindow();
    Apply();
    Drag(PixelOf(3200, 600), PixelOf(3300, 100));
    // The tolerances are about one pixel: 2 A across and 1000 / 260, or roughly 3.85, in
    // intensity. The axis may reach a little beyond the zoomed range to end on round values, hence
    // the looser limits below.
    EXPECT_NEAR(Plot().zoomXMin, 3200, 2.0);
    EXPECT_NEAR(Plot().zoomXMax, 3300, 2.0);
    EXPECT_NEAR(Plot().zoomYMax, 600, 4.0);
    EXPECT_GE(Plot().axisXMin, 3190);
    EXPECT_LE(Plot().axisXMax, 3310);
    EXPECT_TRUE(Graph().isEnabled());

    // One right click returns to the full range, and the zoom limits go back to those of the data.
    RightClick(QPoint(300, 100));
    EXPECT_EQ(Plot().axisXMin, 2500);
    EXPECT_EQ(Plot().axisXMax, 3500);
    EXPECT_EQ(Plot().zoomXMin, Plot().dataXMin);
}

TEST_F(GraphViewTest, DraggingPastTheLeftEdgeZoomsFromThePlotsEdgeToTheStart)
{
    OpenWindow();
    Apply();
    // The plot starts at pixel 50, so pixel 300 is 250 pixels in and stands for 2500 + 250 * 2 =
    // 3000 A. The drag runs leftwards, so its start becomes the upper limit, and the end at -60 is
    // held at the plot's edge.
    Drag(QPoint(300, 100), QPoint(-60, 250));
    EXPECT_EQ(Plot().zoomXMin, 2500);
    EXPECT_DOUBLE_EQ(Plot().zoomXMax, 3000);
}

TEST_F(GraphViewTest, AClickOrATinyDragDoesNotZoom)
{
    OpenWindow();
    Apply();
    Drag(QPoint(300, 100), QPoint(300, 100));
    // Three pixels across are too few for a zoom, although the drag is 100 pixels high.
    Drag(QPoint(300, 100), QPoint(303, 200));
    EXPECT_EQ(Plot().axisXMin, 2500);
    EXPECT_EQ(Plot().axisXMax, 3500);
}

TEST_F(GraphViewTest, APickSelectsTheLineInTheTableWhichPutsTheMarkerOnIt)
{
    OpenWindow();
    Apply();
    // Applying the filter has already made calls on the table. Without this, first() below would
    // not be a call of the pick.
    m_window->log.calls.clear();
    // The click falls 5 pixels below the line's tip at 500. The marker must then stand on the
    // line's own values and not on the clicked point.
    DoubleClick(PixelOf(3247.54, 480));
    EXPECT_EQ(m_window->log.calls.first(), QStringLiteral("Table.ClearSelection"));
    EXPECT_TRUE(m_window->log.calls.contains(QStringLiteral("Table.SelectAndFocusRow(1)")));
    EXPECT_EQ(m_window->log.calls.last(), QStringLiteral("Table.ActivateTable"));
    EXPECT_EQ(Marker(), (std::pair<double, double>{3247.54, 500.0}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone again";
    // The dotted crosshair stands on the picked line.
    const QImage image = Picture();
    const int px = PixelOf(3247.54, 0).x();
    int red = 0;
    for (int y = Plot().top; y < Plot().bottom; ++y)
        red += image.pixelColor(px, y) == kRed ? 1 : 0;
    // The crosshair is dotted, so the red pixels of the column are counted instead of expecting a
    // solid line.
    EXPECT_GT(red, 20);
}

TEST_F(GraphViewTest, APickBetweenTwoLinesOfOneWavelengthTakesTheNearerIntensity)
{
    OpenWindow();
    Apply();
    // Cu 3000.00 at 20 (row 0) and Fe 3000.00 at its spark intensity 50
    // (row 4), since it has no arc intensity.
    DoubleClick(PixelOf(3000, 44));
    // The click at 44 is 6 away from 50 and 24 from 20, so the Fe line wins. The next one at 26 is
    // 6 away from 20 and 24 from 50, which gives Cu.
    EXPECT_EQ(Selected().back(), 4);
    DoubleClick(PixelOf(3000, 26));
    EXPECT_EQ(Selected().back(), 0);
}

TEST_F(GraphViewTest, APickOutsideThePlotDoesNothing)
{
    OpenWindow();
    Apply();
    const size_t before = Selected().size();
    DoubleClick(QPoint(10, 100));
    DoubleClick(QPoint(300, Plot().bottom + 5));
    EXPECT_EQ(Selected().size(), before);
}

// The order of steps differs from that of the rows: row 3 holds the shortest wavelength, and rows
// 0, 4 and 5 follow one another around 3000 A.
TEST_F(GraphViewTest, ArrowsStepInWavelengthOrderThroughTheTable)
{
    OpenWindow();
    Apply();
    // From Cu 3000.00 (20): Fe 3000.00 at its spark intensity 50 above it,
    // then Ni 3000.05, and back.
    Key(Qt::Key_Right);
    EXPECT_EQ(Selected().back(), 4);
    EXPECT_EQ(Marker(), (std::pair<double, double>{3000.0, 50.0}));
    Key(Qt::Key_Right);
    EXPECT_EQ(Selected().back(), 5);
    EXPECT_EQ(Marker(), (std::pair<double, double>{3000.05, 50.0}));
    Key(Qt::Key_Left);
    EXPECT_EQ(Selected().back(), 4);
    Key(Qt::Key_Left);
    EXPECT_EQ(Selected().back(), 0);

    // The last line in wavelength order: Right does nothing.
    DoubleClick(PixelOf(3414.76, 1000));
    ASSERT_EQ(Selected().back(), 6);
    const size_t before = Selected().size();
    Key(Qt::Key_Right);
    EXPECT_EQ(Selected().size(), before);

    // No line under the marker: Right takes the first line, Fe 2599.40.
    m_doc->SetCurrentLine(-1.0, -1.0);
    Key(Qt::Key_Right);
    EXPECT_EQ(Selected().back(), 3);
}

TEST_F(GraphViewTest, AChangeOfCriteriaTurnsTheGraphGreyAndDeafUntilTheNextApply)
{
    OpenWindow();
    Apply();
    // What the filter window does on a changed criterion.
    Graph().SetGraphActive(false);
    EXPECT_FALSE(Graph().isEnabled());
    QImage image = Picture();
    EXPECT_EQ(image.pixelColor(5, 5), kGrey);
    EXPECT_EQ(image.pixelColor(PixelOf(3414.76, 500)), kBlue) << "the lines stay";

    const size_t selected = Selected().size();
    // The positions would zoom or pick in an active graph. The events go straight to the widget,
    // but Qt's QWidget drops mouse and key input while it is disabled.
    Drag(PixelOf(3200, 600), PixelOf(3300, 100));
    DoubleClick(PixelOf(3247.54, 480));
    Key(Qt::Key_Right);
    RightClick(QPoint(300, 100));
    EXPECT_EQ(Plot().axisXMin, 2500);
    EXPECT_EQ(Plot().axisXMax, 3500);
    EXPECT_EQ(Selected().size(), selected);
    // The element list does not mark anything in a grey graph.
    m_doc->SetCurrentElement(m_doc->FindElement(QStringLiteral("Ni")), true);
    EXPECT_FALSE(Plot().m_bShowElement);

    Apply();
    EXPECT_TRUE(Graph().isEnabled());
    EXPECT_EQ(Picture().pixelColor(5, 5), kWhite);
}

TEST_F(GraphViewTest, TheCurrentElementOfTheListTurnsRed)
{
    OpenWindow();
    Apply();
    m_doc->SetCurrentElement(m_doc->FindElement(QStringLiteral("Ni")), true);
    EXPECT_TRUE(Plot().m_bShowElement);
    // The marked element and the marker exclude each other: choosing one hides the other.
    EXPECT_FALSE(Plot().m_bShowMarker);
    QImage image = Picture();
    EXPECT_EQ(image.pixelColor(PixelOf(3414.76, 500)), kRed);
    // Sampled at 250 because this line reaches only 500. It does not belong to Ni and so stays
    // blue.
    EXPECT_EQ(image.pixelColor(PixelOf(3247.54, 250)), kBlue);

    // A line chosen in the table shows the marker instead.
    DoubleClick(PixelOf(3247.54, 480));
    EXPECT_FALSE(Plot().m_bShowElement);
    image = Picture();
    EXPECT_EQ(image.pixelColor(PixelOf(3414.76, 500)), kBlue);
}

TEST_F(GraphViewTest, UpAndDownGoToTheTableAndF6MovesThePane)
{
    OpenWindow();
    Apply();
    Key(Qt::Key_Up);
    Key(Qt::Key_Down);
    // Left and Right are the graph's own keys, while Up and Down must arrive in the table's widget
    // in the order they were pressed.
    EXPECT_EQ(m_window->table.m_keys, (std::vector<int>{Qt::Key_Up, Qt::Key_Down}));

    Key(Qt::Key_F6);
    Key(Qt::Key_F6, Qt::ShiftModifier);
    Graph().OnCmdMsg(ID_PREV_PANE, CmdCode::Command, nullptr);
    const auto& sent = m_window->frame.m_messages;
    // No event loop runs before this check, so the graph has to send its pane messages and not
    // post them.
    ASSERT_EQ(sent.size(), 3u);
    // The graph is a widget as well as a CView, and the addresses of two bases can differ. Casting
    // to CView first gives the address the message carries.
    const auto view = reinterpret_cast<quintptr>(static_cast<CView*>(&Graph()));
    EXPECT_EQ(sent[0].view, view);
    EXPECT_EQ(sent[0].previous, 0);
    EXPECT_EQ(sent[1].previous, 1);
    EXPECT_EQ(sent[2].previous, 1);
}

TEST_F(GraphViewTest, F1ShowsTheGraphsTopic)
{
    OpenWindow();
    std::vector<std::pair<unsigned, unsigned>> requests;
    SetHelpResponder([&](unsigned context, unsigned command) { requests.emplace_back(context, command); });
    // No filter has been applied, so help must answer while the graph is still disabled.
    EXPECT_TRUE(Graph().OnCmdMsg(ID_HELP, CmdCode::Command, nullptr));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, 0x20077u);
    EXPECT_EQ(requests[0].second, HELP_CONTEXT);
    EXPECT_TRUE(HelpTopicHtml(0x20077).contains(QLatin1String("The line graph")));
    EXPECT_FALSE(Graph().whatsThis().isEmpty());
}

TEST_F(GraphViewTest, TheActivePaneHasTheOutline)
{
    OpenWindow();
    Apply();
    m_window->frame.SetActiveView(&Graph());
    QImage image = Picture();
    // Both samples lie one pixel inside a corner. The outline is dark at the top left and light at
    // the bottom right, so two colours are checked.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(64, 0, 64));
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(250, 250, 250));
    m_window->frame.SetActiveView(&m_window->table);
    image = Picture();
    EXPECT_EQ(image.pixelColor(1, 1), kWhite);
}

TEST_F(GraphViewTest, CopyPutsTheWindowsPictureOnTheClipboardFromAnyPane)
{
    OpenWindow();
    Apply();
    // Emptied first, so that a picture left by an earlier test cannot satisfy the checks.
    QApplication::clipboard()->clear();
    // Through the document: the result table may be the active pane.
    EXPECT_TRUE(m_doc->OnCmdMsg(ID_GRAPH_COPY, CmdCode::Command, nullptr));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(image.size(), QSize(580, 300));
    EXPECT_EQ(image.pixelColor(PixelOf(3414.76, 500)), kBlue);
    const QByteArray svg = mime->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
}

TEST_F(GraphViewTest, CopyAtASizeDrawsTheSameZoomAtThatSize)
{
    OpenWindow();
    Apply();
    Drag(PixelOf(3200, 600), PixelOf(3300, 100));
    const double zoomMin = Plot().axisXMin;
    // The script stands in for the user: it fills in the size dialog and accepts it, and rejects a
    // dialog of another type.
    SetModalScript([](QDialog& dialog) {
        auto* size = dynamic_cast<CGraphImageDlg*>(&dialog);
        if (!size)
            return int(QDialog::Rejected);
        size->findChild<QSpinBox*>(QStringLiteral("Width"))->setValue(1200);
        size->findChild<QSpinBox*>(QStringLiteral("Height"))->setValue(600);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(m_doc->OnCmdMsg(ID_GRAPH_COPY_SIZED, CmdCode::Command, nullptr));
    const QImage image = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
    EXPECT_EQ(image.size(), QSize(1200, 600));
    // The larger picture needs a layout of its own; using the window's plot for it would change
    // what is on screen.
    EXPECT_EQ(Plot().axisXMin, zoomMin) << "the window keeps its own layout";
    EXPECT_EQ(Plot().ClientRect().size(), QSize(580, 300));
}

TEST_F(GraphViewTest, APictureTooSmallForAPlotIsRefusedWithAMessage)
{
    OpenWindow();
    Apply();
    QApplication::clipboard()->clear();
    // The height is that of the window, so the width alone is the reason for the refusal: 60
    // pixels are fewer than the 80 the margins need.
    EXPECT_FALSE(Graph().CopyGraph(QSize(60, 300)));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_boxes.LastText().contains(QLatin1String("60 by 300"))) << m_boxes.LastText().toStdString();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(!mime || !mime->hasImage());
}

// file is the name entered in the file dialog and filter the type chosen there, while written is
// the name expected on disk. name becomes part of the test's name, for which GoogleTest wants
// letters and digits.
struct SaveCase {
    const char* name;
    const char* file;
    const char* filter;
    const char* written;
};

class GraphViewSave : public GraphViewTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(GraphViewSave, SavesAPngOrSvgOfTheGivenSize)
{
    const SaveCase& c = GetParam();
    QTemporaryDir dir;
    OpenWindow();
    Apply();
    const QString chosen = dir.filePath(QLatin1String(c.file));
    // The save opens a file dialog and a size dialog, and this one script serves both. It tells
    // them apart by type, so their order does not matter.
    SetModalScript([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectNameFilter(QLatin1String(c.filter));
            files->selectFile(chosen);
            return int(QDialog::Accepted);
        }
        dialog.findChild<QSpinBox*>(QStringLiteral("Width"))->setValue(800);
        dialog.findChild<QSpinBox*>(QStringLiteral("Height"))->setValue(400);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(m_doc->OnCmdMsg(ID_GRAPH_SAVE_IMAGE, CmdCode::Command, nullptr));
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    const QString written = dir.filePath(QLatin1String(c.written));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
    const QByteArray bytes = file.readAll();
    if (written.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(bytes);
        ASSERT_TRUE(svg.isValid());
        EXPECT_EQ(svg.defaultSize(), QSize(800, 400));
        // The axes name the unit and the intensity drawn.
        EXPECT_TRUE(bytes.contains(QStringLiteral("\u00c5").toUtf8()));
        EXPECT_TRUE(bytes.contains(">Arc, else Spark<"));
        EXPECT_TRUE(bytes.contains("Copper lines"));
    } else {
        // Naming the format makes the load fail if the contents do not match the .png suffix.
        const QImage image = QImage::fromData(bytes, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(800, 400));
        EXPECT_EQ(image.pixelColor(5, 5), kWhite);
    }
}

// A known suffix decides the format even against the chosen filter, so graph.SVG becomes an SVG
// under the PNG filter. An unknown one is kept and the filter's suffix added, which turns
// graph.jpg into graph.jpg.svg.
INSTANTIATE_TEST_SUITE_P(
    Files, GraphViewSave,
    ::testing::Values(SaveCase{"Png", "graph.png", "PNG image (*.png)", "graph.png"},
                      SaveCase{"Svg", "graph.svg", "SVG drawing (*.svg)", "graph.svg"},
                      SaveCase{"SvgSuffixInAnyCase", "graph.SVG", "PNG image (*.png)", "graph.SVG"},
                      SaveCase{"OtherSuffixGetsTheFiltersOne", "graph.jpg", "SVG drawing (*.svg)", "graph.jpg.svg"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(GraphViewTest, AFailedSaveSaysWhyAndLeavesNoFile)
{
    OpenWindow();
    Apply();
    QTemporaryDir dir;
    // The folder "missing" is not created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing/graph.png"));
    EXPECT_FALSE(Graph().SaveGraph(path));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_boxes.LastText().startsWith(QLatin1String("The graph could not be saved to")))
        << m_boxes.LastText().toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GraphViewTest, ResizingLaysOutAgainAndATinyWindowIsGrey)
{
    OpenWindow();
    Apply();
    // 1000 pixels take 20 steps: 50 A from 2550, 18 steps of 55 pixels.
    Graph().resize(1080, 300);
    EXPECT_EQ(Plot().stepX, 50);
    // Steps are whole pixels: 1000 / 18 gives 55, and 18 * 55 = 990, so the plot is 10 pixels
    // narrower than the space it has.
    EXPECT_EQ(Plot().right - Plot().left, 990);
    EXPECT_TRUE(Graph().isEnabled());
    // At 70 pixels the margins alone do not fit. The graph is disabled but keeps its lines, so the
    // return to 580 enables it without another Apply.
    Graph().resize(70, 300);
    EXPECT_FALSE(Plot().m_bLaidOut);
    EXPECT_FALSE(Graph().isEnabled());
    const QImage image = Picture();
    EXPECT_EQ(image.pixelColor(35, 150), kGrey);
    Graph().resize(580, 300);
    EXPECT_TRUE(Graph().isEnabled());
}

TEST_F(GraphViewTest, TheLogarithmicAxisIsACheckedCommandKeptForTheNextGraph)
{
    ScopedSettings settings;
    OpenWindow();
    Apply();
    CCmdUI ui(ID_GRAPH_LOG_INTENSITY);
    ASSERT_TRUE(m_doc->OnCmdMsg(ID_GRAPH_LOG_INTENSITY, CmdCode::UpdateUI, &ui));
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 0);
    // From any pane, through the document.
    EXPECT_TRUE(m_doc->OnCmdMsg(ID_GRAPH_LOG_INTENSITY, CmdCode::Command, nullptr));
    EXPECT_TRUE(Plot().IsLogIntensity());
    EXPECT_TRUE(Plot().m_bLaidOut);
    // A logarithmic axis cannot begin at 0 as the linear one does. It starts at 10, the power of
    // ten below the 20 of Cu 3000.00.
    EXPECT_EQ(Plot().VerticalLabels().front().text, QStringLiteral("10"));
    CCmdUI checked(ID_GRAPH_LOG_INTENSITY);
    m_doc->OnCmdMsg(ID_GRAPH_LOG_INTENSITY, CmdCode::UpdateUI, &checked);
    EXPECT_EQ(checked.m_nCheck, 1);
    // This view has neither parent nor document, so it can know the choice only from what the
    // command stored.
    CGraphView next;
    EXPECT_TRUE(next.Plot().IsLogIntensity()) << "a new graph starts with the last choice";
    EXPECT_TRUE(m_doc->OnCmdMsg(ID_GRAPH_LOG_INTENSITY, CmdCode::Command, nullptr));
    EXPECT_FALSE(Plot().IsLogIntensity());
    // Switching off must be stored as well, or this new view would still start with the
    // logarithmic axis.
    EXPECT_FALSE(CGraphView().Plot().IsLogIntensity());
}
