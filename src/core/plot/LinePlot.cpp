#include "plot/LinePlot.h"

#include "plot/PlotAxis.h"

#include <QFontMetrics>
#include <QLine>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Margins of the plot area inside the client rectangle.
constexpr int kMarginLeft = 50;
constexpr int kMarginRight = 30;
constexpr int kMarginTop = 10;
constexpr int kMarginBottom = 25;
constexpr int kMinClient = 40;
// Marker values within this distance count as the line's own.
constexpr double kSameValue = 1e-10;

// A strict order, as std::sort and std::inplace_merge require. NaN would break it, which is why
// ComputeRanges admits only drawable points.
bool PairBefore(const PlotPair& a, const PlotPair& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Sorts by wavelength, then intensity. The points of a search come in runs
// already in that order (each element's lines by wavelength), so the runs
// are merged, which costs far less than sorting anew; many short runs are
// sorted.
void SortPairs(std::vector<PlotPair>& pairs)
{
    // Holds the index at which each ascending run begins; a new run starts wherever a pair sorts
    // before its predecessor.
    std::vector<size_t> starts{0};
    for (size_t i = 1; i < pairs.size(); ++i)
        if (PairBefore(pairs[i], pairs[i - 1]))
            starts.push_back(i);
    // The limit grows with the data: 128 pairs are merged with up to 3 runs and sorted from 4 runs
    // on.
    if (starts.size() > 1 + pairs.size() / 64) {
        std::sort(pairs.begin(), pairs.end(), PairBefore);
        return;
    }
    // With the end added as a last boundary, run r spans starts[r] to starts[r + 1]. Each pass
    // merges neighbouring runs: boundaries 0, 50, 90, 192 become 0, 90, 192 and then 0, 192, where
    // the loop stops.
    starts.push_back(pairs.size());
    while (starts.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t r = 0; r + 2 < starts.size(); r += 2) {
            std::inplace_merge(pairs.begin() + static_cast<std::ptrdiff_t>(starts[r]),
                               pairs.begin() + static_cast<std::ptrdiff_t>(starts[r + 1]),
                               pairs.begin() + static_cast<std::ptrdiff_t>(starts[r + 2]), PairBefore);
            merged.push_back(starts[r + 2]);
        }
        // An odd run at the end had no partner. Its start is already the last boundary, so only
        // its end must be added to carry it into the next pass.
        if (merged.back() != pairs.size())
            merged.push_back(pairs.size());
        starts = std::move(merged);
    }
}

// The step decides the decimals, so labels show no more digits than they need: step 50 gives
// "450", step 0.5 gives "450.5" and step 0.02 gives "450.52".
const char* LabelFormat(double step)
{
    if (step >= 1)
        return "%4.0f";
    if (step >= 0.1)
        return "%4.1f";
    return "%4.2f";
}

// 10^e as the axis writes it: "1000", "1", "0.01".
QString DecadeText(int e)
{
    if (e >= 0)
        return QLatin1Char('1') + QString(e, QLatin1Char('0'));
    // For e = -2 one zero goes between "0." and "1"; for e = -1 none does, giving "0.1".
    return QStringLiteral("0.") + QString(-e - 1, QLatin1Char('0')) + QLatin1Char('1');
}

// Rounds towards minus infinity, where plain integer division rounds towards zero: -3 by 2 gives
// -2, not -1. The divisor b must be positive. Negating argument and result rounds up instead, as
// the decade axis does for its upper end.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

CLinePlot::CLinePlot()
    : m_penLines(QColor(0, 0, 255), 1, Qt::SolidLine, Qt::FlatCap),
      m_penElement(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::FlatCap),
      m_penGrid(QColor(150, 150, 150), 1, Qt::SolidLine, Qt::FlatCap),
      m_penMarker(QColor(255, 0, 0), 1, Qt::DotLine, Qt::FlatCap), m_font(QStringLiteral("MS Sans Serif"))
{
    // 8 points on the screens the layout's margins were made for.
    m_font.setStyleHint(QFont::SansSerif);
    // A pixel size keeps the text in proportion to the margins, which are pixel constants too,
    // whatever the resolution of the paint device.
    m_font.setPixelSize(11);
}

CLinePlot::~CLinePlot() = default;

// Only records the rectangle. After a resize the axes and columns still belong to the old size
// until Layout runs.
void CLinePlot::Attach(const QRect& client)
{
    m_rectClient = client;
    m_bAttached = true;
}

