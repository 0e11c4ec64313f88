#include "LineRecord.h"

#include <QFileInfo>

namespace {
constexpr int kMaxProblems = 20;
}

void ImportReport::Malformed(const QString& file, long long lineNo, const QString& reason)
{
    ++skipped;
    if (problems.size() < kMaxProblems)
        problems << QStringLiteral("%1:%2: %3").arg(QFileInfo(file).fileName()).arg(lineNo).arg(reason);
}

void ImportReport::Deliver(const LineSink& sink, const LineRecord& line)
{
    if (sink(line))
        ++imported;
    else
        ++duplicates;
}

void ImportReport::Merge(const ImportReport& other)
{
    read += other.read;
    imported += other.imported;
    skipped += other.skipped;
    leftOut += other.leftOut;
    duplicates += other.duplicates;
    for (const QString& p : other.problems)
        if (problems.size() < kMaxProblems)
            problems << p;
}

QString ImportReport::Summary() const
{
    return QStringLiteral("read %1 lines: %2 imported, %3 skipped as malformed, %4 left out, %5 duplicates")
        .arg(read)
        .arg(imported)
        .arg(skipped)
        .arg(leftOut)
        .arg(duplicates);
}
