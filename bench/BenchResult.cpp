// The result table over the result of an Exclusive Apply of every line:
// pages of cells read through the result model against the same rows read by
// plain sqlite3 from the temporary table, and the sort "Wave DESC" from a
// header click until row 0 can be shown against the engine's sort of the
// rows' keys alone, read to the end (the table sorts keys, not rows).
#include "BenchSupport.h"
#include "Dao.h"
#include "data/BasicLinesContext.h"
#include "filter/ResultModel.h"
#include "filter/TarvoDoc.h"
#include "platform/MessageBox.h"

#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {
constexpr int kPageRows = 40;
constexpr int kPages = 1000;
// The roles the table's delegate asks of a cell it draws, in one request.
constexpr int kRoles[] = {Qt::FontRole,       Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::CheckStateRole,
                          Qt::DecorationRole, Qt::DisplayRole,       Qt::BackgroundRole};

// The big lines database, a new filters database and a document that applied
// an Exclusive filter of no ticked element over the whole of WaveLengths.
struct ResultBench {
    BenchDatabases db;
    QString& why = db.why;
    std::unique_ptr<CTarvoDoc> doc;
    QString table;
    // The temporary table's row ids in the result's order, as a plain reader
    // pages through it.
    std::vector<sqlite3_int64> rowids;
    std::vector<int> pageStarts;

    ResultBench()
    {
        if (!db.Ok())
            return;
        CBasicLinesContext* app = db.app.get();
        try {
            doc = std::make_unique<CTarvoDoc>(*app);
            doc->SetInclusive(false);
            FilterCriteria c = FilterCriteria::WholeWaveLengths(app->m_limits);
            c.m_fDelta = 0.1f;
            doc->SetCriteria(c);
            if (!doc->ApplyFilter() || !doc->ResultSet().IsOpen() || doc->ResultModel().rowCount() < kPageRows) {
                why = QStringLiteral("the Apply found no lines");
                return;
            }
            table = doc->Search().TempTables().last();
        } catch (const CDaoException& e) {
            why = e.GetDescription();
            return;
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT rowid FROM [%1] ORDER BY Element, Wave").arg(table).toUtf8();
        sqlite3_prepare_v2(db.filters->Handle(), sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            rowids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        std::mt19937 random(20240611);
        std::uniform_int_distribution<int> start(0, static_cast<int>(rowids.size()) - kPageRows);
        for (int i = 0; i < kPages; ++i)
            pageStarts.push_back(start(random));
    }
    bool Ok() const { return why.isEmpty() && doc; }
};

ResultBench& Bench()
{
    static ResultBench bench;
    return bench;
}

// Reads every column of the statement's row as a reader that shows it would.
double ReadRow(sqlite3_stmt* st)
{
    double sum = 0;
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c)
        sum += sqlite3_column_type(st, c) == SQLITE_TEXT ? static_cast<double>(sqlite3_column_bytes(st, c))
                                                         : sqlite3_column_double(st, c);
    return sum;
}

// The result in its first order again, with no sort mark, as the Apply
// opens it: in the order its rows were written.
void ResetOrder(ResultBench& b)
{
    CResultModel& model = b.doc->ResultModel();
    model.ClearSortMarks(-1);
    b.doc->ResultSet().m_strSort = b.doc->Search().ResultOrder();
    b.doc->ResultSet().Requery();
    b.doc->ResultSet().m_strSort = QStringLiteral("Element, Wave");
    model.FillTable(false);
}

void BM_ResultPageRandom(benchmark::State& state)
{
    ResultBench& b = Bench();
    if (!b.Ok()) {
        state.SkipWithError(b.why.toStdString().c_str());
        return;
    }
    ResetOrder(b);
    CResultModel& model = b.doc->ResultModel();
    const int columns = model.columnCount();
    qsizetype chars = 0;
    std::vector<QModelRoleData> cell(std::begin(kRoles), std::end(kRoles));
    for (auto _ : state) {
        for (int first : b.pageStarts)
            for (int row = first; row < first + kPageRows; ++row)
                for (int column = 0; column < columns; ++column) {
                    model.multiData(model.index(row, column), cell);
                    for (const QModelRoleData& d : cell)
                        chars += d.role() == Qt::DisplayRole ? d.data().toString().size() : d.data().isValid();
                }
    }
    benchmark::DoNotOptimize(chars);
    state.counters["rows"] = static_cast<double>(model.rowCount());
    state.counters["cells"] = static_cast<double>(kPages * kPageRows * columns);
    state.counters["messages"] = b.db.boxes;
}
BENCHMARK(BM_ResultPageRandom)->Unit(benchmark::kMillisecond);

void BM_ResultPagePlain(benchmark::State& state)
{
    ResultBench& b = Bench();
    if (!b.Ok()) {
        state.SkipWithError(b.why.toStdString().c_str());
        return;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM [%1] WHERE rowid=?").arg(b.table).toUtf8();
    sqlite3_prepare_v2(b.db.filters->Handle(), sql.constData(), -1, &st, nullptr);
    double sum = 0;
    for (auto _ : state) {
        for (int first : b.pageStarts)
            for (int row = first; row < first + kPageRows; ++row) {
                sqlite3_bind_int64(st, 1, b.rowids[static_cast<size_t>(row)]);
                if (sqlite3_step(st) == SQLITE_ROW)
                    sum += ReadRow(st);
                sqlite3_reset(st);
            }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = static_cast<double>(b.rowids.size());
}
BENCHMARK(BM_ResultPagePlain)->Unit(benchmark::kMillisecond);

void BM_ResultSortWaveDesc(benchmark::State& state)
{
    ResultBench& b = Bench();
    if (!b.Ok()) {
        state.SkipWithError(b.why.toStdString().c_str());
        return;
    }
    CResultModel& model = b.doc->ResultModel();
    const int columns = model.columnCount();
    qsizetype chars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // "Wave" is marked ascending: the click turns it round.
        model.ClearSortMarks(-1);
        model.ToggleSortMark(1);
        state.ResumeTiming();
        // The header click, as the table makes it.
        model.ClearSortMarks(1);
        model.ToggleSortMark(1);
        model.ApplySort();
        for (int column = 0; column < columns; ++column)
            chars += model.data(model.index(0, column)).toString().size();
    }
    benchmark::DoNotOptimize(chars);
    if (b.doc->ResultSet().m_strSort != QLatin1String("Wave DESC"))
        state.SkipWithError("the sort was not Wave DESC");
    state.counters["rows"] = static_cast<double>(model.rowCount());
    state.counters["messages"] = b.db.boxes;
}
BENCHMARK(BM_ResultSortWaveDesc)->Unit(benchmark::kMillisecond);

void BM_ResultSortKeysFloor(benchmark::State& state)
{
    ResultBench& b = Bench();
    if (!b.Ok()) {
        state.SkipWithError(b.why.toStdString().c_str());
        return;
    }
    const QByteArray sql = QStringLiteral("SELECT rowid FROM [%1] ORDER BY Wave DESC").arg(b.table).toUtf8();
    long long keys = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(b.db.filters->Handle(), sql.constData(), -1, &st, nullptr);
        keys = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            keys += sqlite3_column_int64(st, 0) != 0;
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(keys);
    state.counters["rows"] = static_cast<double>(keys);
}
BENCHMARK(BM_ResultSortKeysFloor)->Unit(benchmark::kMillisecond);
} // namespace
