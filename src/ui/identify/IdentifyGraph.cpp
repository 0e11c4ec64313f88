/*
 * Draws the lines of an identification as sticks with the measured peaks over them, and turns
 * mouse actions into zooming and picking. SetContents loads both layers, the plot and the overlay,
 * which share the plot's scale when painted. MarkElement and SelectPeak then change only what is
 * highlighted, so they belong after SetContents, which clears both highlights.
 */
#include "identify/IdentifyGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <cstdlib>

CIdentifyGraph::CIdentifyGraph(QWidget* parent) : QWidget(parent)
{
    // Tells Qt not to erase the background first, so painting has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(120);
    // The band is a child of this widget and also owned by the pointer. The member is destroyed
    // before QWidget deletes its children, so it is deleted once.
    m_pTracker = std::make_unique<QRubberBand>(QRubberBand::Rectangle, this);
    m_plot.m_bActive = true;
    m_plot.Attach(rect());
    setToolTip(QStringLiteral("Blue: the lines of the elements found, as strong as they are within their own "
                              "spectrum; red: the chosen element's; green: the measured peaks. Drag to zoom, right "
                              "button for the whole range, double-click a peak to choose it."));
}

CIdentifyGraph::~CIdentifyGraph() = default;

void CIdentifyGraph::SetContents(const std::vector<Line>& lines, std::vector<double> peaks, const QString& unit)
{
    // Without lines the peaks alone make the range, as ticks at the foot.
    const bool linesOnly = !lines.empty();
    m_plot.SetPointCount(unsigned(linesOnly ? lines.size() : peaks.size()));
    if (linesOnly) {
        for (size_t i = 0; i < lines.size(); ++i)
            m_plot.SetPoint(unsigned(i), lines[i].wave, lines[i].strength * 100, lines[i].symbol);
    } else {
        for (size_t i = 0; i < peaks.size(); ++i)
            m_plot.SetPoint(unsigned(i), peaks[i], 0, QString());
    }
    m_plot.SetAxisNames(unit, QStringLiteral("strength, %"));
    m_plot.ComputeRanges();
    m_plot.m_bShowElement = false;
    // The peaks are moved away here, so the loop above has to read them first.
    m_overlay.SetPeaks(std::move(peaks));
    m_overlay.SetSelected(-1);
    update();
}

void CIdentifyGraph::MarkElement(const QString& symbol)
{
    m_plot.MarkElement(symbol);
    update();
}

void CIdentifyGraph::SelectPeak(int index)
{
    m_overlay.SetSelected(index);
    update();
}

void CIdentifyGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_plot.Paint(painter);
    m_overlay.Paint(painter, m_plot);
}

void CIdentifyGraph::resizeEvent(QResizeEvent*)
{
    m_plot.Attach(rect());
    m_plot.Layout();
    update();
}

void CIdentifyGraph::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_ptTrackStart = event->position().toPoint();
        m_bTracking = true;
        m_pTracker->setGeometry(QRect(m_ptTrackStart, QSize()));
        m_pTracker->show();
    } else if (event->button() == Qt::RightButton) {
        // A right click during a drag also ends it, and the later left release then zooms nothing.
        m_bTracking = false;
        m_pTracker->hide();
        m_plot.ZoomOut();
        update();
    }
    event->accept();
}

void CIdentifyGraph::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bTracking)
        m_pTracker->setGeometry(QRect(m_ptTrackStart, event->position().toPoint()).normalized());
    event->accept();
}

void CIdentifyGraph::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bTracking) {
        const QPoint end = event->position().toPoint();
        m_bTracking = false;
        m_pTracker->hide();
        // A plain click ends where it began and must not zoom to an empty rectangle.
        if (end != m_ptTrackStart && m_plot.ZoomToRect(m_ptTrackStart.x(), m_ptTrackStart.y(), end.x(), end.y()))
            update();
    }
    event->accept();
}

// Picks the peak nearest to the click in x alone, at most 6 pixels away. Negative pixel positions
// are skipped, and of two equally near peaks the first wins. With peaks at pixels 95 and 104 a
// click at 100 picks the second, 4 pixels away against 5; a click at 111 picks none.
void CIdentifyGraph::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const std::vector<int> pixels = m_overlay.Pixels(m_plot);
    int best = -1;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] >= 0 && (best < 0 || std::abs(pixels[i] - x) < std::abs(pixels[size_t(best)] - x)))
            best = int(i);
    if (best >= 0 && std::abs(pixels[size_t(best)] - x) <= 6) {
        SelectPeak(best);
        emit peakPicked(best);
    }
    event->accept();
}
