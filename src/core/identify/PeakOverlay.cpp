/*
 * Marks peak wavelengths on a plot that is already laid out. Paint gets the columns from Pixels,
 * which asks PixelOf for one peak after another, and draws the chosen peak last so that it lies
 * over its neighbours.
 */
#include "identify/PeakOverlay.h"

#include "plot/LinePlot.h"
#include "plot/PlotAxis.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

int CPeakOverlay::PixelOf(const CLinePlot& plot, double wave)
{
    // The negated comparison also turns away an empty or NaN axis range, which keeps the division
    // below from dividing by zero.
    if (!plot.m_bLaidOut || !(plot.axisXMax > plot.axisXMin) || wave < plot.axisXMin || wave > plot.axisXMax)
        return -1;
    const double sx = (plot.right - plot.left) / (plot.axisXMax - plot.axisXMin);
    // With an axis of 3000 to 4000 on columns 50 to 550, sx is 0.5 and 3200 falls on column 150.
    return plot.left + HalfUpInt((wave - plot.axisXMin) * sx);
}

std::vector<int> CPeakOverlay::Pixels(const CLinePlot& plot) const
{
    std::vector<int> out;
    out.reserve(m_peaks.size());
    for (double w : m_peaks)
        out.push_back(PixelOf(plot, w));
    return out;
}

void CPeakOverlay::Paint(QPainter& painter, const CLinePlot& plot) const
{
    if (!plot.m_bLaidOut || m_peaks.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<int> pixels = Pixels(plot);
    QPen dashed(m_color, 1, Qt::DashLine, Qt::FlatCap);
    painter.setBrush(m_color);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int x = pixels[i];
        if (x < 0 || int(i) == m_nSelected)
            continue;
        // The pen is set again for each peak because the triangle's outline switches it to a solid
        // one.
        painter.setPen(dashed);
        painter.drawLine(x, plot.bottom, x, plot.top + 5);
        painter.setPen(QPen(m_color, 1));
        painter.drawPolygon(QPolygon({QPoint(x - 3, plot.top), QPoint(x + 3, plot.top), QPoint(x, plot.top + 5)}));
    }
    // SetPeaks leaves the selection as it was, so the index may lie past the end of a shorter
    // list.
    if (m_nSelected >= 0 && size_t(m_nSelected) < pixels.size() && pixels[size_t(m_nSelected)] >= 0) {
        const int x = pixels[size_t(m_nSelected)];
        // Wide but see-through: the lines at the peak stay visible.
        QColor band = m_color;
        band.setAlpha(90);
        painter.setPen(QPen(band, 7, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(x, plot.bottom, x, plot.top + 6);
        painter.setPen(QPen(m_color, 1));
        painter.drawPolygon(QPolygon({QPoint(x - 5, plot.top), QPoint(x + 5, plot.top), QPoint(x, plot.top + 8)}));
    }
    painter.restore();
}
