/*
 * Hands the document's graph calls to one plot, which keeps all state between them, and paints it
 * into a fixed-size image. The count comes before the points and the ranges after them, so a
 * redraw shows the plot as last computed.
 */
#include "BenchGraphView.h"

#include "filter/ResultColumns.h"
#include "filter/TarvoDoc.h"

#include <QPainter>

CBenchGraphView::CBenchGraphView() : m_image(kWidth, kHeight, QImage::Format_RGB32)
{
    m_plot.Attach(QRect(0, 0, kWidth, kHeight));
}

void CBenchGraphView::ClearGraph()
{
    m_plot.ClearPoints();
}

void CBenchGraphView::SetGraphActive(bool active)
{
    m_plot.m_bActive = active;
}

void CBenchGraphView::SetPointCount(unsigned n)
{
    m_plot.SetPointCount(n);
}

bool CBenchGraphView::SetPoint(unsigned i, double x, double y, const QString& symbol)
{
    return m_plot.SetPoint(i, x, y, symbol);
}

void CBenchGraphView::ComputeRanges()
{
    // With a document of another type the plot keeps its present axis names.
    if (const auto* doc = dynamic_cast<const CTarvoDoc*>(GetDocument()))
        m_plot.SetAxisNames(doc->ResultNanometres() ? QStringLiteral("nm") : QStringLiteral("\u00c5"),
                            ResultColumns::GraphIntensityCaption(doc->ResultByWavelengths()));
    m_plot.ComputeRanges();
}

void CBenchGraphView::MarkElement(const QString& symbol)
{
    m_plot.MarkElement(symbol);
}

void CBenchGraphView::SetShowElement(bool show)
{
    m_plot.m_bShowElement = show;
    // Showing needs the element's columns built; hiding only clears the flag.
    if (show)
        m_plot.BuildElementColumns();
}

void CBenchGraphView::SetMarker(double x, double y)
{
    m_plot.SetMarker(x, y);
}

void CBenchGraphView::RedrawGraph()
{
    // The painter ends with this call, which frees the image for the next one.
    QPainter painter(&m_image);
    m_plot.Paint(painter);
    ++m_nPaints;
}
