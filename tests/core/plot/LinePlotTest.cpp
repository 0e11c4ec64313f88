// The plot engine without a window: layout, columns, zoom, picking,
// stepping, the marker, damaged input and the drawing into an image.
#include "plot/LinePlot.h"
#include "plot/PlotAxis.h"
#include "plot/PlotExport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One spectral line as a test writes it: wavelength, intensity and element symbol. Its index in
// the vector becomes its point index in the plot, which NearestLine later returns.
struct Line {
    double x;
    double y;
    const char* symbol;
};

// A plot of these lines in a client area of the given size, laid out.
CLinePlot MakePlot(const std::vector<Line>& lines, QSize client = QSize(580, 300))
{
    // Attach has to come before ComputeRanges, because ComputeRanges also lays the plot out and
    // needs the client area for that. The tests therefore read m_bLaidOut, axes and columns
    // straight from the returned plot.
    CLinePlot plot;
    // An active plot has a white background, which keeps the grey of the empty state
    // distinguishable.
    plot.m_bActive = true;
    plot.Attach(QRect(QPoint(0, 0), client));
    plot.SetPointCount(static_cast<unsigned>(lines.size()));
    for (unsigned i = 0; i < lines.size(); ++i)
        plot.SetPoint(i, lines[i].x, lines[i].y, QString::fromLatin1(lines[i].symbol));
    plot.ComputeRanges();
    return plot;
}

// Paints the plot into an image as large as its client area, so plot coordinates can be used
// directly as pixel coordinates. The image starts out black, so a pixel that Paint leaves alone
// counts as neither white nor grey.
QImage Draw(const CLinePlot& plot)
{
    QImage image(plot.ClientRect().size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    plot.Paint(painter);
    return image;
}

// Counts exact matches only; a pixel blended from two colours is not counted. Comparing the result
// with width times height proves that one colour covers the whole image.
int CountColour(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

// The colours that Paint is expected to use: blue for lines, red for the marked element and the
// marker, white behind an active plot, grey behind an inactive or empty one.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
} // namespace

// Halves go towards plus infinity, not away from zero: -0.5 gives 0 while 2.5 gives 3. Values
// outside int end at its limits and NaN gives 0, so a pixel computed from wild input is still a
// defined int.
TEST(HalfUpInt, RoundsHalvesUpAndClampsWhatNoIntHolds)
{
    EXPECT_EQ(HalfUpInt(2.4), 2);
    EXPECT_EQ(HalfUpInt(2.5), 3);
    EXPECT_EQ(HalfUpInt(-0.5), 0);
    EXPECT_EQ(HalfUpInt(-0.6), -1);
    EXPECT_EQ(HalfUpInt(1e300), INT_MAX);
    EXPECT_EQ(HalfUpInt(-1e300), INT_MIN);
    EXPECT_EQ(HalfUpInt(kNaN), 0);
}

TEST(FindAxisStep, TakesTheFirstStepThatReachesWithinTheTicks)
{
    double step = 0, start = 0;
    // Ten steps of 10 span exactly the 100 wanted, so reaching the upper end counts as enough.
    ASSERT_TRUE(FindAxisStep(2000, 2100, 10, step, start));
    EXPECT_EQ(step, 10);
    EXPECT_EQ(start, 2000);
    // The range is 1.0 wide, yet ten steps of 0.1 are too short: the start is rounded down to
    // 2003.0 and they end at 2004.0, below 2004.05. The next step, 0.2, reaches 2005.
    ASSERT_TRUE(FindAxisStep(2003.05, 2004.05, 10, step, start));
    EXPECT_DOUBLE_EQ(step, 0.2);
    EXPECT_DOUBLE_EQ(start, 2003);
    // The 32-bit intensities of the lines database find a step.
    ASSERT_TRUE(FindAxisStep(0, 2147483647.0, 13, step, start));
    // Thirteen steps of 1e8 end at 1.3e9, short of the maximum; of 2e8 they would reach 2.6e9.
    EXPECT_EQ(step, 2e8);
    EXPECT_FALSE(FindAxisStep(0, 1e11, 10, step, start)) << "beyond ten steps of the largest step";
    EXPECT_FALSE(FindAxisStep(0, kNaN, 10, step, start));
}

// The reference layout that other tests build on: 500 pixels for 100 angstroms, hence 5 pixels per
// angstrom and 50 per step of 10.
TEST(LinePlotLayout, TwoThousandToTwentyOneHundredOverFiveHundredPixels)
{
    CLinePlot plot = MakePlot({{2000.0, 10, "Fe"}, {2050.0, 40, "Fe"}, {2100.0, 20, "Cu"}});
    ASSERT_TRUE(plot.m_bLaidOut);
    EXPECT_EQ(plot.left, 50);
    EXPECT_EQ(plot.right - plot.left, 500);
    EXPECT_EQ(plot.stepX, 10);
    EXPECT_EQ(plot.axisXMin, 2000);
    EXPECT_EQ(plot.axisXMax, 2100);
    EXPECT_EQ(plot.nTicksX, 10);
    EXPECT_EQ(plot.nTickPixelsX, 50);
    const std::vector<AxisLabel> labels = plot.HorizontalLabels();
    // Ten steps have eleven labels, since both ends of the axis get one.
    ASSERT_EQ(labels.size(), 11u);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].pos, 50 + 50 * static_cast<int>(i));
        EXPECT_EQ(labels[i].text, QString::number(2000 + 10 * static_cast<int>(i)));
    }
    // 265 pixels give at most 13 steps of intensity: 0 to 40 in steps of 5.
    EXPECT_EQ(plot.stepY, 5);
    // The axis starts at the lowest intensity, 10, because that is already a multiple of 5. Six
    // steps of 5 then end at 40, where thirteen steps of 2 would stop at 36.
    EXPECT_EQ(plot.axisYMin, 10);
    EXPECT_EQ(plot.axisYMax, 40);
    EXPECT_EQ(plot.VerticalLabels().front().text, QStringLiteral("10"));
    // Vertical labels run from the foot of the axis upwards, so the last one stands at the top
    // edge.
    EXPECT_EQ(plot.VerticalLabels().back().pos, plot.top);
}

