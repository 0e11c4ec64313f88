#pragma once

#include "identify/IdentifyResult.h"

#include <memory>
#include <vector>

class CLineStore;

// Ranks the elements by how well their lines explain a list of peaks (the
// rule, with a worked case, is in docs/IDENTIFY.md):
//
// 1. Candidates: every line within the tolerance of a peak, one exactly at
//    it included.
// 2. Reward: a line earns (1 + 2 x its strength) x (1 - distance / (2 x
//    tolerance)): a line at the peak earns it all, one at the edge of the
//    tolerance half. A peak explained by an element earns what its best line
//    there earns (the nearest of equals). Charge: what chance alone would earn it, a point
//    for each peak times the share of the range its lines cover with their
//    tolerances (lines x twice the tolerance / width, at most 1; the range
//    counted for this at least kDensityWidth wide): an element with lines
//    everywhere matches any peak and gains nothing by it.
// 3. Penalty: of the element's lines of strength kStrongShare or more in the
//    range of the peaks, its kStrongCount strongest are looked at; each
//    without a peak within its tolerance costs 1 + 2 x its strength.
// 4. Assignment: each peak goes to the element whose best line there earns
//    the most (so one peak counts for one element's best line at most); an
//    element's score is what its peaks earn less its charge and penalty. The elements
//    whose score is not above 0 drop out and the peaks go again to the rest,
//    until every remaining score is above 0: those are the elements found.
// 5. Ranking: the elements found by score, then the others by what the
//    peaks no element found explains would earn them, less charge and penalty.
//    Each peak's candidates: its assigned line, then by their element's
//    place, the strongest, the nearest.
//
// Strength compares lines within their own spectrum only; raw intensities of
// different elements are never compared.
class CPeakIdentifier {
public:
    static constexpr int kStrongCount = 10;
    static constexpr double kStrengthWeight = 2;
    // What a line at the edge of the tolerance earns less than one at the peak.
    static constexpr float kDistanceShare = 0.5f;
    static constexpr double kDensityWidth = 100; // Å

    explicit CPeakIdentifier(std::shared_ptr<const CLineStore> store) : m_store(std::move(store)) {}

    // Candidates and ranking.
    IdentifyResult Identify(const std::vector<double>& peaks, const IdentifyParams& params) const;

    // Step 1 alone: for each peak (in list order) the lines within the
    // tolerance, grouped by peak: those of peak p are hits[first[p],
    // first[p + 1]).
    void FindHits(const std::vector<double>& peaks, const IdentifyParams& params, std::vector<Hit>& hits,
                  std::vector<uint32_t>& first) const;
    // Steps 2 to 5 over hits into the store, whatever found them.
    IdentifyResult Rank(const std::vector<double>& peaks, const IdentifyParams& params, std::vector<Hit> hits,
                        std::vector<uint32_t> first) const;

    // The tolerance a line of the store is compared with.
    double ToleranceOf(size_t line, const IdentifyParams& params) const;

private:
    std::shared_ptr<const CLineStore> m_store;
};