// Points and zoom window survive, so a new Attach followed by Layout brings back the same view.
void CLinePlot::Detach()
{
    m_bAttached = false;
    m_bLaidOut = false;
}

bool CLinePlot::IsDrawable(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0;
}

void CLinePlot::ClearPoints()
{
    m_pPoints = {};
    m_pSorted = {};
    m_bSorted = false;
    m_nDrawable = 0;
    m_pColumns = {};
    m_pElementColumns = {};
    m_nPoints = 0;
    m_bShowElement = false;
    m_bLaidOut = false;
}

void CLinePlot::SetPointCount(unsigned n)
{
    ClearPoints();
    m_pPoints.assign(n, PlotPoint{});
    // Set after ClearPoints, which zeroes the count.
    m_nPoints = n;
}

// Unused places stay zero, so whole arrays can be compared: "Fe" becomes F, e, 0, 0. Points and
// the symbol searched for must both pass through here, or a long symbol would never match its
// shortened copy.
std::array<char16_t, 4> CLinePlot::SymbolField(const QString& symbol)
{
    std::array<char16_t, 4> field{};
    const qsizetype n = std::min<qsizetype>(symbol.size(), 3);
    for (qsizetype i = 0; i < n; ++i)
        field[static_cast<size_t>(i)] = symbol.at(i).unicode();
    return field;
}

bool CLinePlot::SetPoint(unsigned i, double x, double y, const QString& symbol)
{
    if (i >= m_nPoints)
        return false;
    PlotPoint& p = m_pPoints[i];
    p.x = x;
    p.y = y;
    p.symbol = SymbolField(symbol);
    // A rewritten point loses its mark until MarkElement runs again.
    p.selected = 0;
    return true;
}

void CLinePlot::SetLogIntensity(bool logarithmic)
{
    if (m_bLogIntensity == logarithmic)
        return;
    m_bLogIntensity = logarithmic;
    Layout();
}

void CLinePlot::ComputeRanges()
{
    if (m_nPoints == 0)
        return;
    // The ranges in one pass over the points; the sorted pairs are made when
    // first needed.
    m_pSorted = {};
    m_bSorted = false;
    m_nDrawable = 0;
    m_dMinPositiveY = 0;
    for (const PlotPoint& p : m_pPoints) {
        if (!IsDrawable(p.x, p.y))
            continue;
        if (m_nDrawable++ == 0) {
            dataXMin = dataXMax = p.x;
            dataYMin = dataYMax = p.y;
        } else {
            dataXMin = std::min(dataXMin, p.x);
            dataXMax = std::max(dataXMax, p.x);
            // As a search for the extremes finds them: the first least, the last greatest.
            if (p.y < dataYMin)
                dataYMin = p.y;
            if (!(p.y < dataYMax))
                dataYMax = p.y;
        }
        if (p.y > 0 && (m_dMinPositiveY == 0 || p.y < m_dMinPositiveY))
            m_dMinPositiveY = p.y;
    }
    if (m_nDrawable == 0) {
        m_bLaidOut = false;
        return;
    }
    if (m_dMinPositiveY == 0)
        m_dMinPositiveY = 1;
    zoomXMin = dataXMin;
    zoomXMax = dataXMax;
    zoomYMin = dataYMin;
    zoomYMax = dataYMax;
    Layout();
}

