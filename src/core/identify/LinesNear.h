#pragma once

#include "identify/LineStore.h"
#include "identify/PeakList.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class CDaoDatabase;

// What the lines near a wavelength are looked up with.
struct NearQuery {
    double wave = 0; // in the unit, by the database's convention (air above 2000 Å)
    WaveUnit unit = WaveUnit::Angstrom;
    // In the unit; none: each line's own precision.
    std::optional<double> tolerance;
    LineTable table = LineTable::WaveLengths;
    // Symbols of the elements to show; empty: every element.
    QStringList symbols;
    // Lines of Lines Length with an arc or a spark intensity of at least it,
    // of Lines of Elements with a brightness of at least it.
    std::optional<int> minIntensity;
};

// One line near the wavelength, with what the window shows of it.
struct NearLine {
    QString element;
    int stage = 0;  // 0: not given
    int stage2 = 0; // a second stage (Ionisation2), 0 when none
    int stage3 = 0;
    bool stageDoubtful = false; // Ion_Rely1 0 or NULL with a stage
    double wave = 0;            // Å as stored
    int decimals = 0;           // stated, or those the stored value shows
    double distance = 0;        // Å: the line's wavelength less the typed one
    double tolerance = 0;       // Å: what the distance was compared with
    std::optional<long long> arc;
    std::optional<long long> spark;
    std::optional<double> excitation;
    std::optional<double> bright;
    QString source; // the light source of a line of Lines of Elements
    QString snoska; // where the line comes from
};

// The lines of the lines database near a typed wavelength: one indexed range
// query through the database's connection, every line within the tolerance
// (one exactly at it included), nearest first. Nothing is held between
// lookups but the widest precision of each table.
class CLinesNear {
public:
    explicit CLinesNear(CDaoDatabase& lines) : m_lines(lines) {}

    // False with the engine's description on a database error.
    bool Find(const NearQuery& query, std::vector<NearLine>& out, QString* error);
    // The wavelength of the nearest line above (up) or below the query's
    // wavelength among the lines the query would show, in Å, with its
    // decimals; none when there is none that way.
    bool Step(const NearQuery& query, bool up, std::optional<double>& angstrom, int& decimals, QString* error);

    // The widest tolerance any line of the table has by its own precision.
    double MaxPrecisionTolerance(LineTable table);

private:
    // The conditions beyond the wavelength: elements and intensity.
    QString Conditions(const NearQuery& query) const;
    bool HasDecimals(LineTable table);

    CDaoDatabase& m_lines;
    std::optional<bool> m_abDecimals[2];
    std::optional<double> m_afMaxTolerance[2];
};