// A single line has a range of zero width, which no scale can be computed from. Both axes are
// widened by 0.01, the smallest step, and the labels show two decimals to match.
TEST(LinePlotLayout, ASingleLineGetsOneStepEachWay)
{
    CLinePlot plot = MakePlot({{2000.0, 50, "Fe"}});
    ASSERT_TRUE(plot.m_bLaidOut);
    EXPECT_EQ(plot.nTicksX, 1);
    EXPECT_DOUBLE_EQ(plot.stepX, 0.01);
    EXPECT_DOUBLE_EQ(plot.axisXMin, 2000);
    EXPECT_DOUBLE_EQ(plot.axisXMax, 2000.01);
    EXPECT_EQ(plot.nTicksY, 1);
    EXPECT_DOUBLE_EQ(plot.axisYMin, 49.99) << "a positive intensity widens downwards";
    EXPECT_DOUBLE_EQ(plot.axisYMax, 50);
    EXPECT_EQ(plot.HorizontalLabels().front().text, QStringLiteral("2000.00"));
    // The line stands at the left end, reaching the top.
    ASSERT_TRUE(plot.Columns().front().present);
    EXPECT_EQ(plot.Columns().front().top, plot.top);
}

TEST(LinePlotLayout, AllZeroIntensitiesGiveAnAxisToAHundredthAndTicksBelowIt)
{
    CLinePlot plot = MakePlot({{3000.0, 0, "Fe"}, {3050.0, 0, "Cu"}});
    ASSERT_TRUE(plot.m_bLaidOut);
    EXPECT_EQ(plot.axisYMin, 0);
    EXPECT_DOUBLE_EQ(plot.axisYMax, 0.01);
    EXPECT_EQ(plot.VerticalLabels().back().text, QStringLiteral("0.01"));
    int present = 0;
    for (const PlotColumn& c : plot.Columns())
        if (c.present) {
            ++present;
            // A column with top equal to bottom is still present; the flag, not the height, says
            // that a line is there.
            EXPECT_EQ(c.top, plot.bottom);
        }
    EXPECT_EQ(present, 2);

    const QImage image = Draw(plot);
    // The line at 3000 is the axis minimum, so it falls into column 0, on the left edge itself.
    const int x = plot.left + 0;
    EXPECT_EQ(image.pixelColor(x, plot.bottom), kBlue);
    EXPECT_EQ(image.pixelColor(x, plot.bottom + 1), kBlue);
    EXPECT_NE(image.pixelColor(x, plot.bottom + 2), kBlue) << "two pixels, not three";
    EXPECT_NE(image.pixelColor(x, plot.bottom - 1), kBlue) << "nothing above the axis";
}

// A client size and whether it leaves room for a plot. The name becomes part of the test name, so
// it must be unique and hold only letters, digits or underscores.
struct ClientCase {
    const char* name;
    QSize client;
    bool laidOut;
};

class LinePlotClient : public ::testing::TestWithParam<ClientCase> {};

TEST_P(LinePlotClient, LaysOutOnlyWhereThePlotAreaIsNotReversed)
{
    const ClientCase& c = GetParam();
    CLinePlot plot = MakePlot({{2000.0, 10, "Fe"}, {2100.0, 20, "Cu"}}, c.client);
    EXPECT_EQ(plot.m_bLaidOut, c.laidOut);
    // The edges are compared only when the layout succeeded; without one, the check is on what is
    // painted.
    if (plot.m_bLaidOut) {
        EXPECT_LT(plot.left, plot.right);
        EXPECT_LT(plot.top, plot.bottom);
        EXPECT_LE(plot.right, c.client.width());
        EXPECT_LE(plot.bottom, c.client.height());
    } else {
        // Nothing but the grey empty state, and no bar outside the window.
        const QImage image = Draw(plot);
        EXPECT_EQ(CountColour(image, kGrey), image.width() * image.height());
    }
}