bool CLinePlot::LayOutIntensityAxis(int t, int& b)
{
    // One step per 20 pixels at least.
    const int maxTicks = HalfUpInt((b - t) * 0.05);
    if (m_bLogIntensity) {
        // Whole decades, as many per step as the height needs.
        const double lo = zoomYMin > 0 ? zoomYMin : m_dMinPositiveY;
        const double hi = std::max(zoomYMax, lo);
        if (!(lo > 0) || !std::isfinite(hi) || maxTicks < 1)
            return false;
        // The small slack keeps exact powers of ten in their own decade when the logarithm comes
        // out a hair off; otherwise a minimum of 1000 could start the axis at 100.
        int eMin = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
        int eMax = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
        // Data lying exactly on one power of ten would give an axis without height; it gets one
        // decade above.
        if (eMax <= eMin)
            eMax = eMin + 1;
        // Rounded up so that the decades fit into maxTicks steps, then both ends move outwards to
        // multiples of the step. Decades -1 to 7 with maxTicks 3 give 3 decades per step and ends
        // -3 and 9. That is four steps, one more than maxTicks, so the pixel height per step is
        // worked out from the final count.
        const int per = (eMax - eMin + maxTicks - 1) / maxTicks;
        eMin = FloorDiv(eMin, per) * per;
        eMax = -FloorDiv(-eMax, per) * per;
        const int ticks = (eMax - eMin) / per;
        const int pixels = (b - t) / ticks;
        if (pixels < 1)
            return false;
        // The foot moves up so that each step has the same whole number of pixels: 400 rows and 3
        // steps give 133 each and a height of 399. Nothing is stored before this point, so a
        // failed attempt leaves the caller's b unchanged.
        b = t + pixels * ticks;
        m_nDecadeMin = eMin;
        m_nDecadeMax = eMax;
        axisYMin = std::pow(10.0, eMin);
        axisYMax = std::pow(10.0, eMax);
        stepY = per;
        nTicksY = ticks;
        nTickPixelsY = pixels;
        return true;
    }
    double sy = 0, yMin = 0;
    if (!FindAxisStep(zoomYMin, zoomYMax, maxTicks, sy, yMin))
        return false;
    // The top of the window is rounded up to a whole step: 930 with step 100 becomes 1000.
    double yMax = std::ceil(zoomYMax / sy) * sy;
    if (yMax == 0)
        yMax = 0.01;
    // IntensityOffset divides by the axis range, so it must not be zero. A flat axis at 500 with
    // step 50 becomes 450 to 500; one at or below zero grows upwards instead.
    if (yMax == yMin) {
        if (yMin <= 0)
            yMax += sy;
        else
            yMin -= sy;
    }
    const int ticksY = HalfUpInt((yMax - yMin) / sy);
    if (ticksY < 1 || ticksY > maxTicks + 2)
        return false;
    const int pixelsY = (b - t) / ticksY;
    if (pixelsY < 1)
        return false;
    b = t + pixelsY * ticksY;
    axisYMin = yMin;
    axisYMax = yMax;
    stepY = sy;
    nTicksY = ticksY;
    nTickPixelsY = pixelsY;
    return true;
}

// Gives nTicksY + 1 texts, both ends included, and VerticalLabels relies on that count when it
// indexes them. Decades from -3 in steps of 3 read "0.001", "1", "1000". Layout calls this before
// m_bLaidOut is set, so it may only use what LayOutIntensityAxis has stored.
std::vector<QString> CLinePlot::IntensityLabelTexts() const
{
    std::vector<QString> texts;
    if (m_bLogIntensity) {
        for (int i = 0; i <= nTicksY; ++i)
            texts.push_back(DecadeText(m_nDecadeMin + i * static_cast<int>(stepY)));
        return texts;
    }
    // The formats pad to 4 characters; the labels are centred without the padding.
    const char* format = LabelFormat(stepY);
    double v = axisYMin;
    for (int i = 0; i <= nTicksY; ++i, v += stepY)
        texts.push_back(QString::asprintf(format, v).trimmed());
    return texts;
}

// Intensities above the axis are cut to its top, so such bars fill the height. Callers must rule
// out values below the axis, where a logarithm of zero could arise. With 400 rows, intensity 100
// stands 200 pixels up on an axis of decades 0 to 4, but 4 pixels up on an even axis from 0 to
// 10000.
int CLinePlot::IntensityOffset(double y) const
{
    const double shown = std::min(y, axisYMax);
    if (m_bLogIntensity)
        return HalfUpInt((std::log10(shown) - m_nDecadeMin) * (bottom - top) / (m_nDecadeMax - m_nDecadeMin));
    return HalfUpInt((shown - axisYMin) * (bottom - top) / (axisYMax - axisYMin));
}

// The inverse of IntensityOffset apart from its rounding and cut: 200 of 400 pixels on decades 0
// to 4 give 100 again.
double CLinePlot::IntensityAt(double pixels) const
{
    if (m_bLogIntensity)
        return std::pow(10.0, m_nDecadeMin + pixels * (m_nDecadeMax - m_nDecadeMin) / (bottom - top));
    return pixels * (axisYMax - axisYMin) / (bottom - top) + axisYMin;
}

double CLinePlot::AxisUnits(double y) const
{
    // The lower bound keeps the logarithm of a zero intensity finite, so distances to it can still
    // be compared.
    return m_bLogIntensity ? std::log10(std::max(y, 1e-300)) : y;
}

