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
    // Å: half a unit of the last digit the source states the wavelength
    // with (309.911 nm: 0.005 Å); 0 when not known.
    double waveHalfUnit = 0;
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

// Whether zeros at the end of a number's decimals are digits its source
// stated. The ASD pads every wavelength with zeros to five decimals of a
// nanometre ("309.91100" states 309.911); the other lists write a zero only
// where they mean it (about one value in ten ends in one, as chance has it).
enum class TrailingZeros { Padding, Stated };

// The decimals of the last stated digit of a number as a source writes it
// ("3004.51" 2, "3100" 0, "309.91100" 3 as padding, "1.5e3" -2); none for a
// text that is no number.
std::optional<int> StatedDecimals(const QString& number, TrailingZeros zeros);
// The same for the number in angstroms when the source's unit is factor
// angstroms (10 for nanometres: "309.91100" as padding gives 2).
std::optional<int> StatedDecimals(const QString& number, TrailingZeros zeros, double factor);
// Half a unit of that digit, in the number's unit: "3004.51" gives 0.005,
// "3100" 0.5; 0 for a text that is no number.
double HalfUnitOfLastDigit(const QString& number, TrailingZeros zeros);

// The number of a text times a power of ten (10 for nanometres in angstroms,
// 10000 for micrometres), the point moved in the text, so that the value is
// the double nearest the decimal (309.911 nm gives 3099.11 Å; 309.911 * 10 is
// 3099.1100000000001). The factor is any other number, the product.
double ScaledNumber(const QString& number, double factor);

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