// The cases sit on both sides of each limit. A width of 580 leaves 500 pixels for the plot, so the
// side margins take 80: at 80 they meet, at 60 they overlap, and at 130 the remaining 50 pixels
// hold one step.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LinePlotClient,
    ::testing::Values(ClientCase{"Normal", {580, 300}, true}, ClientCase{"NarrowerThan40", {39, 300}, false},
                      ClientCase{"LowerThan40", {580, 39}, false},
                      ClientCase{"MarginsOverlapSideways", {60, 300}, false},
                      ClientCase{"MarginsMeetSideways", {80, 300}, false}, ClientCase{"OneStepWide", {130, 300}, true},
                      ClientCase{"TooLowForOneStep", {580, 40}, false}, ClientCase{"OneStepHigh", {580, 45}, true}),
    [](const ::testing::TestParamInfo<ClientCase>& info) { return std::string(info.param.name); });

TEST(LinePlotLayout, WithoutAWindowOrPointsNothingIsLaidOut)
{
    CLinePlot plot = MakePlot({{2000.0, 10, "Fe"}});
    // Points and ranges outlive Detach: after the next Attach, Layout alone brings the plot back,
    // without SetPoint or ComputeRanges being called again.
    plot.Detach();
    plot.Layout();
    EXPECT_FALSE(plot.m_bLaidOut);
    plot.Attach(QRect(0, 0, 580, 300));
    plot.Layout();
    EXPECT_TRUE(plot.m_bLaidOut);
    plot.ClearPoints();
    plot.Layout();
    EXPECT_FALSE(plot.m_bLaidOut);
    // A failed layout must also drop the old columns, or Paint and other readers could work with
    // those of the previous points.
    EXPECT_TRUE(plot.Columns().empty());
}

TEST(LinePlotLayout, ARangeNoStepFitsGivesTheEmptyState)
{
    // The range of 1e12 is more than ten of the largest steps, so FindAxisStep fails and the plot
    // falls back to the empty state. That state is grey even though the plot is active.
    CLinePlot plot = MakePlot({{0.0, 10, "Fe"}, {1e12, 20, "Cu"}});
    EXPECT_FALSE(plot.m_bLaidOut);
    EXPECT_EQ(CountColour(Draw(plot), kGrey), 580 * 300);
}

TEST(LinePlotLayout, IntensitiesOfThirtyTwoBitsAreLaidOut)
{
    CLinePlot plot = MakePlot({{3000.0, 2.0e9, "U"}, {3001.0, 10, "U"}});
    ASSERT_TRUE(plot.m_bLaidOut);
    EXPECT_GE(plot.axisYMax, 2.0e9);
}

TEST(LinePlotLayout, HugeValuesWithoutWholeStepsGiveTheEmptyStateWithoutDividingByZero)
{
    // 1e17 + 0.01 is 1e17 again: the widened axis would have no width.
    CLinePlot plot = MakePlot({{1e17, 10, "Fe"}});
    // Doubles near 1e17 are 16 apart, so adding 0.01 changes nothing. Converting pixels and
    // zooming both need a layout and must refuse without one instead of using a scale of zero
    // width.
    EXPECT_FALSE(plot.m_bLaidOut);
    double wave = 0, intensity = 0;
    EXPECT_FALSE(plot.PixelToValue(100, 100, wave, intensity));
    EXPECT_FALSE(plot.ZoomToRect(60, 20, 300, 200));
}

// The points are set by hand here because MakePlot would fill every index, and this test needs one
// that stays unset.
TEST(LinePlotPoints, DamagedAndUnsetPointsAreLeftOutOfRangesColumnsPickingAndStepping)
{
    CLinePlot plot;
    plot.Attach(QRect(0, 0, 580, 300));
    plot.SetPointCount(8);
    plot.SetPoint(0, 2000, 10, QStringLiteral("Fe"));
    plot.SetPoint(1, kNaN, 5, QStringLiteral("Fe"));
    plot.SetPoint(2, 2050, kInf, QStringLiteral("Fe"));
    plot.SetPoint(3, -1, 3, QStringLiteral("Cu"));
    plot.SetPoint(4, 2090, -4, QStringLiteral("Cu"));
    plot.SetPoint(5, kInf, 7, QStringLiteral("Cu"));
    // Point 6 is never set.
    plot.SetPoint(7, 2100, 20, QStringLiteral("Cu"));
    // Eight points have the indexes 0 to 7, so index 8 is refused.
    EXPECT_FALSE(plot.SetPoint(8, 2100, 20, QStringLiteral("Cu")));
    plot.ComputeRanges();

    ASSERT_TRUE(plot.m_bLaidOut);
    // Two of the eight points are usable, 0 and 7. The others have a NaN, infinite or negative
    // value or were never set.
    EXPECT_EQ(plot.Sorted().size(), 2u);
    EXPECT_EQ(plot.dataXMin, 2000);
    EXPECT_EQ(plot.dataXMax, 2100);
    EXPECT_EQ(plot.dataYMin, 10);
    EXPECT_EQ(plot.dataYMax, 20);
    int present = 0;
    for (const PlotColumn& c : plot.Columns())
        present += c.present;
    EXPECT_EQ(present, 2);
    // Points 0 and 7 are both 50 angstroms away, and against 1e308 their intensities differ
    // equally as doubles, so the first wins. Point 2 lies exactly at 2050 and would win on
    // wavelength if it took part.
    EXPECT_EQ(plot.NearestLine(2050, 1e308), 0) << "the infinite point is never the nearest";
    // These are the exact values of the damaged point 3, which must not be found even so.
    EXPECT_EQ(plot.NearestLine(-1, 3), 0);
    plot.MarkElement(QStringLiteral("Cu"));
    present = 0;
    for (const PlotColumn& c : plot.ElementColumns())
        present += c.present;
    // Three of the points set as Cu are damaged, which leaves the line at 2100.
    EXPECT_EQ(present, 1);
    double x = 2000, y = 10;
    ASSERT_TRUE(plot.NextLine(x, y));
    EXPECT_EQ(x, 2100);
    EXPECT_FALSE(plot.NextLine(x, y));
    // The image is not examined; painting only has to get through with damaged points in the list.
    Draw(plot);
}

