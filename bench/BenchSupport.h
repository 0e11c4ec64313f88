#pragma once

#include "Dao.h"
#include "data/BasicLinesContext.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// The large lines database the benchmarks run on: the file named by
// TARVO_BENCH_DB, or one imported once from the NIST CSV line lists shipped
// with the project (data/nist) with tarvo-mkdb (kept in the build folder). Empty, with
// the reason in *why, when neither is available.
QString BenchLinesDb(QString* why);

// The password connect string of that database.
QString BenchLinesConnect();

// Peak resident memory of the process so far, in bytes.
long long PeakRssBytes();
// Resident memory now, and the peak since the last ResetPeakRss (or since the
// start), in bytes, from /proc/self; 0 where it cannot be read.
long long ResidentBytes();
long long PeakResidentBytes();
// Starts a new peak at the present resident memory (Linux clear_refs 5);
// false when the system does not allow it.
bool ResetPeakRss();
// Bytes the temporary store of a connection holds (its pages).
long long TemporaryStoreBytes(CDaoDatabase& db);

// A lines database made from the benchmarks' one in folder: only the lines
// of WaveLengths from lo to hi Angstrom, each repeated `repeats` times in
// all, every copy after the first shifted by a jitter of up to 0.01 A that
// depends on the line and the copy only. Empty, with the reason in *why, on
// failure.
QString MakeDenseLinesDb(const QString& folder, double lo, double hi, int repeats, QString* why);

// The big lines database, a new filters database in a temporary folder and a
// plain context over both, as the user "Admin"; message boxes are counted,
// not shown. why says what is missing when Ok() is false.
struct BenchDatabases {
    BenchDatabases();
    // Over another lines database than the benchmarks' one.
    explicit BenchDatabases(const QString& linesPath);
    bool Ok() const { return why.isEmpty() && app; }

    QString why;
    QTemporaryDir dir;
    std::unique_ptr<CBasicLinesContext> app;
    std::unique_ptr<CDaoDatabase> lines;
    std::unique_ptr<CDaoDatabase> filters;
    int boxes = 0;
};
