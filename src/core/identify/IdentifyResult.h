#pragma once

#include "identify/LineStore.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// What an identification compares the peaks with.
struct IdentifyParams {
    LineTable table = LineTable::WaveLengths;
    // Å; none: each line's own precision (ten units of its last stated digit).
    std::optional<double> tolerance;
    // Lines below it (and lines without intensity) are left out.
    std::optional<double> minIntensity;
    // The element slots considered; empty: every element.
    std::vector<int> considered;
    // What the user chose them as: "All elements" or the group's name.
    QString elementsName;
};

// A line within the tolerance of a peak: its place in the line store and
// its distance from the peak.
struct Hit {
    uint32_t line = 0;
    float distance = 0; // Å: the line's wavelength less the peak's
};

// A candidate line with what is shown of it.
struct CandidateLine {
    double wave = 0;      // Å, as stored
    double distance = 0;  // Å: the line's wavelength less the peak's
    double strength = 0;  // within its spectrum, 0 to 1 (0: no intensity)
    double tolerance = 0; // Å: what the distance was compared with
    int slot = 0;         // the element
    int stage = 0;        // 0: not given
    int decimals = 0;     // stated or shown decimals of the wavelength
};

// An element's place in the ranking and the evidence for it.
struct ElementRank {
    int slot = 0;
    double score = 0;            // reward less penalty
    double reward = 0;           // of the peaks it was assigned
    double penalty = 0;          // of its strong lines without a peak
    double chance = 0;           // the share of the range its lines cover, at most 1
    int peaksAssigned = 0;       // peaks whose best line is its, in the final assignment
    int peaksWithLine = 0;       // peaks with a line of it within the tolerance
    int strongLines = 0;         // its strongest lines in the range (at most CPeakIdentifier::kStrongCount)
    int strongMatched = 0;       // of those, the ones with a peak within the tolerance
    std::vector<double> missing; // Å: its strong lines without a peak, strongest first
    bool present = false;        // found: its score stayed above 0 in the assignment
};

// The outcome of identifying one peak list. Its candidates point into the
// line store they were found in, which it keeps alive; a stored result
// brings a small store of its own candidates.
struct IdentifyResult {
    IdentifyParams params;
    std::shared_ptr<const CLineStore> lines;
    std::vector<double> peaks;         // Å by the database's convention, in list order
    std::vector<ElementRank> elements; // every element with a line near a peak, best first
    std::vector<Hit> hits;             // of peak p: [firstHit[p], firstHit[p + 1]), best first
    std::vector<uint32_t> firstHit;
    std::vector<int> assigned; // per peak: its line in hits, -1 when none
    double rangeLo = 0;        // Å: the lowest and highest peak
    double rangeHi = 0;

    size_t PeakCount() const { return peaks.size(); }
    size_t CandidateCount(size_t peak) const { return firstHit[peak + 1] - firstHit[peak]; }
    // The i-th candidate of the peak, best first.
    CandidateLine Candidate(size_t peak, size_t i) const { return Expand(hits[firstHit[peak] + i]); }
    std::optional<CandidateLine> AssignedLine(size_t peak) const
    {
        if (assigned[peak] < 0)
            return std::nullopt;
        return Expand(hits[size_t(assigned[peak])]);
    }
    CandidateLine Expand(const Hit& hit) const;
    // The element's place in elements, -1 when it is not listed.
    int RankOf(int slot) const;
    // Bytes held by the result's arrays (not those of its line store).
    size_t MemoryBytes() const;
};
