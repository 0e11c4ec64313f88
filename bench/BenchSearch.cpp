// The search of a filter document as the user waits for it: an Exclusive
// Apply over every line, shown in the result table and the graph, against
// the engine's own sorted copy of those lines; a window of 1 A against one
// indexed copy of its lines; the memory an Apply takes and keeps; and the
// overlapping-lines search on two sizes of found lines and on lines ten times
// as dense, against a plain sweep in SQL.
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "Dao.h"
#include "data/BasicLinesContext.h"
#include "data/ScratchDatabase.h"
#include "filter/ResultModel.h"
#include "filter/TarvoDoc.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
constexpr double kMB = 1024.0 * 1024.0;
// The 1 A window of the narrow search.
constexpr float kNarrowMin = 3000.0f;
constexpr float kNarrowMax = 3001.0f;
// The schema the floors read the lines database under.
const QString kFloorLines = QStringLiteral("FloorLines");

BenchDatabases& Bench()
{
    static BenchDatabases bench;
    return bench;
}

bool Skip(benchmark::State& state, const BenchDatabases& b)
{
    if (b.Ok())
        return false;
    state.SkipWithError(b.why.toStdString().c_str());
    return true;
}

// An Exclusive filter with no ticked element over a window of WaveLengths.
std::unique_ptr<CTarvoDoc> ExclusiveDoc(BenchDatabases& b, float waveMin, float waveMax)
{
    auto doc = std::make_unique<CTarvoDoc>(*b.app);
    doc->SetInclusive(false);
    FilterCriteria c = FilterCriteria::WholeWaveLengths(b.app->m_limits);
    c.m_fWaveMin = waveMin;
    c.m_fWaveMax = waveMax;
    c.m_fDelta = 0.1f;
    doc->SetCriteria(c);
    return doc;
}

long long Scalar(CDaoDatabase& db, const QString& sql)
{
    CDaoRecordset rs(&db);
    rs.Open(dbOpenSnapshot, sql);
    return rs.GetFieldValue(0).toInt64();
}

// The Apply with the result table and the graph attached: the search, the
// table's first page and the graph painted.
void RunShownApply(benchmark::State& state, float waveMin, float waveMax)
{
    BenchDatabases& b = Bench();
    if (Skip(state, b))
        return;
    auto doc = ExclusiveDoc(b, waveMin, waveMax);
    BenchWindow window;
    window.Attach(*doc);
    long long chars = 0;
    for (auto _ : state) {
        doc->ApplyFilter();
        chars += window.table.PaintPage();
    }
    benchmark::DoNotOptimize(chars);
    state.counters["rows"] = static_cast<double>(doc->ResultModel().rowCount());
    state.counters["graph_points"] = window.graph.Plot().m_nPoints;
    state.counters["table_enabled"] = window.table.IsEnabled() ? 1 : 0;
    state.counters["messages"] = b.boxes;
}