// Unlike a plot without points, this one has a point count of three, so an empty state decided by
// the count alone would be missed. Index -1 means no line found.
TEST(LinePlotPoints, OnlyDamagedPointsLeaveTheEmptyStateAndPickingAndSteppingDoNothing)
{
    CLinePlot plot = MakePlot({{kNaN, 1, "Fe"}, {-5, 1, "Fe"}, {2000, kNaN, "Fe"}});
    EXPECT_FALSE(plot.m_bLaidOut);
    EXPECT_EQ(plot.NearestLine(2000, 1), -1);
    double x = 2000, y = 1;
    EXPECT_FALSE(plot.NextLine(x, y));
    EXPECT_FALSE(plot.PreviousLine(x, y));
    EXPECT_EQ(CountColour(Draw(plot), kGrey), 580 * 300);
}

TEST(LinePlotPoints, ALongerSymbolIsCutToThreeCharactersAndComparedSo)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2010, 10, "Abcdef"}, {2020, 10, "Abc"}, {2030, 10, "F"}});
    // The points are held by reference, so the changes MarkElement makes to the selected flags
    // show up here without fetching them again.
    const auto& points = plot.Points();
    // Three characters and a closing zero fill the four places.
    EXPECT_EQ(points[1].symbol, (std::array<char16_t, 4>{u'A', u'b', u'c', 0}));
    plot.MarkElement(QStringLiteral("Fe"));
    EXPECT_EQ(points[0].selected, 1);
    EXPECT_EQ(points[3].selected, 0) << "F is not Fe";
    // The name to mark is cut in the same way as the stored symbols, so Abcdef matches both Abcdef
    // and Abc. Marking a new element also clears the flags of the previous one.
    plot.MarkElement(QStringLiteral("Abcdef"));
    EXPECT_EQ(points[1].selected, 1);
    EXPECT_EQ(points[2].selected, 1);
    EXPECT_EQ(points[0].selected, 0);
}

TEST(LinePlotColumns, ManyLinesInOneColumnGiveOneBarToTheTallest)
{
    // 100 A over 500 pixels: these lines share the column of 2050.
    CLinePlot plot =
        MakePlot({{2000, 1, "Fe"}, {2050.0, 10, "Fe"}, {2050.05, 30, "Cu"}, {2049.95, 20, "Ni"}, {2100, 40, "Fe"}});
    ASSERT_TRUE(plot.m_bLaidOut);
    // One column for each pixel including both edges, so 501 for a width of 500.
    EXPECT_EQ(plot.Columns().size(), static_cast<size_t>(plot.right - plot.left + 1));
    const PlotColumn& c = plot.Columns()[250];
    ASSERT_TRUE(c.present);
    const double sy = (plot.bottom - plot.top) / (plot.axisYMax - plot.axisYMin);
    // The tallest of the three is 30, which is neither the first nor the last given, so a column
    // that merely kept one of those would fail.
    EXPECT_EQ(c.top, plot.bottom - HalfUpInt((30 - plot.axisYMin) * sy));
    int present = 0;
    for (const PlotColumn& col : plot.Columns())
        present += col.present;
    // Columns 0, 250 and 500; the two lines hidden behind the tallest add none.
    EXPECT_EQ(present, 3);
}

