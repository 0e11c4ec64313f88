// A dynaset over every line of the lines database against the same lines read
// by one plain sqlite3 query.
#include "BenchSupport.h"
#include "Dao.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
void BM_DynasetAllLines(benchmark::State& state)
{
    QString why;
    const QString path = BenchLinesDb(&why);
    if (path.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    CDaoDatabase db;
    db.Open(path, false, true, BenchLinesConnect());
    long rows = 0;
    double checksum = 0;
    for (auto _ : state) {
        // A new recordset in each pass puts the opening of the query into the measured time, not
        // just the reads.
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM WaveLengths"));
        // A DAO dynaset counts only the records reached so far, so the count below is complete
        // only after this move.
        rs.MoveLast();
        rows = rs.GetRecordCount();
        // The fixed seed starts again in each pass, so all passes visit the same 1000 positions.
        // The upper bound is exclusive: 500 rows would give positions 0 to 499, which fits the
        // zero-based numbering.
        QRandomGenerator gen(42);
        for (int i = 0; i < 1000; ++i) {
            rs.SetAbsolutePosition(static_cast<long>(gen.bounded(static_cast<int>(rows))));
            for (short f = 0; f < rs.GetFieldCount(); ++f)
                checksum += rs.GetFieldValue(f).toDouble();
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_rss_MB"] = static_cast<double>(PeakRssBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DynasetAllLines)->Unit(benchmark::kMillisecond);

void BM_PlainSqliteAllLines(benchmark::State& state)
{
    QString why;
    const QString path = BenchLinesDb(&why);
    if (path.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    long rows = 0;
    double checksum = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM WaveLengths", -1, &st, nullptr);
        // Starts again in each pass, so the counter reports the rows of one pass and not their
        // sum.
        rows = 0;
        const int n = sqlite3_column_count(st);
        // Reads all rows once in order, where the dynaset reads 1000 at random positions; text
        // without a leading number adds 0.
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < n; ++c)
                checksum += sqlite3_column_double(st, c);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(checksum);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlainSqliteAllLines)->Unit(benchmark::kMillisecond);
} // namespace