void CLinePlot::Layout()
{
    m_bLaidOut = false;
    if (m_nPoints == 0 || m_nDrawable == 0 || !m_bAttached)
        return;
    if (m_rectClient.width() < kMinClient || m_rectClient.height() < kMinClient)
        return;
    const int t = m_rectClient.y() + kMarginTop;
    int b = m_rectClient.y() + m_rectClient.height() - kMarginBottom;
    // Below 80 by 35 pixels the margins leave no plot area; nothing is drawn
    // rather than a reversed plot.
    if (b <= t)
        return;

    // The intensity axis first: the left margin is as wide as its widest
    // label needs (at least the 50 pixels the layout was made for), so that
    // no label is cut ("1000000000" is ten digits).
    if (!LayOutIntensityAxis(t, b))
        return;
    // The widest character the labels and names can use, not the font's own
    // widest glyph, which may be a rare symbol many times wider than a digit
    // and would push the intensity labels out of the window.
    const int w = m_layoutTexts.WidestCharacter(m_font, nullptr);
    int widest = 0;
    for (const QString& text : IntensityLabelTexts())
        widest = std::max(widest, m_layoutTexts.Width(m_font, nullptr, text));
    m_nIntensityLabelOffset = std::max(2 * w, widest / 2 + 4);
    const int l = m_rectClient.x() + std::max(kMarginLeft, m_nIntensityLabelOffset + (widest + 1) / 2 + 2);
    int r = m_rectClient.x() + m_rectClient.width() - kMarginRight;
    if (r <= l)
        return;

    // Horizontal axis: one step per 50 pixels at least.
    const int maxTicksX = static_cast<int>(std::floor((r - l) * 0.02));
    double sx = 0, xMin = 0;
    if (!FindAxisStep(zoomXMin, zoomXMax, maxTicksX, sx, xMin))
        return;
    double xMax = std::ceil(zoomXMax / sx) * sx;
    if (xMax == 0)
        xMax = 0.01;
    if (xMax == xMin)
        xMax += sx;
    // Values too large for the steps to tell apart give no whole step; the
    // count is bounded so that the labels never loop without end.
    const int ticksX = HalfUpInt((xMax - xMin) / sx);
    if (ticksX < 1 || ticksX > maxTicksX + 2)
        return;
    const int pixelsX = (r - l) / ticksX;
    if (pixelsX < 1)
        return;
    r = l + pixelsX * ticksX;

    left = l;
    right = r;
    top = t;
    bottom = b;
    axisXMin = xMin;
    axisXMax = xMax;
    stepX = sx;
    nTicksX = ticksX;
    nTickPixelsX = pixelsX;

    FillColumns();
    if (m_bShowElement)
        FillElementColumns();
    m_bLaidOut = true;
}

// Keeps only the tallest bar of each pixel column, so drawing costs depend on the plot's width and
// not on the number of points.
void CLinePlot::AddToColumn(std::vector<PlotColumn>& columns, double x, double y, double sx) const
{
    if (x < axisXMin || x > axisXMax)
        return;
    // The foot itself is the default; DrawBars shows it as a small tick.
    int columnTop = bottom;
    if (y >= axisYMin) {
        columnTop = bottom - IntensityOffset(y);
    } else if (!(m_bLogIntensity && y <= 0 && zoomYMin <= m_dMinPositiveY)) {
        // Below the axis; on a logarithmic axis a line without intensity
        // stands at the foot as long as the axis reaches down to the data.
        return;
    }
    // The clamp keeps a value rounded at the right edge inside the array.
    const int c = std::clamp(HalfUpInt((x - axisXMin) * sx), 0, right - left);
    PlotColumn& column = columns[static_cast<size_t>(c)];
    // Pixel rows count downwards, so the smaller top is the taller bar: of tops 80 and 130 the 80
    // stays.
    if (!column.present || columnTop < column.top) {
        column.top = columnTop;
        column.present = 1;
    }
}

void CLinePlot::FillColumns()
{
    m_pColumns.assign(static_cast<size_t>(right - left) + 1, PlotColumn{0, 0});
    const double sx = (right - left) / (axisXMax - axisXMin);
    // The tallest bar of a column does not depend on the order of the points.
    for (const PlotPoint& p : m_pPoints)
        if (IsDrawable(p.x, p.y))
            AddToColumn(m_pColumns, p.x, p.y, sx);
}

