// Identifying lines against the lines database: the lines near one
// wavelength (against the plain indexed range query of the same rows),
// loading the lines for a ranking (against the plain query of the same
// columns), and ranking 1,200 peaks (1,000 from real lines of five elements,
// 200 random) from the lines in memory, against one SQL range query per peak
// with the same scoring and against one binary search per peak without any.
// Run it on the default database with TARVO_BENCH_DB=build/Tarvo.dat.
#include "BenchSupport.h"
#include "Dao.h"
#include "identify/LinePrecision.h"
#include "identify/LineStore.h"
#include "identify/LinesNear.h"
#include "identify/PeakIdentifier.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <random>
#include <sqlite3.h>

namespace {
constexpr double kNearWave = 3247.6;    // Å, among the dense lines of the near ultraviolet
constexpr double kNearTolerance = 0.5;  // Å
constexpr double kPeakTolerance = 0.05; // Å, the three ranking benchmarks
const char* const kPeakElements[] = {"Fe", "Cr", "Ni", "Mn", "Ti"};
constexpr int kDrawnPeaks = 1000;
constexpr int kRandomPeaks = 200;
constexpr int kLists = 16;

struct IdentifyBench {
    BenchDatabases db;
    std::shared_ptr<CLineStore> lines = std::make_shared<CLineStore>();
    CLineStore& store = *lines;
    // Several lists, taken in turn: a processor repeating one list learns
    // the branches of its searches, which no user's single list allows.
    std::vector<std::vector<double>> lists;
    QString why;

    IdentifyBench()
    {
        if (!db.Ok()) {
            why = db.why;
            return;
        }
        if (!store.Load(*db.lines, db.app->Elements(), LineTable::WaveLengths, std::nullopt, &why))
            return;
        // Peaks from real lines of five elements between 2000 and 8000 Å,
        // and random wavelengths over the same range, in random order.
        std::mt19937 random(20);
        std::vector<size_t> lines;
        for (size_t i = 0; i < store.Size(); ++i) {
            const QString& symbol = db.app->Elements()[size_t(store.Slot(i))].symbol;
            if (store.Wave(i) >= 2000 && store.Wave(i) <= 8000 &&
                std::any_of(std::begin(kPeakElements), std::end(kPeakElements),
                            [&](const char* e) { return symbol == QLatin1String(e); }))
                lines.push_back(i);
        }
        if (lines.size() < size_t(kDrawnPeaks)) {
            why = QStringLiteral("the lines database has too few lines of the five elements");
            return;
        }
        lists.clear();
        std::uniform_real_distribution<double> range(2000, 8000);
        // TARVO_BENCH_ONE_LIST=1 repeats the first list alone, to show what
        // the processor's learning of one list's branches does to the floor.
        const int count = qEnvironmentVariableIntValue("TARVO_BENCH_ONE_LIST") == 1 ? 1 : kLists;
        for (int list = 0; list < count; ++list) {
            std::vector<double> peaks;
            std::shuffle(lines.begin(), lines.end(), random);
            for (int i = 0; i < kDrawnPeaks; ++i)
                peaks.push_back(store.Wave(lines[size_t(i)]));
            for (int i = 0; i < kRandomPeaks; ++i)
                peaks.push_back(range(random));
            std::shuffle(peaks.begin(), peaks.end(), random);
            lists.push_back(std::move(peaks));
        }
    }
    bool Ok() const { return why.isEmpty(); }
};

IdentifyBench& Bench()
{
    static IdentifyBench bench;
    return bench;
}

bool Skip(benchmark::State& state)
{
    if (Bench().Ok())
        return false;
    state.SkipWithError(Bench().why.toStdString().c_str());
    return true;
}

IdentifyParams PeakParams()
{
    IdentifyParams params;
    params.tolerance = kPeakTolerance;
    return params;
}

// Bytes the heap hands out now.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// --- lines near a wavelength ---------------------------------------------

void BM_LinesNearOne(benchmark::State& state)
{
    if (Skip(state))
        return;
    CLinesNear near(*Bench().db.lines);
    NearQuery query;
    query.wave = kNearWave;
    query.tolerance = kNearTolerance;
    std::vector<NearLine> lines;
    for (auto _ : state) {
        near.Find(query, lines, nullptr);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["rows"] = double(lines.size());
}
BENCHMARK(BM_LinesNearOne)->Unit(benchmark::kMicrosecond);

void BM_LinesNearPlainIndex(benchmark::State& state)
{
    if (Skip(state))
        return;
    sqlite3* db = Bench().db.lines->Handle();
    const char* sql = "SELECT Element, Wave, Ionisation, Ionisation2, Ion_Rely1, Arc, Spark, Snoska FROM WaveLengths "
                      "WHERE Wave >= ? AND Wave <= ?";
    long rows = 0;
    double checksum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_double(st, 1, kNearWave - kNearTolerance);
        sqlite3_bind_double(st, 2, kNearWave + kNearTolerance);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < 8; ++c)
                checksum += sqlite3_column_type(st, c) == SQLITE_TEXT ? double(sqlite3_column_bytes(st, c))
                                                                      : sqlite3_column_double(st, c);
        }
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LinesNearPlainIndex)->Unit(benchmark::kMicrosecond);

