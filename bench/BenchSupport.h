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

// The big lines database, a new filters database in a temporary folder and a
// plain context over both, as the user "Admin"; message boxes are counted,
// not shown. why says what is missing when Ok() is false.
struct BenchDatabases {
    BenchDatabases();
    bool Ok() const { return why.isEmpty() && app; }

    QString why;
    QTemporaryDir dir;
    std::unique_ptr<CBasicLinesContext> app;
    std::unique_ptr<CDaoDatabase> lines;
    std::unique_ptr<CDaoDatabase> filters;
    int boxes = 0;
};
