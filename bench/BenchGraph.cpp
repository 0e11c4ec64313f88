// The line graph over the lines of an Exclusive Apply: laying out all lines of
// the database and a tenth of them for a 1200 x 300 plot; painting the lines
// of 2000 to 10000 A, where each pixel column holds tens of lines, and a
// tenth of them, into an image; and a plain painting of the same lines with
// one stroke per line as the reference.
#include "BenchSupport.h"
#include "plot/LinePlot.h"
#include "plot/PlotAxis.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sqlite3.h>
#include <vector>

namespace {
constexpr int kWidth = 1200;
constexpr int kHeight = 300;

struct GraphLine {
    double wave;
    double intensity;
    QString symbol;
};

// The points the document hands to the graph after that Apply: every line of
// WaveLengths in the result's order (element, then wavelength), with its arc
// intensity, else its spark intensity, else 0.
constexpr double kPaintMin = 2000.0;
constexpr double kPaintMax = 10000.0;

struct GraphBench {
    QString why;
    std::vector<GraphLine> all;
    std::vector<GraphLine> tenth;
    // The lines of 2000 to 10000 A, and a tenth of them.
    std::vector<GraphLine> window;
    std::vector<GraphLine> windowTenth;

    GraphBench()
    {
        const QString path = BenchLinesDb(&why);
        if (path.isEmpty())
            return;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            why = QStringLiteral("cannot open ") + path;
            sqlite3_close(db);
            return;
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Wave, coalesce(Arc, Spark, 0), Element FROM WaveLengths ORDER BY Element, Wave",
                           -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            all.push_back({sqlite3_column_double(st, 0), sqlite3_column_double(st, 1),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))});
        sqlite3_finalize(st);
        sqlite3_close(db);
        for (size_t i = 0; i < all.size(); i += 10)
            tenth.push_back(all[i]);
        for (const GraphLine& line : all)
            if (line.wave >= kPaintMin && line.wave <= kPaintMax)
                window.push_back(line);
        for (size_t i = 0; i < window.size(); i += 10)
            windowTenth.push_back(window[i]);
        if (all.empty())
            why = QStringLiteral("the lines database has no lines");
    }
    bool Ok() const { return why.isEmpty(); }
};

GraphBench& Bench()
{
    static GraphBench bench;
    return bench;
}

void Fill(CLinePlot& plot, const std::vector<GraphLine>& lines)
{
    plot.SetPointCount(static_cast<unsigned>(lines.size()));
    for (unsigned i = 0; i < lines.size(); ++i)
        plot.SetPoint(i, lines[i].wave, lines[i].intensity, lines[i].symbol);
    plot.ComputeRanges();
}

// A laid-out plot as the window shows it after a pick: iron in red would be
// the other state; the marker is on a line in the middle.
CLinePlot LaidOut(const std::vector<GraphLine>& lines)
{
    CLinePlot plot;
    plot.m_bActive = true;
    plot.Attach(QRect(0, 0, kWidth, kHeight));
    Fill(plot, lines);
    plot.MarkElement(QStringLiteral("Fe"));
    return plot;
}

void RunLayout(benchmark::State& state, const std::vector<GraphLine>& lines)
{
    if (!Bench().Ok()) {
        state.SkipWithError(Bench().why.toStdString().c_str());
        return;
    }
    bool laidOut = false;
    for (auto _ : state) {
        CLinePlot plot;
        plot.Attach(QRect(0, 0, kWidth, kHeight));
        Fill(plot, lines);
        laidOut = plot.m_bLaidOut;
        benchmark::DoNotOptimize(plot.Columns().data());
    }
    state.counters["points"] = static_cast<double>(lines.size());
    state.counters["laid_out"] = laidOut ? 1 : 0;
}

void RunPaint(benchmark::State& state, const std::vector<GraphLine>& lines)
{
    if (!Bench().Ok()) {
        state.SkipWithError(Bench().why.toStdString().c_str());
        return;
    }
    const CLinePlot plot = LaidOut(lines);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        plot.Paint(painter);
    }
    int columns = 0;
    for (const PlotColumn& c : plot.Columns())
        columns += c.present;
    state.counters["points"] = static_cast<double>(lines.size());
    state.counters["strokes"] = columns;
}

void BM_GraphLayoutAll(benchmark::State& state)
{
    RunLayout(state, Bench().all);
}
BENCHMARK(BM_GraphLayoutAll)->Unit(benchmark::kMillisecond);

void BM_GraphLayoutTenth(benchmark::State& state)
{
    RunLayout(state, Bench().tenth);
}
BENCHMARK(BM_GraphLayoutTenth)->Unit(benchmark::kMillisecond);

void BM_GraphPaintAll(benchmark::State& state)
{
    RunPaint(state, Bench().window);
}
BENCHMARK(BM_GraphPaintAll)->Unit(benchmark::kMillisecond);

void BM_GraphPaintTenth(benchmark::State& state)
{
    RunPaint(state, Bench().windowTenth);
}
BENCHMARK(BM_GraphPaintTenth)->Unit(benchmark::kMillisecond);

// What a plain implementation takes: the background and one drawLine per
// line on the same axes (no grid and no labels, which only favours it).
void BM_GraphPaintNaive(benchmark::State& state)
{
    if (!Bench().Ok()) {
        state.SkipWithError(Bench().why.toStdString().c_str());
        return;
    }
    const CLinePlot plot = LaidOut(Bench().window);
    const double sx = (plot.right - plot.left) / (plot.axisXMax - plot.axisXMin);
    const double sy = (plot.bottom - plot.top) / (plot.axisYMax - plot.axisYMin);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    long strokes = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setPen(plot.m_penLines);
        strokes = 0;
        for (const PlotPoint& p : plot.Points()) {
            if (!CLinePlot::IsDrawable(p.x, p.y))
                continue;
            const int x = plot.left + HalfUpInt((p.x - plot.axisXMin) * sx);
            const int y = plot.bottom - HalfUpInt((std::min(p.y, plot.axisYMax) - plot.axisYMin) * sy);
            painter.drawLine(x, plot.bottom, x, y);
            ++strokes;
        }
    }
    state.counters["points"] = static_cast<double>(Bench().window.size());
    state.counters["strokes"] = static_cast<double>(strokes);
}
BENCHMARK(BM_GraphPaintNaive)->Unit(benchmark::kMillisecond);
} // namespace