void CLinePlot::FillElementColumns()
{
    m_pElementColumns.assign(static_cast<size_t>(right - left) + 1, PlotColumn{0, 0});
    const double sx = (right - left) / (axisXMax - axisXMin);
    // Goes through the points themselves because the sorted pairs carry no element mark;
    // drawability must therefore be tested again here.
    for (const PlotPoint& p : m_pPoints)
        if (p.selected && IsDrawable(p.x, p.y))
            AddToColumn(m_pElementColumns, p.x, p.y, sx);
}

// Without a layout the edges and limits may be out of date, so the columns are dropped. Layout
// fills them later if m_bShowElement is set.
void CLinePlot::BuildElementColumns()
{
    if (!m_bLaidOut) {
        m_pElementColumns.clear();
        return;
    }
    FillElementColumns();
}

void CLinePlot::MarkElement(const QString& symbol)
{
    m_bShowMarker = false;
    m_bShowElement = false;
    if (m_nPoints == 0)
        return;
    const std::array<char16_t, 4> field = SymbolField(symbol);
    for (PlotPoint& p : m_pPoints)
        p.selected = p.symbol == field ? 1 : 0;
    BuildElementColumns();
    // Set even without a layout, which makes the next successful Layout build the element's
    // columns.
    m_bShowElement = true;
}

void CLinePlot::SetMarker(double x, double y)
{
    // Only the display is switched off; the points keep their marks.
    m_bShowElement = false;
    m_bShowMarker = false;
    if (m_nPoints == 0)
        return;
    markerX = x;
    markerY = y;
    m_bShowMarker = true;
}

void CLinePlot::GetMarker(double& x, double& y) const
{
    x = markerX;
    y = markerY;
}

bool CLinePlot::ZoomToRect(int x1, int y1, int x2, int y2)
{
    if (!m_bLaidOut || m_nPoints == 0)
        return false;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // A drag may end outside the plot; clamping first means the size test counts only the part
    // inside.
    x1 = std::clamp(x1, left, right);
    x2 = std::clamp(x2, left, right);
    y1 = std::clamp(y1, top, bottom);
    y2 = std::clamp(y2, top, bottom);
    if (x2 - x1 <= 4 || y2 - y1 <= 4)
        return false;
    // The scale comes from the axis now shown, so the new window must be worked out before Layout
    // replaces it. With 500 pixels for 200 to 700, a drag from 100 to 200 pixels right of the
    // plot's left edge selects 300 to 400; Layout may then round the axis outwards.
    const double px = (axisXMax - axisXMin) / (right - left);
    const double before[4] = {zoomXMin, zoomXMax, zoomYMin, zoomYMax};
    zoomXMin = (x1 - left) * px + axisXMin;
    zoomXMax = (x2 - left) * px + axisXMin;
    // The upper edge has the smaller pixel row but the larger intensity.
    zoomYMax = IntensityAt(bottom - y1);
    zoomYMin = IntensityAt(bottom - y2);
    Layout();
    if (m_bLaidOut)
        return true;
    // A window no axis fits would leave a grey graph that takes no input, not
    // even the right button that zooms out: keep the window shown before.
    zoomXMin = before[0];
    zoomXMax = before[1];
    zoomYMin = before[2];
    zoomYMax = before[3];
    // The failed attempt has cleared m_bLaidOut and may have overwritten the intensity axis, so
    // restoring the window alone is not enough.
    Layout();
    return false;
}

// Goes straight back to the full data range; earlier zoom windows are not remembered.
void CLinePlot::ZoomOut()
{
    if (!m_bLaidOut || m_nPoints == 0)
        return;
    zoomXMin = dataXMin;
    zoomXMax = dataXMax;
    zoomYMin = dataYMin;
    zoomYMax = dataYMax;
    Layout();
}

// Both edges count as inside, and the outputs are untouched when it returns false.
bool CLinePlot::PixelToValue(int x, int y, double& wave, double& intensity) const
{
    if (!m_bLaidOut || x < left || x > right || y < top || y > bottom)
        return false;
    wave = (x - left) * (axisXMax - axisXMin) / (right - left) + axisXMin;
    intensity = IntensityAt(bottom - y);
    return true;
}

