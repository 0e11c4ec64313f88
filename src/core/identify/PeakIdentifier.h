#pragma once

#include "identify/IdentifyResult.h"

#include <memory>
#include <vector>

class CLineStore;

// Ranks the elements by how well their lines explain a list of peaks (the
// rule, with a worked case, is in docs/IDENTIFY.md):
//
// 1. Candidates: every line within the tolerance of a peak, one exactly at
//    it included; the element's best line for a peak is its strongest there
//    (then the nearest).
// 2. Reward: a peak explained by an element earns (1 - chance) x (1 + 2 x
//    strength of its best line). The chance is the share of the range the
//    element's lines cover with their tolerances (lines x twice the
//    tolerance / width, at most 1; the range counted for it at least
//    kDensityWidth wide): an element with lines everywhere matches any peak
//    and earns nothing for it.
// 3. Penalty: of the element's lines of strength kStrongShare or more in the
//    range of the peaks, its kStrongCount strongest are looked at; each
//    without a peak within its tolerance costs 1 + 2 x its strength.
// 4. Assignment: the element with the highest score (reward - penalty) takes
//    every peak it explains; those peaks no longer earn anything for the
//    others, whose scores are counted again; and so on while a score is
//    above 0. So one peak counts for one element's best line at most.
// 5. Ranking: the elements in the order they took peaks, then the rest by
//    their final score. Each peak's candidates: by their element's place,
//    then the strongest, then the nearest.
//
// Strength compares lines within their own spectrum only; raw intensities of
// different elements are never compared.
class CPeakIdentifier {
public:
    static constexpr int kStrongCount = 10;
    static constexpr double kStrengthWeight = 2;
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