// Marker and marked element exclude each other: setting one switches the other off, in both
// directions.
TEST(LinePlotColumns, MarkingShowsTheElementInRedAndTheMarkerHidesIt)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2050, 40, "Cu"}, {2100, 20, "Fe"}});
    plot.SetMarker(2050, 40);
    plot.MarkElement(QStringLiteral("Fe"));
    EXPECT_TRUE(plot.m_bShowElement);
    EXPECT_FALSE(plot.m_bShowMarker);
    ASSERT_TRUE(plot.ElementColumns().front().present);
    EXPECT_FALSE(plot.ElementColumns()[250].present);
    QImage image = Draw(plot);
    // The Fe line at 2000 has the lowest intensity and so no height above the axis. The one at
    // 2100 rises a third of the way, (20 - 10) / (40 - 10), so five pixels above the foot is
    // inside its bar.
    EXPECT_EQ(image.pixelColor(plot.left + 500, plot.bottom - 5), kRed);
    EXPECT_EQ(image.pixelColor(plot.left + 250, plot.bottom - 5), kBlue);

    plot.SetMarker(2050, 25);
    EXPECT_FALSE(plot.m_bShowElement);
    EXPECT_TRUE(plot.m_bShowMarker);
    image = Draw(plot);
    EXPECT_NE(image.pixelColor(plot.left + 500, plot.bottom - 5), kRed);
    // The dotted crosshair: red dots along the marker's column and row.
    int dots = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
        dots += image.pixelColor(plot.left + 250, y) == kRed ? 1 : 0;
    // The bounds only require a dotted line: more than a quarter of the pixels red, but not all of
    // them. The exact dot pattern is left open.
    EXPECT_GT(dots, (plot.bottom - plot.top) / 4);
    EXPECT_LT(dots, plot.bottom - plot.top);
    // The marker's row is computed with the same rounding as the columns; being one pixel off
    // would miss the horizontal dots altogether. Intensity 25 lies halfway between 10 and 40.
    const int py =
        plot.bottom - HalfUpInt((25 - plot.axisYMin) * (plot.bottom - plot.top) / (plot.axisYMax - plot.axisYMin));
    dots = 0;
    for (int x = plot.left; x < plot.right; ++x)
        dots += image.pixelColor(x, py) == kRed ? 1 : 0;
    EXPECT_GT(dots, 100);
}

TEST(LinePlotColumns, AMarkerOnlyInsideTheIntensityRangeDrawsNothing)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2100, 20, "Fe"}});
    // Intensity 15 is on the axis but wavelength 5000 is not. A marker needs both, or a lone
    // horizontal line would be drawn.
    plot.SetMarker(5000, 15);
    EXPECT_EQ(CountColour(Draw(plot), kRed), 0);
    plot.SetMarker(-1, -1);
    EXPECT_EQ(CountColour(Draw(plot), kRed), 0);
    CLinePlot empty;
    empty.SetMarker(2000, 10);
    EXPECT_FALSE(empty.m_bShowMarker) << "with no points the marker has no meaning";
}

TEST(LinePlotDrawing, WhiteWhileActiveGreyOtherwiseWithTheLinesKept)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2100, 20, "Fe"}});
    QImage image = Draw(plot);
    // This pixel lies in the margin, where no grid or line can cover the background.
    EXPECT_EQ(image.pixelColor(5, 5), kWhite);
    EXPECT_EQ(image.pixelColor(plot.left + 500, plot.bottom - 5), kBlue);
    // One pixel right of the edge on the top grid line, beside the line at 2000, so neither the
    // frame column nor a bar is read.
    EXPECT_EQ(image.pixelColor(plot.left + 1, plot.top), QColor(150, 150, 150)) << "grid";
    plot.m_bActive = false;
    image = Draw(plot);
    EXPECT_EQ(image.pixelColor(5, 5), kGrey);
    EXPECT_EQ(image.pixelColor(plot.left + 500, plot.bottom - 5), kBlue);
}

TEST(LinePlotZoom, DraggingPastTheLeftEdgeZoomsFromThePlotsLeftEdgeToTheStart)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2100, 20, "Fe"}});
    // Started at 2050 A, ended 40 pixels left of the window.
    ASSERT_TRUE(plot.ZoomToRect(300, 20, -40, 250));
    EXPECT_DOUBLE_EQ(plot.zoomXMin, 2000);
    EXPECT_DOUBLE_EQ(plot.zoomXMax, 2050);
    EXPECT_TRUE(plot.m_bLaidOut);
    EXPECT_EQ(plot.axisXMin, 2000);
    EXPECT_EQ(plot.axisXMax, 2050);
    EXPECT_EQ(plot.stepX, 5);
}

// Either side being four pixels or less is enough to refuse, so a click with a shaky hand does not
// zoom. A refused band leaves the zoom range as it was.
TEST(LinePlotZoom, ARubberBandOfFourPixelsOrLessDoesNotZoom)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2100, 20, "Fe"}});
    EXPECT_FALSE(plot.ZoomToRect(100, 100, 104, 200));
    EXPECT_FALSE(plot.ZoomToRect(100, 100, 300, 96));
    // The band is 42 pixels wide as dragged, but only the part from the left edge at 50 counts, so
    // the size is judged after clipping.
    EXPECT_FALSE(plot.ZoomToRect(10, 100, 52, 200)) << "four pixels once clipped to the plot";
    EXPECT_EQ(plot.zoomXMin, 2000);
    EXPECT_EQ(plot.zoomXMax, 2100);
    EXPECT_TRUE(plot.ZoomToRect(100, 100, 105, 200));
}