// The result indexes Points(), not Sorted(). Intensity decides only between exactly equal
// wavelength distances.
int CLinePlot::NearestLine(double x, double y) const
{
    int best = -1;
    double bestX = 0, bestY = 0;
    for (size_t i = 0; i < m_pPoints.size(); ++i) {
        const PlotPoint& p = m_pPoints[i];
        if (!IsDrawable(p.x, p.y))
            continue;
        const double dx = std::fabs(x - p.x);
        // Measured as the axis shows it. For a click at 100 between lines of 30 and 200, the even
        // axis picks 30 (70 against 100 away), the logarithmic one 200 (0.30 against 0.52
        // decades).
        const double dy = std::fabs(AxisUnits(y) - AxisUnits(p.y));
        if (best < 0 || dx < bestX || (dx == bestX && dy < bestY)) {
            best = static_cast<int>(i);
            bestX = dx;
            bestY = dy;
        }
    }
    return best;
}

namespace {
bool SameLine(const PlotPair& p, double x, double y)
{
    return std::fabs(p.x - x) <= kSameValue && std::fabs(p.y - y) <= kSameValue;
}
} // namespace

const std::vector<PlotPair>& CLinePlot::Sorted() const
{
    if (!m_bSorted) {
        m_pSorted.clear();
        m_pSorted.reserve(m_nDrawable);
        for (const PlotPoint& p : m_pPoints)
            if (IsDrawable(p.x, p.y))
                m_pSorted.push_back({p.x, p.y});
        SortPairs(m_pSorted);
        m_bSorted = true;
    }
    return m_pSorted;
}

bool CLinePlot::NextLine(double& x, double& y) const
{
    const std::vector<PlotPair>& sorted = Sorted();
    if (sorted.empty())
        return false;
    for (size_t i = sorted.size(); i-- > 0;) {
        if (!SameLine(sorted[i], x, y))
            continue;
        if (i + 1 == sorted.size())
            return false;
        x = sorted[i + 1].x;
        y = sorted[i + 1].y;
        return true;
    }
    x = sorted.front().x;
    y = sorted.front().y;
    return true;
}

bool CLinePlot::PreviousLine(double& x, double& y) const
{
    const std::vector<PlotPair>& sorted = Sorted();
    if (sorted.empty())
        return false;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (!SameLine(sorted[i], x, y))
            continue;
        if (i == 0)
            return false;
        x = sorted[i - 1].x;
        y = sorted[i - 1].y;
        return true;
    }
    x = sorted.back().x;
    y = sorted.back().y;
    return true;
}

std::vector<AxisLabel> CLinePlot::HorizontalLabels() const
{
    std::vector<AxisLabel> labels;
    if (!m_bLaidOut)
        return labels;
    const double sx = (right - left) / (axisXMax - axisXMin);
    const char* format = LabelFormat(stepX);
    // The formats pad to 4 characters; the labels are centred without the padding.
    double v = axisXMin;
    for (int i = 0; i <= nTicksX; ++i, v += stepX)
        labels.push_back({left + HalfUpInt((v - axisXMin) * sx), QString::asprintf(format, v).trimmed()});
    return labels;
}

std::vector<AxisLabel> CLinePlot::VerticalLabels() const
{
    std::vector<AxisLabel> labels;
    if (!m_bLaidOut)
        return labels;
    const std::vector<QString> texts = IntensityLabelTexts();
    double v = axisYMin;
    for (int i = 0; i <= nTicksY; ++i, v += stepY) {
        // A decade stands a whole step above the one before.
        const int pos = m_bLogIntensity ? bottom - i * nTickPixelsY : bottom - IntensityOffset(v);
        labels.push_back({pos, texts[static_cast<size_t>(i)]});
    }
    return labels;
}

void CLinePlot::SetAxisNames(const QString& waveUnit, const QString& intensityName)
{
    m_strWaveUnit = waveUnit;
    m_strIntensityName = intensityName;
}

QColor CLinePlot::BackgroundColor() const
{
    return m_bLaidOut && m_bActive ? QColor(255, 255, 255) : QColor(192, 192, 192);
}

void CLinePlot::Paint(QPainter& painter) const
{
    painter.fillRect(m_rectClient, BackgroundColor());
    // The background is filled even when no layout fits; DrawPlot then returns at once.
    if (m_nPoints > 0)
        DrawPlot(painter);
}

