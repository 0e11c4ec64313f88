#pragma once

#include <QString>

// The large lines database the benchmarks run on: the file named by
// TARVO_BENCH_DB, or one imported once from the NIST CSV line lists shipped
// with the project (data/nist) with tarvo-mkdb (kept in the build folder). Empty, with
// the reason in *why, when neither is available.
QString BenchLinesDb(QString* why);

// The password connect string of that database.
QString BenchLinesConnect();

// Peak resident memory of the process so far, in bytes.
long long PeakRssBytes();