// --- loading the lines -------------------------------------------------------

void BM_IdentifyLoad(benchmark::State& state)
{
    if (Skip(state))
        return;
    size_t lines = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        CLineStore store;
        store.Load(*Bench().db.lines, Bench().db.app->Elements(), LineTable::WaveLengths, std::nullopt, nullptr);
        lines = store.Size();
        bytes = store.MemoryBytes();
    }
    state.counters["lines"] = double(lines);
    state.counters["store_per_wave_array"] = double(bytes) / double(lines * sizeof(double));
}
BENCHMARK(BM_IdentifyLoad)->Unit(benchmark::kMillisecond);

void BM_IdentifyLoadPlain(benchmark::State& state)
{
    if (Skip(state))
        return;
    sqlite3* db = Bench().db.lines->Handle();
    const bool decimals = Bench().store.HasStatedDecimals();
    const QByteArray sql = QStringLiteral("SELECT Element, Wave, Ionisation, Arc, Spark%1 FROM [WaveLengths] WHERE "
                                          "Wave IS NOT NULL ORDER BY Wave")
                               .arg(decimals ? QStringLiteral(", WaveDecimals") : QString())
                               .toUtf8();
    const int columns = decimals ? 6 : 5;
    long rows = 0;
    double checksum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            checksum += double(sqlite3_column_bytes(st, 0));
            for (int c = 1; c < columns; ++c)
                checksum += sqlite3_column_double(st, c);
        }
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["lines"] = double(rows);
}
BENCHMARK(BM_IdentifyLoadPlain)->Unit(benchmark::kMillisecond);

// --- ranking 1,200 peaks -----------------------------------------------------

void BM_IdentifyPeaks1000(benchmark::State& state)
{
    if (Skip(state))
        return;
    IdentifyBench& b = Bench();
    const CPeakIdentifier identifier(b.lines);
    IdentifyResult result;
    size_t list = 0;
    for (auto _ : state) {
        result = identifier.Identify(b.lists[list++ % b.lists.size()], PeakParams());
        benchmark::DoNotOptimize(result.elements.data());
    }
    int assigned = 0;
    for (int a : result.assigned)
        assigned += a >= 0 ? 1 : 0;
    state.counters["peaks"] = double(result.peaks.size());
    state.counters["candidates"] = double(result.hits.size());
    state.counters["assigned"] = assigned;
    state.counters["present"] = double(
        std::count_if(result.elements.begin(), result.elements.end(), [](const ElementRank& e) { return e.present; }));
}
BENCHMARK(BM_IdentifyPeaks1000)->Unit(benchmark::kMicrosecond);

// The same with each line's own precision as tolerance, the dialog's default.
void BM_IdentifyPeaks1000OwnPrecision(benchmark::State& state)
{
    if (Skip(state))
        return;
    IdentifyBench& b = Bench();
    const CPeakIdentifier identifier(b.lines);
    IdentifyResult result;
    size_t list = 0;
    for (auto _ : state) {
        result = identifier.Identify(b.lists[list++ % b.lists.size()], IdentifyParams());
        benchmark::DoNotOptimize(result.elements.data());
    }
    state.counters["candidates"] = double(result.hits.size());
}
BENCHMARK(BM_IdentifyPeaks1000OwnPrecision)->Unit(benchmark::kMicrosecond);