TEST(LinePlotZoom, ZoomOutReturnsToTheDataRange)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2100, 20, "Fe"}});
    ASSERT_TRUE(plot.ZoomToRect(100, 30, 200, 200));
    // Makes sure the zoom really changed the axis; otherwise the checks after ZoomOut would pass
    // without it doing anything.
    EXPECT_NE(plot.axisXMax, 2100);
    plot.ZoomOut();
    EXPECT_EQ(plot.zoomXMin, plot.dataXMin);
    EXPECT_EQ(plot.zoomYMax, plot.dataYMax);
    EXPECT_EQ(plot.axisXMin, 2000);
    EXPECT_EQ(plot.axisXMax, 2100);
}

TEST(LinePlotZoom, ZoomingOnAndOnStopsAtOneHundredthAndNeverBreaksTheLayout)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2000.004, 12, "Cu"}, {2100, 20, "Fe"}});
    for (int i = 0; i < 40; ++i) {
        // Five pixels each way at the left bottom corner, narrower than any step.
        plot.ZoomToRect(plot.left, plot.bottom, plot.left + 5, plot.bottom - 5);
        ASSERT_TRUE(plot.m_bLaidOut) << "after zoom " << i;
        ASSERT_GE(plot.nTicksX, 1);
        ASSERT_GE(plot.stepX, 0.01);
    }
    EXPECT_DOUBLE_EQ(plot.stepX, 0.01);
    EXPECT_LE(plot.zoomXMax - plot.zoomXMin, 0.01);
    Draw(plot);
    plot.ZoomOut();
    EXPECT_EQ(plot.axisXMax, 2100);
}

TEST(LinePlotPicking, PixelToValueIsInsideThePlotWithItsBorders)
{
    CLinePlot plot = MakePlot({{2000, 0, "Fe"}, {2100, 100, "Fe"}});
    double wave = 0, intensity = 0;
    ASSERT_TRUE(plot.PixelToValue(plot.left, plot.bottom, wave, intensity));
    // At the origin the pixel offset is zero, so the value is exact; at the far corner it passes
    // through the scale and is compared with tolerance. Intensity grows upwards, so the bottom
    // edge is the minimum.
    EXPECT_EQ(wave, plot.axisXMin);
    EXPECT_EQ(intensity, plot.axisYMin);
    ASSERT_TRUE(plot.PixelToValue(plot.right, plot.top, wave, intensity));
    EXPECT_DOUBLE_EQ(wave, plot.axisXMax);
    EXPECT_DOUBLE_EQ(intensity, plot.axisYMax);
    EXPECT_FALSE(plot.PixelToValue(plot.left - 1, plot.bottom, wave, intensity));
    EXPECT_FALSE(plot.PixelToValue(plot.left, plot.bottom + 1, wave, intensity));
}

TEST(LinePlotPicking, BetweenTwoLinesOfOneWavelengthTheNearerInIntensityWins)
{
    CLinePlot plot = MakePlot({{3000, 100, "Fe"}, {3100, 300, "Ni"}, {3000, 500, "Cu"}, {3000.5, 350, "Zn"}});
    EXPECT_EQ(plot.NearestLine(3000.01, 350), 2);
    EXPECT_EQ(plot.NearestLine(3000.01, 250), 0);
    EXPECT_EQ(plot.NearestLine(3000, 300), 0) << "a full tie takes the first";
    EXPECT_EQ(plot.NearestLine(3000.4, 0), 3) << "wavelength decides before intensity";
}

// A marker position, the direction to step, and the line expected. When found is false, x and y
// are placeholders that the test does not compare.
struct StepCase {
    const char* name;
    bool next;
    double markerX;
    double markerY;
    bool found;
    double x;
    double y;
};

class LinePlotStepping : public ::testing::TestWithParam<StepCase> {};