void CLinePlot::DrawBars(QPainter& painter, const std::vector<PlotColumn>& columns, const QPen& pen) const
{
    // One stroke per pixel column, all in one call.
    QVector<QLine> strokes;
    // Index 0 is drawn at left, so the columns must stem from the current layout.
    strokes.reserve(static_cast<qsizetype>(columns.size()));
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].present)
            continue;
        const int x = left + static_cast<int>(c);
        // A line at the foot of the axis shows as a tick below it.
        if (columns[c].top == bottom)
            strokes.append(QLine(x, bottom, x, bottom + 2));
        else
            strokes.append(QLine(x, bottom, x, columns[c].top));
    }
    if (strokes.isEmpty())
        return;
    painter.setPen(pen);
    painter.drawLines(strokes);
}

void CLinePlot::DrawPlot(QPainter& painter) const
{
    if (!m_bLaidOut)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(m_font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(m_font, painter.device());
    const int h = fm.height();
    const int ascent = fm.ascent();
    // A label centred on x with its top edge at y, drawn at its baseline
    // with the layout the paint before made of it; its width.
    const auto drawCentred = [&](int x, int y, const QString& text) {
        const int w = m_paintTexts.Width(m_font, painter.device(), text);
        m_paintTexts.Draw(painter, x - w / 2, y + ascent, text);
        return w;
    };
    const double sx = (right - left) / (axisXMax - axisXMin);

    // The grid, then the labels, which stand outside the plot and so cross
    // none of its lines. A grid line is a filled rectangle of one pixel
    // across, covering what a line of the grid's pen from the axis's start
    // to its end covers (all but the end's pixel), at a tenth of the cost.
    const std::vector<AxisLabel> across = HorizontalLabels();
    const std::vector<AxisLabel> up = VerticalLabels();
    const QColor gridColour = m_penGrid.color();
    for (const AxisLabel& label : across)
        painter.fillRect(label.pos, top, 1, bottom - top, gridColour);
    for (const AxisLabel& label : up)
        painter.fillRect(left, label.pos, right - left, 1, gridColour);
    painter.setPen(Qt::black);
    int firstLabelWidth = 0;
    for (const AxisLabel& label : across) {
        const int labelWidth = drawCentred(label.pos, bottom + h / 2 + 3, label.text);
        if (label.pos == left)
            firstLabelWidth = labelWidth;
    }
    for (const AxisLabel& label : up)
        drawCentred(left - m_nIntensityLabelOffset, label.pos - h / 2, label.text);
    DrawAxisNames(painter, fm, firstLabelWidth);

    DrawBars(painter, m_pColumns, m_penLines);
    if (m_bShowElement)
        DrawBars(painter, m_pElementColumns, m_penElement);

    if (m_bShowMarker) {
        const bool inX = axisXMin <= markerX && markerX <= axisXMax;
        const bool inY = axisYMin <= markerY && markerY <= axisYMax;
        if (inX) {
            painter.setPen(m_penMarker);
            const int px = left + HalfUpInt((markerX - axisXMin) * sx);
            painter.drawLine(px, bottom, px, top);
            if (inY) {
                const int py = bottom - IntensityOffset(markerY);
                painter.drawLine(left, py, right, py);
            }
        }
    }
    painter.restore();
}

void CLinePlot::DrawAxisNames(QPainter& painter, const QFontMetrics& fm, int firstLabelWidth) const
{
    const int h = fm.height();
    if (!m_strWaveUnit.isEmpty()) {
        // The unit leads the row of wavelength labels, left of the first one.
        const int width = m_paintTexts.Width(m_font, painter.device(), m_strWaveUnit);
        const int end = left - (firstLabelWidth + 1) / 2 - 4;
        if (end - width >= m_rectClient.x())
            painter.drawText(QRect(end - width, bottom + h / 2 + 3, width, h), Qt::AlignRight | Qt::AlignTop,
                             m_strWaveUnit);
    }
    if (!m_strIntensityName.isEmpty()) {
        // The intensity column reads upwards in the right margin, beside the
        // middle of the plot, where no label stands.
        const int width = m_paintTexts.Width(m_font, painter.device(), m_strIntensityName);
        const int room = m_rectClient.x() + m_rectClient.width() - right;
        if (width <= bottom - top && room >= h + 4) {
            painter.save();
            painter.translate(right + room / 2, (top + bottom) / 2);
            painter.rotate(-90);
            painter.drawText(QRect(-width / 2 - 1, -h / 2, width + 2, h), Qt::AlignCenter, m_strIntensityName);
            painter.restore();
        }
    }
}
