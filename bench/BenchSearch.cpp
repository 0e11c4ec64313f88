// The search of a filter document against the engine: an Exclusive Apply over
// every line, the same lines by one plain query, and the overlapping-lines
// search on two sizes of found lines.
#include "BenchSupport.h"
#include "Dao.h"
#include "data/BasicLinesContext.h"
#include "filter/TarvoDoc.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// The application over the big lines database and a new filters database.
using SearchBench = BenchDatabases;

SearchBench& Bench()
{
    static SearchBench bench;
    return bench;
}

// An Exclusive filter with no ticked element over the whole range of WaveLengths.
std::unique_ptr<CTarvoDoc> ExclusiveDoc(float waveMin, float waveMax)
{
    auto doc = std::make_unique<CTarvoDoc>(*Bench().app);
    doc->SetInclusive(false);
    FilterCriteria c = FilterCriteria::WholeWaveLengths(Bench().app->m_limits);
    c.m_fWaveMin = waveMin;
    c.m_fWaveMax = waveMax;
    c.m_fDelta = 0.1f;
    doc->SetCriteria(c);
    return doc;
}

long long ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.size() > 1 ? f[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Bytes the temporary store of the filters connection holds.
long long TempStoreBytes(CDaoDatabase& db)
{
    long long pages = 0, size = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), "PRAGMA temp.page_count", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pages = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db.Handle(), "PRAGMA temp.page_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        size = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return pages * size;
}

constexpr double kMB = 1024.0 * 1024.0;

void BM_ApplyExclusiveAll(benchmark::State& state)
{
    SearchBench& b = Bench();
    if (!b.Ok()) {
        state.SkipWithError(b.why.toStdString().c_str());
        return;
    }
    const LineLimits& l = b.app->m_limits;
    auto doc = ExclusiveDoc(l.waveMinWaves, l.waveMaxWaves);
    const long long before = ResidentBytes();
    long rows = 0;
    long long resultBytes = 0;
    for (auto _ : state) {
        doc->ApplyFilter();
        rows = doc->ResultSet().IsOpen() ? doc->ResultSet().GetRecordCount() : 0;
        state.PauseTiming();
        resultBytes = TempStoreBytes(*b.filters);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_rss_MB"] = static_cast<double>(PeakRssBytes()) / kMB;
    state.counters["rss_growth_MB"] = static_cast<double>(PeakRssBytes() - before) / kMB;
    state.counters["temp_store_MB"] = static_cast<double>(resultBytes) / kMB;
    state.counters["messages"] = b.boxes;
}
BENCHMARK(BM_ApplyExclusiveAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainQueryAll(benchmark::State& state)
{
    SearchBench& b = Bench();
    if (!b.Ok()) {
        state.SkipWithError(b.why.toStdString().c_str());
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(b.lines->GetName().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto doc = ExclusiveDoc(0, 0);
    const QByteArray sql = (doc->Query().SelectList() + QStringLiteral(" ORDER BY Element, Wave")).toUtf8();
    long rows = 0;
    double checksum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        rows = 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < n; ++c)
                checksum += sqlite3_column_type(st, c) == SQLITE_TEXT ? static_cast<double>(sqlite3_column_bytes(st, c))
                                                                      : sqlite3_column_double(st, c);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(checksum);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlainQueryAll)->Unit(benchmark::kMillisecond);

// The wavelength window holding `count` lines from the middle of WaveLengths.
bool WindowOfLines(long count, float& lo, float& hi)
{
    CDaoRecordset rs(Bench().lines.get());
    rs.Open(dbOpenSnapshot, QStringLiteral("SELECT Count(*) AS n FROM WaveLengths"));
    const long total = rs.GetFieldValue(0).toInt();
    rs.Close();
    if (total < count)
        return false;
    const long first = (total - count) / 2;
    const auto waveAt = [&](long offset) {
        CDaoRecordset w(Bench().lines.get());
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
void RunOverlap(benchmark::State& state, long count)
{
    SearchBench& b = Bench();
    if (!b.Ok()) {
        state.SkipWithError(b.why.toStdString().c_str());
        return;
    }
    float lo = 0, hi = 0;
    if (!WindowOfLines(count, lo, hi)) {
        state.SkipWithError("the lines database holds fewer lines than asked");
        return;
    }
    auto doc = ExclusiveDoc(lo, hi);
    doc->ApplyFilter();
    const long found = doc->ResultSet().GetRecordCount();
    doc->ResultSet().Close();
    const QString table0 = doc->Search().TempTables().value(0);
    long overlapping = 0;
    for (auto _ : state) {
        doc->Search().BuildOverlapTable();
        state.PauseTiming();
        CDaoRecordset rs(b.filters.get());
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM [%1]").arg(doc->Search().TempTables().last()));
        overlapping = rs.GetRecordCount();
        rs.Close();
        doc->Search().DropLastTempTable();
        b.filters->Execute(QStringLiteral("DROP INDEX [%1_Wave]").arg(table0));
        state.ResumeTiming();
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["overlapping"] = static_cast<double>(overlapping);
    state.counters["messages"] = b.boxes;
}

void BM_OverlapLarge(benchmark::State& state)
{
    RunOverlap(state, 60000);
}
BENCHMARK(BM_OverlapLarge)->Unit(benchmark::kMillisecond);

void BM_OverlapTenth(benchmark::State& state)
{
    RunOverlap(state, 6000);
}
BENCHMARK(BM_OverlapTenth)->Unit(benchmark::kMillisecond);
} // namespace