// One SQL range query per peak through the data-access layer (the columns
// a ranking needs), each row found in the lines in memory for its strength
// and precision, then the same ranking.
void BM_IdentifyNaiveSql(benchmark::State& state)
{
    if (Skip(state))
        return;
    IdentifyBench& b = Bench();
    const ElementSlotTable& elements = b.db.app->Elements();
    QHash<QString, int> slotOf;
    for (int i = 0; i < kElementSlots; ++i)
        slotOf.insert(elements[size_t(i)].symbol, i);
    const bool decimals = b.store.HasStatedDecimals();
    const CPeakIdentifier identifier(b.lines);
    const IdentifyParams params = PeakParams();
    IdentifyResult result;
    size_t list = 0;
    for (auto _ : state) {
        const std::vector<double>& peaks = b.lists[list++ % b.lists.size()];
        std::vector<Hit> hits;
        std::vector<uint32_t> first(peaks.size() + 1, 0);
        for (size_t p = 0; p < peaks.size(); ++p) {
            const double lo = peaks[p] - kPeakTolerance - LinePrecision::kEdgeAngstrom;
            const double hi = peaks[p] + kPeakTolerance + LinePrecision::kEdgeAngstrom;
            CDaoRecordset rs(b.db.lines.get());
            rs.Open(dbOpenSnapshot,
                    QStringLiteral("SELECT Element, Wave, Ionisation, Arc, Spark%1 FROM WaveLengths WHERE Wave >= %2 "
                                   "AND Wave <= %3")
                        .arg(decimals ? QStringLiteral(", WaveDecimals") : QString(), QString::number(lo, 'f', 7),
                             QString::number(hi, 'f', 7)));
            for (; !rs.IsEOF(); rs.MoveNext()) {
                const QString element = rs.GetFieldValue(0).toString();
                const CDaoVariant stage = rs.GetFieldValue(2);
                const double wave = rs.GetFieldValue(1).toDouble();
                const int slot = slotOf.value(element);
                const int stageNumber = stage.isNull() ? 0 : stage.toInt();
                // The ranking reads the line's strength (its intensity within
                // its spectrum) and precision by its place in the store.
                size_t line = b.store.LowerBound(wave);
                while (line + 1 < b.store.Size() && b.store.Wave(line + 1) == wave &&
                       (b.store.Slot(line) != slot || b.store.Stage(line) != stageNumber))
                    ++line;
                hits.push_back(Hit{uint32_t(line), float(wave - peaks[p])});
            }
            first[p + 1] = uint32_t(hits.size());
        }
        result = identifier.Rank(peaks, params, std::move(hits), std::move(first));
        benchmark::DoNotOptimize(result.elements.data());
    }
    // The ranking agrees with the one from memory (strengths differ only by
    // the store's rounding).
    const IdentifyResult memory = identifier.Identify(result.peaks, params);
    int same = 0;
    for (size_t i = 0; i < std::min<size_t>(5, memory.elements.size()) && i < result.elements.size(); ++i)
        same += memory.elements[i].slot == result.elements[i].slot ? 1 : 0;
    state.counters["candidates"] = double(result.hits.size());
    state.counters["same_top5"] = same;
}
BENCHMARK(BM_IdentifyNaiveSql)->Unit(benchmark::kMillisecond);

void BM_IdentifyFloor(benchmark::State& state)
{
    if (Skip(state))
        return;
    IdentifyBench& b = Bench();
    const std::vector<double>& waves = b.store.Waves();
    size_t sum = 0;
    size_t list = 0;
    for (auto _ : state) {
        for (double peak : b.lists[list++ % b.lists.size()])
            sum += size_t(std::lower_bound(waves.begin(), waves.end(), peak - kPeakTolerance) - waves.begin());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_IdentifyFloor)->Unit(benchmark::kMicrosecond);

// The heap the whole identification holds (the lines in memory and the
// result of the 1,200 peaks), against the wavelength arrays it holds.
void BM_IdentifyMemory(benchmark::State& state)
{
    if (Skip(state))
        return;
    IdentifyBench& b = Bench();
    size_t held = 0;
    size_t waveBytes = 0;
    size_t counted = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        {
            auto store = std::make_shared<CLineStore>();
            store->Load(*b.db.lines, b.db.app->Elements(), LineTable::WaveLengths, std::nullopt, nullptr);
            const IdentifyResult result = CPeakIdentifier(store).Identify(b.lists.front(), PeakParams());
            held = HeapInUse() - before;
            waveBytes = (store->Size() + result.peaks.size()) * sizeof(double);
            counted = store->MemoryBytes() + result.MemoryBytes();
        }
    }
    state.counters["held_MB"] = double(held) / (1024.0 * 1024.0);
    state.counters["wave_arrays_MB"] = double(waveBytes) / (1024.0 * 1024.0);
    state.counters["held_per_wave_arrays"] = double(held) / double(waveBytes);
    state.counters["counted_per_wave_arrays"] = double(counted) / double(waveBytes);
}
BENCHMARK(BM_IdentifyMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
