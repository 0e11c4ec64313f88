#pragma once

#include "filter/TarvoViews.h"
#include "platform/View.h"
#include "plot/LinePlot.h"

#include <QImage>

// The graph of a filter window as the benchmarks show it: the plot engine on
// a window's client area, and every redraw painted at once into an image, as
// the window repaints itself when the document asks.
class CBenchGraphView : public CView, public IGraphView {
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 300;

    CBenchGraphView();

    void ClearGraph() override;
    void SetGraphActive(bool active) override;
    void SetPointCount(unsigned n) override;
    bool SetPoint(unsigned i, double x, double y, const QString& symbol) override;
    void ComputeRanges() override;
    void MarkElement(const QString& symbol) override;
    void SetShowElement(bool show) override;
    void SetMarker(double x, double y) override;
    bool IsLaidOut() const override { return m_plot.m_bLaidOut; }
    bool IsGraphEnabled() const override { return m_plot.m_bLaidOut && m_plot.m_bActive; }
    void RedrawGraph() override;
    void OnUpdate(CView*, qintptr, QObject*) override {}

    const CLinePlot& Plot() const { return m_plot; }
    int Paints() const { return m_nPaints; }

private:
    CLinePlot m_plot;
    QImage m_image;
    int m_nPaints = 0;
};