// The engine's own copy of the lines, sorted, into the temporary store of
// the filters connection that reads the lines database attached.
void RunFloorCopy(benchmark::State& state, const QString& select)
{
    BenchDatabases& b = Bench();
    if (Skip(state, b))
        return;
    b.filters->AttachReadOnly(*b.lines, kFloorLines);
    long long rows = 0;
    for (auto _ : state) {
        b.filters->Execute(QStringLiteral("CREATE TEMP TABLE FloorCopy AS ") + select);
        state.PauseTiming();
        rows = Scalar(*b.filters, QStringLiteral("SELECT count(*) FROM temp.FloorCopy"));
        b.filters->Execute(QStringLiteral("DROP TABLE temp.FloorCopy"));
        state.ResumeTiming();
    }
    b.filters->Detach(kFloorLines);
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_ApplyExclusiveAll(benchmark::State& state)
{
    BenchDatabases& b = Bench();
    if (Skip(state, b))
        return;
    const LineLimits& l = b.app->m_limits;
    auto doc = ExclusiveDoc(b, l.waveMinWaves, l.waveMaxWaves);
    const long long before = ResidentBytes();
    long rows = 0;
    long long resultBytes = 0;
    for (auto _ : state) {
        doc->ApplyFilter();
        rows = doc->ResultSet().IsOpen() ? doc->ResultSet().GetRecordCount() : 0;
        state.PauseTiming();
        resultBytes = TemporaryStoreBytes(*b.filters);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_rss_MB"] = static_cast<double>(PeakRssBytes()) / kMB;
    state.counters["rss_growth_MB"] = static_cast<double>(PeakRssBytes() - before) / kMB;
    state.counters["temp_store_MB"] = static_cast<double>(resultBytes) / kMB;
    state.counters["messages"] = b.boxes;
}
BENCHMARK(BM_ApplyExclusiveAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ApplyExclusiveAllShown(benchmark::State& state)
{
    if (Skip(state, Bench()))
        return;
    const LineLimits& l = Bench().app->m_limits;
    RunShownApply(state, l.waveMinWaves, l.waveMaxWaves);
}
BENCHMARK(BM_ApplyExclusiveAllShown)->Unit(benchmark::kMillisecond);

// The same Apply as a program whose groups and filters are on a server runs
// it: the tables of the search in a scratch database file of this computer.
void BM_ApplyExclusiveAllShownScratch(benchmark::State& state)
{
    BenchDatabases& b = Bench();
    if (Skip(state, b))
        return;
    CScratchDatabase scratch;
    scratch.Open();
    b.app->m_pScratchDB = scratch.Database();
    const LineLimits& l = b.app->m_limits;
    RunShownApply(state, l.waveMinWaves, l.waveMaxWaves);
    b.app->m_pScratchDB = nullptr;
}
BENCHMARK(BM_ApplyExclusiveAllShownScratch)->Unit(benchmark::kMillisecond);

void BM_ApplyFloor(benchmark::State& state)
{
    RunFloorCopy(state, QStringLiteral("SELECT * FROM FloorLines.WaveLengths ORDER BY Element, Wave"));
}
BENCHMARK(BM_ApplyFloor)->Unit(benchmark::kMillisecond);

void BM_ApplyNarrow(benchmark::State& state)
{
    RunShownApply(state, kNarrowMin, kNarrowMax);
}
BENCHMARK(BM_ApplyNarrow)->Unit(benchmark::kMillisecond);

void BM_ApplyNarrowFloor(benchmark::State& state)
{
    // The same lines by one query on the lines database's wavelength index.
    RunFloorCopy(state, QStringLiteral("SELECT * FROM FloorLines.WaveLengths WHERE Wave >= %1 AND Wave <= %2 "
                                       "ORDER BY Element, Wave")
                            .arg(kNarrowMin, 0, 'f', 3)
                            .arg(kNarrowMax, 0, 'f', 3));
}
BENCHMARK(BM_ApplyNarrowFloor)->Unit(benchmark::kMillisecond);

// The memory of ten Exclusive Applies over every line, shown: the peak of
// the first above what the process held before, against the result's size
// (the pages of its table in the temporary store), and what the process
// holds after the second and after the tenth. Run it alone
// (--benchmark_filter=BM_ApplyMemory) for a peak that no other benchmark
// has raised.
void BM_ApplyMemory(benchmark::State& state)
{
    BenchDatabases& b = Bench();
    if (Skip(state, b))
        return;
    const LineLimits& l = b.app->m_limits;
    for (auto _ : state) {
        auto doc = ExclusiveDoc(b, l.waveMinWaves, l.waveMaxWaves);
        BenchWindow window;
        window.Attach(*doc);
        const long long tempBefore = TemporaryStoreBytes(*b.filters);
        const bool peakReset = ResetPeakRss();
        const long long before = ResidentBytes();
        doc->ApplyFilter();
        window.table.PaintPage();
        const long long peak = PeakResidentBytes() - before;
        const long long result = TemporaryStoreBytes(*b.filters) - tempBefore;
        ResetPeakRss();
        const long long beforeSecond = ResidentBytes();
        doc->ApplyFilter();
        window.table.PaintPage();
        const long long peakSecond = PeakResidentBytes() - beforeSecond;
        const long long afterSecond = ResidentBytes();
        for (int i = 3; i <= 10; ++i)
            doc->ApplyFilter();
        const long long afterTenth = ResidentBytes();
        doc->ReleaseResult();
        state.counters["result_MB"] = static_cast<double>(result) / kMB;
        state.counters["peak_growth_MB"] = static_cast<double>(peak) / kMB;
        state.counters["peak_per_result"] = result > 0 ? static_cast<double>(peak) / static_cast<double>(result) : 0;
        // The second replaces a result of the same size.
        state.counters["peak_2nd_growth_MB"] = static_cast<double>(peakSecond) / kMB;
        state.counters["peak_measured"] = peakReset ? 1 : 0;
        state.counters["rss_2nd_MB"] = static_cast<double>(afterSecond) / kMB;
        state.counters["rss_10th_MB"] = static_cast<double>(afterTenth) / kMB;
        state.counters["growth_2nd_to_10th_MB"] = static_cast<double>(afterTenth - afterSecond) / kMB;
        state.counters["temp_after_release_MB"] = static_cast<double>(TemporaryStoreBytes(*b.filters)) / kMB;
    }
}
BENCHMARK(BM_ApplyMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The wavelength window holding `count` lines from the middle of WaveLengths.
bool WindowOfLines(long count, float& lo, float& hi)
{
    CDaoDatabase& lines = *Bench().lines;
    const long total = static_cast<long>(Scalar(lines, QStringLiteral("SELECT Count(*) AS n FROM WaveLengths")));
    if (total < count)
        return false;
    const long first = (total - count) / 2;
    const auto waveAt = [&](long offset) {
        CDaoRecordset w(&lines);
        w.Open(dbOpenSnapshot,
               QStringLiteral("SELECT Wave FROM WaveLengths ORDER BY Wave LIMIT 1 OFFSET %1").arg(offset));
        return w.GetFieldValue(0).toFloat();
    };
    lo = waveAt(first);
    hi = waveAt(first + count - 1);
    return true;
}

// The overlapping-lines search (Delta 0.1 A) over the lines of a window: the
// found lines' table is made once, the overlap step is timed.
void RunOverlap(benchmark::State& state, BenchDatabases& b, float lo, float hi)
{
    if (Skip(state, b))
        return;
    auto doc = ExclusiveDoc(b, lo, hi);
    doc->ApplyFilter();
    const long found = doc->ResultSet().GetRecordCount();
    doc->ResultSet().Close();
    long overlapping = 0;
    for (auto _ : state) {
        doc->Search().BuildOverlapTable();
        state.PauseTiming();
        overlapping = static_cast<long>(
            Scalar(*b.filters, QStringLiteral("SELECT count(*) FROM [%1]").arg(doc->Search().TempTables().last())));
        doc->Search().DropLastTempTable();
        state.ResumeTiming();
    }
    doc->ReleaseResult();
    state.counters["found"] = static_cast<double>(found);
    state.counters["overlapping"] = static_cast<double>(overlapping);
    state.counters["messages"] = b.boxes;
}

void RunOverlapOfCount(benchmark::State& state, long count)
{
    float lo = 0, hi = 0;
    if (Bench().Ok() && !WindowOfLines(count, lo, hi)) {
        state.SkipWithError("the lines database holds fewer lines than asked");
        return;
    }
    RunOverlap(state, Bench(), lo, hi);
}

void BM_OverlapLarge(benchmark::State& state)
{
    RunOverlapOfCount(state, 60000);
}
BENCHMARK(BM_OverlapLarge)->Unit(benchmark::kMillisecond);

void BM_OverlapTenth(benchmark::State& state)
{
    RunOverlapOfCount(state, 6000);
}
BENCHMARK(BM_OverlapTenth)->Unit(benchmark::kMillisecond);

// The lines of 4000 to 4500 A as they are, and each repeated ten times with
// a jitter, in lines databases of their own.
constexpr float kDenseMin = 4000.0f;
constexpr float kDenseMax = 4500.0f;

struct DenseBench {
    QTemporaryDir dir;
    QString why;
    std::unique_ptr<BenchDatabases> one;
    std::unique_ptr<BenchDatabases> ten;

    DenseBench()
    {
        const QString onePath = MakeDenseLinesDb(dir.path(), kDenseMin, kDenseMax, 1, &why);
        const QString tenPath =
            onePath.isEmpty() ? QString() : MakeDenseLinesDb(dir.path(), kDenseMin, kDenseMax, 10, &why);
        if (tenPath.isEmpty())
            return;
        one = std::make_unique<BenchDatabases>(onePath);
        ten = std::make_unique<BenchDatabases>(tenPath);
    }
};

DenseBench& Dense()
{
    static DenseBench bench;
    return bench;
}

void RunDense(benchmark::State& state, bool tenfold)
{
    DenseBench& d = Dense();
    if (!d.one || !d.ten) {
        state.SkipWithError(d.why.toStdString().c_str());
        return;
    }
    RunOverlap(state, tenfold ? *d.ten : *d.one, kDenseMin, kDenseMax);
}

void BM_OverlapDense1x(benchmark::State& state)
{
    RunDense(state, false);
}
BENCHMARK(BM_OverlapDense1x)->Unit(benchmark::kMillisecond);

void BM_OverlapDense10x(benchmark::State& state)
{
    RunDense(state, true);
}
BENCHMARK(BM_OverlapDense10x)->Unit(benchmark::kMillisecond);

// A plain sweep in SQL over the same found lines: each distinct wavelength
// against its neighbours by LAG and LEAD, the lines of those within Delta
// copied into a new table.
void BM_OverlapDenseFloor(benchmark::State& state)
{
    DenseBench& d = Dense();
    if (!d.ten) {
        state.SkipWithError(d.why.toStdString().c_str());
        return;
    }
    BenchDatabases& b = *d.ten;
    auto doc = ExclusiveDoc(b, kDenseMin, kDenseMax);
    doc->ApplyFilter();
    doc->ResultSet().Close();
    const QString found = doc->Search().TempTables().value(0);
    const QString sweep =
        QStringLiteral("CREATE TEMP TABLE FloorOverlap AS SELECT * FROM [%1] WHERE Wave IN (SELECT Wave FROM "
                       "(SELECT Wave, LAG(Wave) OVER (ORDER BY Wave) AS p, LEAD(Wave) OVER (ORDER BY Wave) AS n "
                       "FROM (SELECT DISTINCT Wave FROM [%1])) WHERE Wave - p <= 0.1 OR n - Wave <= 0.1)")
            .arg(found);
    long long overlapping = 0;
    for (auto _ : state) {
        b.filters->Execute(sweep);
        state.PauseTiming();
        overlapping = Scalar(*b.filters, QStringLiteral("SELECT count(*) FROM temp.FloorOverlap"));
        b.filters->Execute(QStringLiteral("DROP TABLE temp.FloorOverlap"));
        state.ResumeTiming();
    }
    doc->ReleaseResult();
    state.counters["overlapping"] = static_cast<double>(overlapping);
}
BENCHMARK(BM_OverlapDenseFloor)->Unit(benchmark::kMillisecond);
} // namespace