TEST_P(LinePlotStepping, StepsInWavelengthThenIntensityOrder)
{
    const StepCase& c = GetParam();
    // In result order (by element), not in wavelength order.
    CLinePlot plot = MakePlot({{3100, 5, "Cu"}, {3000, 20, "Cu"}, {3000, 10, "Fe"}, {3200, 1, "Fe"}});
    // The stepping methods take the marker in these two variables and write the line they found
    // back into them.
    double x = c.markerX, y = c.markerY;
    EXPECT_EQ(c.next ? plot.NextLine(x, y) : plot.PreviousLine(x, y), c.found);
    if (c.found) {
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// A marker that matches no line has no neighbours: stepping right then starts at the first line
// and left at the last. So from 3150 left goes to 3200, not to the nearer 3100.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePlotStepping,
    ::testing::Values(StepCase{"RightFromTheFirst", true, 3000, 10, true, 3000, 20},
                      StepCase{"RightOverTheSameWavelength", true, 3000, 20, true, 3100, 5},
                      StepCase{"RightOnTheLastDoesNothing", true, 3200, 1, false, 0, 0},
                      StepCase{"RightWithoutAMatchingMarkerTakesTheFirst", true, -1, -1, true, 3000, 10},
                      StepCase{"RightMatchesWithinATenBillionth", true, 3100 + 5e-11, 5 - 5e-11, true, 3200, 1},
                      StepCase{"LeftFromTheLast", false, 3200, 1, true, 3100, 5},
                      StepCase{"LeftOnTheFirstDoesNothing", false, 3000, 10, false, 0, 0},
                      StepCase{"LeftWithoutAMatchingMarkerTakesTheLast", false, 3150, 5, true, 3200, 1}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(LinePlotPicking, WithNoPointsPickingAndSteppingDoNothing)
{
    CLinePlot plot;
    plot.Attach(QRect(0, 0, 580, 300));
    plot.ComputeRanges();
    EXPECT_FALSE(plot.m_bLaidOut);
    EXPECT_EQ(plot.NearestLine(2000, 10), -1);
    double x = 0, y = 0;
    EXPECT_FALSE(plot.NextLine(x, y));
    EXPECT_FALSE(plot.ZoomToRect(60, 20, 300, 200));
    // ZoomOut has no data range to return to here and must leave the empty state as it is.
    plot.ZoomOut();
    EXPECT_EQ(CountColour(Draw(plot), kGrey), 580 * 300);
}

// The labels are centred on IntensityLabelX, so the left margin has to grow with their width. Both
// kinds of axis are tried because they choose different labels.
TEST(LinePlotIntensityAxis, TheLeftMarginFitsTheWidestLabel)
{
    for (bool logarithmic : {false, true}) {
        CLinePlot plot = MakePlot({{3000.0, 1.0, "U"}, {3001.0, 1.0e9, "U"}, {3002.0, 2.5e5, "U"}});
        plot.SetLogIntensity(logarithmic);
        ASSERT_TRUE(plot.m_bLaidOut);
        const QFontMetrics fm(plot.m_font);
        for (const AxisLabel& label : plot.VerticalLabels()) {
            const int width = fm.horizontalAdvance(label.text);
            EXPECT_GE(plot.IntensityLabelX() - width / 2, plot.ClientRect().left()) << label.text.toStdString();
            // The half width is rounded up on this side, so an odd pixel cannot touch the axis.
            EXPECT_LT(plot.IntensityLabelX() + (width + 1) / 2, plot.left) << label.text.toStdString();
        }
        // Large intensities are written out in full, without an exponent, which makes this the
        // widest label.
        EXPECT_EQ(plot.VerticalLabels().back().text, QStringLiteral("1000000000"));
    }
    // Short labels keep the margin of 50 pixels.
    EXPECT_EQ(MakePlot({{2000.0, 10, "Fe"}, {2100.0, 40, "Fe"}}).left, 50);
}

TEST(LinePlotIntensityAxis, ALogarithmicAxisHasWholeDecades)
{
    CLinePlot plot = MakePlot({{3000.0, 1.0, "U"}, {3001.0, 1.0e3, "U"}, {3002.0, 1.0e9, "U"}, {3003.0, 0.0, "U"}});
    // Switching the scale lays the plot out again by itself; no call to ComputeRanges is needed.
    plot.SetLogIntensity(true);
    ASSERT_TRUE(plot.m_bLaidOut);
    EXPECT_TRUE(plot.IsLogIntensity());
    // 265 pixels hold 13 steps: the nine decades from 1 to 1e9, one each.
    EXPECT_EQ(plot.axisYMin, 1.0);
    EXPECT_EQ(plot.axisYMax, 1.0e9);
    EXPECT_EQ(plot.nTicksY, 9);
    const std::vector<AxisLabel> labels = plot.VerticalLabels();
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[0].text, QStringLiteral("1"));
    EXPECT_EQ(labels[3].text, QStringLiteral("1000"));
    EXPECT_EQ(labels[3].pos, plot.bottom - 3 * plot.nTickPixelsY);
    // 1000 stands a third of the way up; the line without intensity as a
    // tick at the foot; 1 at the foot too, but as a line of the axis minimum.
    const double sx = (plot.right - plot.left) / (plot.axisXMax - plot.axisXMin);
    const auto column = [&](double x) {
        // Finds the column of a wavelength with the same scale and rounding as the layout.
        return plot.Columns()[static_cast<size_t>(HalfUpInt((x - plot.axisXMin) * sx))];
    };
    EXPECT_EQ(column(3001.0).top, plot.bottom - 3 * plot.nTickPixelsY);
    EXPECT_EQ(column(3002.0).top, plot.top);
    ASSERT_TRUE(column(3003.0).present);
    EXPECT_EQ(column(3003.0).top, plot.bottom);
    // Picking reads the decades back.
    double wave = 0, intensity = 0;
    ASSERT_TRUE(plot.PixelToValue(plot.left, plot.bottom - 3 * plot.nTickPixelsY, wave, intensity));
    EXPECT_NEAR(intensity, 1000.0, 1e-6);
    // Both lines are 0.5 angstrom away. In decades 2e8 is 8.3, so 1e9 is 0.7 away and 1000 is 5.3;
    // on a linear scale 1000 would be the nearer.
    EXPECT_EQ(plot.NearestLine(3001.5, 2e8), 2) << "nearer 1e9 than 1000 in decades";
    // A zoom keeps to decades; back to even steps, the axis is linear again.
    ASSERT_TRUE(plot.ZoomToRect(plot.left, plot.top, plot.right, plot.bottom - 3 * plot.nTickPixelsY));
    EXPECT_EQ(plot.axisYMin, 1000.0);
    plot.SetLogIntensity(false);
    ASSERT_TRUE(plot.m_bLaidOut);
    // The zoom range from 1000 to 1e9 is kept, but a linear axis starts at a multiple of its step,
    // and below 1000 that is 0.
    EXPECT_EQ(plot.VerticalLabels().front().text, QStringLiteral("0"));
    // Intensities below 1 get decades below 1.
    CLinePlot weak = MakePlot({{3000.0, 0.05, "U"}, {3001.0, 20, "U"}});
    weak.SetLogIntensity(true);
    ASSERT_TRUE(weak.m_bLaidOut);
    // The axis is widened to whole decades on both sides: 0.05 down to 0.01 and 20 up to 100.
    EXPECT_EQ(weak.VerticalLabels().front().text, QStringLiteral("0.01"));
    EXPECT_EQ(weak.VerticalLabels().back().text, QStringLiteral("100"));
}

TEST(LinePlotPictures, ThePictureLeavesTheMarkerOutAndTheElementIn)
{
    CLinePlot plot = MakePlot({{2000, 10, "Fe"}, {2050, 40, "Cu"}, {2100, 20, "Fe"}});
    plot.SetMarker(2050, 25);
    // PlotAtSize returns a separate plot laid out for the new size, so leaving out the marker
    // there does not touch the plot on screen.
    const CLinePlot picture = PlotAtSize(plot, QSize(640, 320));
    ASSERT_TRUE(picture.m_bLaidOut);
    EXPECT_EQ(CountColour(PlotImage(picture), kRed), 0);
    EXPECT_FALSE(PlotSvg(picture, QStringLiteral("t")).contains("#ff0000"));
    EXPECT_TRUE(plot.m_bShowMarker) << "the window keeps its marker";
    EXPECT_GT(CountColour(Draw(plot), kRed), 100);

    plot.MarkElement(QStringLiteral("Fe"));
    EXPECT_GT(CountColour(PlotImage(PlotAtSize(plot, QSize(640, 320))), kRed), 10) << "the element's lines stay red";
}

namespace {
struct OrderCase {
    const char* name;
    int runs;       // points come in this many runs in wavelength order; 0: in no order
    int tiesPerRun; // lines of one wavelength with falling intensities in each run
};

class LinePlotOrder : public ::testing::TestWithParam<OrderCase> {};
} // namespace

TEST_P(LinePlotOrder, PointsInAnyOrderAreSortedByWavelengthThenIntensity)
{
    const OrderCase& c = GetParam();
    // Points as a search hands them over: each element's lines in wavelength
    // order, one element after the other (or shuffled).
    std::vector<Line> lines;
    unsigned seed = 7;
    // A small generator with a fixed seed, so a failure comes back with the same points on each
    // run. Unsigned overflow wraps by definition.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const int runs = c.runs > 0 ? c.runs : 1;
    for (int r = 0; r < runs; ++r) {
        double x = 2000 + static_cast<int>(next() % 1000);
        for (int i = 0; i < 300; ++i) {
            // The step can be 0, so equal wavelengths with intensities in any order also occur
            // inside a run.
            x += (next() % 50) * 0.01;
            lines.push_back({x, static_cast<double>(next() % 500), "Fe"});
        }
        // Equal wavelengths with falling intensities: the run is in order by wavelength but not by
        // intensity, so sorting that looked only at wavelength would leave these reversed.
        for (int t = 0; t < c.tiesPerRun; ++t)
            lines.push_back({x + 1, 100.0 - t, "Fe"});
    }
    // Shuffles from the end, swapping each place with one at or before it.
    if (c.runs == 0)
        for (size_t i = lines.size(); i > 1; --i)
            std::swap(lines[i - 1], lines[next() % i]);
    const CLinePlot plot = MakePlot(lines);
    std::vector<std::pair<double, double>> expected;
    for (const Line& l : lines)
        expected.emplace_back(l.x, l.y);
    // Pairs compare by their first member and then by the second, which is the order the plot has
    // to produce.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(plot.Sorted().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Exact comparison is right here, since the values are only moved, never computed with.
        // ASSERT stops at the first wrong place instead of reporting thousands.
        ASSERT_EQ(plot.Sorted()[i].x, expected[i].first) << i;
        ASSERT_EQ(plot.Sorted()[i].y, expected[i].second) << i;
    }
    EXPECT_EQ(plot.dataXMin, expected.front().first);
    EXPECT_EQ(plot.dataXMax, expected.back().first);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePlotOrder,
                         ::testing::Values(OrderCase{"OneRun", 1, 0}, OrderCase{"ManyRuns", 37, 0},
                                           OrderCase{"RunsWithTies", 9, 4}, OrderCase{"NoOrder", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
