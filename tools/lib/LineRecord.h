#pragma once

#include "AirVacuum.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One spectral line as an importer reads it, before it is stored.
struct LineRecord {
    QString element;             // symbol as the database spells it ("Fe")
    int stage = 0;               // ionisation stage, 1 = I; 0 when the source gives none
    bool stageUncertain = false; // the source marks the identification as doubtful
    double wave = 0;             // Å, in the medium below
    AirVacuum::Medium medium = AirVacuum::Medium::Air;
    std::optional<double> intensity;   // relative intensity as the source gives it
    std::optional<double> lowerEnergy; // eV
    std::optional<double> upperEnergy; // eV
    QString reference;                 // where the line comes from
    QString source;                    // light source (lamp) the line was listed for, or empty
    // The decimals of the wavelength as the source stated it, in Å terms (a
    // value in nm with 3 decimals has 2); none when the importer cannot see it.
    std::optional<int> waveDecimals;
};

// Takes one line; false when it was a duplicate of a line already taken.
using LineSink = std::function<bool(const LineRecord&)>;

// What an import read and did with it.
struct ImportReport {
    long long read = 0;       // data lines read
    long long imported = 0;   // lines stored
    long long skipped = 0;    // malformed lines skipped
    long long leftOut = 0;    // well-formed lines not taken (no species, blends, not a line)
    long long duplicates = 0; // lines equal to one already stored
    QStringList problems;     // the first malformed lines, "file:line: reason"

    void Malformed(const QString& file, long long lineNo, const QString& reason);
    void Deliver(const LineSink& sink, const LineRecord& line);
    void Merge(const ImportReport& other);
    // "read 9880 lines: 9870 imported, 4 skipped as malformed, 0 left out, 6 duplicates"
    QString Summary() const;
};
