#include "identify/PeakIdentifier.h"

#include "identify/LinePrecision.h"
#include "identify/LineStore.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
using LinePrecision::kEdgeAngstrom;

// The bits of a non-negative float order as its values do.
uint32_t OrderBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

CandidateLine IdentifyResult::Expand(const Hit& hit) const
{
    CandidateLine c;
    c.wave = lines->Wave(hit.line);
    c.distance = hit.distance;
    c.strength = lines->Strength(hit.line);
    c.tolerance = params.tolerance ? *params.tolerance : lines->PrecisionTolerance(hit.line);
    c.slot = lines->Slot(hit.line);
    c.stage = lines->Stage(hit.line);
    c.decimals = lines->Decimals(hit.line);
    return c;
}

int IdentifyResult::RankOf(int slot) const
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].slot == slot)
            return int(i);
    return -1;
}

size_t IdentifyResult::MemoryBytes() const
{
    size_t bytes = peaks.capacity() * sizeof(double) + elements.capacity() * sizeof(ElementRank) +
                   hits.capacity() * sizeof(Hit) + firstHit.capacity() * sizeof(uint32_t) +
                   assigned.capacity() * sizeof(int) + params.considered.capacity() * sizeof(int);
    for (const ElementRank& e : elements)
        bytes += e.missing.capacity() * sizeof(double);
    return bytes;
}

double CPeakIdentifier::ToleranceOf(size_t line, const IdentifyParams& params) const
{
    return params.tolerance ? *params.tolerance : m_store->PrecisionTolerance(line);
}

IdentifyResult CPeakIdentifier::Identify(const std::vector<double>& peaks, const IdentifyParams& params) const
{
    std::vector<Hit> hits;
    std::vector<uint32_t> first;
    FindHits(peaks, params, hits, first);
    return Rank(peaks, params, std::move(hits), std::move(first));
}

void CPeakIdentifier::FindHits(const std::vector<double>& peaks, const IdentifyParams& params, std::vector<Hit>& hits,
                               std::vector<uint32_t>& first) const
{
    const CLineStore& store = *m_store;
    std::array<bool, kElementSlots> considered{};
    if (params.considered.empty())
        considered.fill(true);
    for (int s : params.considered)
        if (s >= 0 && s < kElementSlots)
            considered[size_t(s)] = true;

    const std::vector<double>& waves = store.Waves();
    const size_t n = waves.size();
    const bool absolute = params.tolerance.has_value();
    const double fixed = absolute ? params.tolerance.value() : 0.0;
    // With each line's own precision, the lines coarser than the fine window
    // are searched in their own short list.
    const double window = (absolute ? fixed : CLineStore::kFineTolerance) + kEdgeAngstrom;
    const double fine = CLineStore::kFineTolerance * (1 + 1e-9);
    const std::vector<uint32_t>& coarse = store.CoarseLines();
    const double coarseWindow = store.MaxPrecisionTolerance() + kEdgeAngstrom;

    // Where each peak's window starts, all found first, many searches at once.
    std::vector<double> from(peaks.size());
    for (size_t p = 0; p < peaks.size(); ++p)
        from[p] = peaks[p] - window;
    std::vector<uint32_t> starts(peaks.size());
    LowerBoundsOf(waves.data(), n, from.data(), from.size(), starts.data());
    for (uint32_t start : starts)
        store.Prefetch(start);

    hits.clear();
    hits.reserve(peaks.size() * 4);
    first.assign(peaks.size() + 1, 0);
    for (size_t p = 0; p < peaks.size(); ++p) {
        const double peak = peaks[p];
        const double end = peak + window;
        for (size_t j = starts[p]; j < n && waves[j] <= end; ++j) {
            if (!considered[size_t(store.Slot(j))])
                continue;
            const double distance = waves[j] - peak;
            if (absolute) {
                if (std::abs(distance) <= fixed + kEdgeAngstrom)
                    hits.push_back(Hit{uint32_t(j), float(distance)});
                continue;
            }
            const double tolerance = store.PrecisionTolerance(j);
            // A coarse line is searched below.
            if (tolerance <= fine && std::abs(distance) <= tolerance + kEdgeAngstrom)
                hits.push_back(Hit{uint32_t(j), float(distance)});
        }
        if (!absolute && !coarse.empty()) {
            auto c = std::lower_bound(coarse.begin(), coarse.end(), peak - coarseWindow,
                                      [&](uint32_t line, double w) { return waves[line] < w; });
            for (; c != coarse.end() && waves[*c] <= peak + coarseWindow; ++c) {
                const double distance = waves[*c] - peak;
                if (considered[size_t(store.Slot(*c))] && LinePrecision::Within(distance, store.PrecisionTolerance(*c)))
                    hits.push_back(Hit{*c, float(distance)});
            }
        }
        first[p + 1] = uint32_t(hits.size());
    }
}

IdentifyResult CPeakIdentifier::Rank(const std::vector<double>& peaks, const IdentifyParams& params,
                                     std::vector<Hit> hits, std::vector<uint32_t> first) const
{
    const CLineStore& store = *m_store;
    IdentifyResult result;
    result.params = params;
    result.lines = m_store;
    result.peaks = peaks;
    const size_t peakCount = peaks.size();
    result.assigned.assign(peakCount, -1);
    if (peakCount == 0) {
        result.firstHit.assign(1, 0);
        return result;
    }
    const auto [lowest, highest] = std::minmax_element(peaks.begin(), peaks.end());
    const double lo = *lowest;
    const double hi = *highest;
    result.rangeLo = lo;
    result.rangeHi = hi;

    // The chance of a match: how much of the range the element's lines cover.
    const double middle = (lo + hi) / 2;
    const double densityLo = std::min(lo, middle - kDensityWidth / 2);
    const double densityHi = std::max(hi, middle + kDensityWidth / 2);
    std::array<double, kElementSlots> covered{};
    store.Coverage(store.LowerBound(densityLo), store.LowerBound(std::nextafter(densityHi, 1e300)), params.tolerance,
                   covered);
    std::array<double, kElementSlots> chance{};
    for (size_t s = 0; s < kElementSlots; ++s)
        chance[s] = std::min(1.0, covered[s] / (densityHi - densityLo));

    // Each element's best line per peak: a pair (peak, hit). The lines that
    // are a hit of some peak are marked: a strong line has a peak within its
    // tolerance exactly when it is one.
    struct Pair {
        uint32_t peak;
        uint32_t hit;
        uint8_t slot;
        float reward; // of the best line
    };
    std::vector<Pair> pairs(hits.size());
    size_t pairCount = 0;
    std::vector<uint32_t> firstPair(peakCount + 1, 0);
    std::vector<uint64_t> isHit(store.Size() / 64 + 1, 0);
    std::array<float, kElementSlots> potential{}; // what each element would earn over all peaks
    std::array<int, kElementSlots> withLine{};
    // The pair of an element at the present peak, by slot (0: none yet).
    std::array<uint32_t, kElementSlots> at{};
    constexpr float kPerStep = float(kStrengthWeight / CLineStore::kStrengthSteps);
    const bool absolute = params.tolerance.has_value();
    const float fixed = absolute ? float(params.tolerance.value()) : 0.0f;
    for (size_t p = 0; p < peakCount; ++p) {
        const size_t base = pairCount;
        for (uint32_t h = first[p]; h < first[p + 1]; ++h) {
            const uint32_t line = hits[h].line;
            isHit[line / 64] |= uint64_t(1) << (line % 64);
            const uint8_t slot = uint8_t(store.Slot(line));
            // A line earns less the farther it lies: half at the tolerance.
            const float tolerance = absolute ? fixed : float(store.PrecisionTolerance(line));
            const float away = std::min(1.0f, std::abs(hits[h].distance) / tolerance);
            const float reward = (1 + kPerStep * float(store.StrengthSteps(line))) * (1 - kDistanceShare * away);
            if (at[slot] == 0) {
                pairs[pairCount] = Pair{uint32_t(p), h, slot, reward};
                at[slot] = uint32_t(++pairCount);
                continue;
            }
            Pair& pair = pairs[at[slot] - 1];
            if (reward > pair.reward ||
                (reward == pair.reward && std::abs(hits[h].distance) < std::abs(hits[pair.hit].distance))) {
                pair.hit = h;
                pair.reward = reward;
            }
        }
        for (size_t k = base; k < pairCount; ++k) {
            Pair& pair = pairs[k];
            at[pair.slot] = 0;
            potential[pair.slot] += pair.reward;
            ++withLine[pair.slot];
        }
        firstPair[p + 1] = uint32_t(pairCount);
    }
    pairs.resize(pairCount);

    // The strongest lines in the range, and those without a peak.
    const double reach = (params.tolerance ? *params.tolerance : store.MaxPrecisionTolerance()) + kEdgeAngstrom;
    const auto inRange = [&](uint32_t line) {
        const double wave = store.Wave(line);
        const double tolerance = ToleranceOf(line, params) + kEdgeAngstrom;
        return wave >= lo - tolerance && wave <= hi + tolerance;
    };
    const auto stronger = [&](uint32_t a, uint32_t b) {
        const int sa = store.StrengthSteps(a), sb = store.StrengthSteps(b);
        return sa != sb ? sa > sb : a < b;
    };
    std::vector<ElementRank> ranks;
    std::array<int, kElementSlots> rankOf{};
    rankOf.fill(-1);
    std::vector<uint32_t> strongest;
    for (int s = 0; s < kElementSlots; ++s) {
        if (withLine[size_t(s)] == 0)
            continue;
        ElementRank e;
        e.slot = s;
        e.chance = chance[size_t(s)];
        e.peaksWithLine = withLine[size_t(s)];
        // Walking the lines strongest first pays when most lie in the range;
        // otherwise the few in the range are taken by wavelength and sorted.
        const std::vector<uint32_t>& byWave = store.StrongLinesByWave(s);
        const auto from = std::lower_bound(byWave.begin(), byWave.end(), lo - reach,
                                           [&](uint32_t line, double w) { return store.Wave(line) < w; });
        const auto to = std::upper_bound(from, byWave.end(), hi + reach,
                                         [&](double w, uint32_t line) { return w < store.Wave(line); });
        strongest.clear();
        const size_t near = size_t(to - from);
        if (near * 8 < byWave.size() || near <= size_t(kStrongCount)) {
            for (auto it = from; it != to; ++it)
                if (inRange(*it))
                    strongest.push_back(*it);
            const size_t keep = std::min(strongest.size(), size_t(kStrongCount));
            std::partial_sort(strongest.begin(), strongest.begin() + long(keep), strongest.end(), stronger);
            strongest.resize(keep);
        } else {
            for (uint32_t line : store.StrongLines(s)) {
                if (!inRange(line))
                    continue;
                strongest.push_back(line);
                if (strongest.size() == size_t(kStrongCount))
                    break;
            }
        }
        for (uint32_t line : strongest) {
            ++e.strongLines;
            if (isHit[line / 64] >> (line % 64) & 1) {
                ++e.strongMatched;
            } else {
                if (e.missing.empty())
                    e.missing.reserve(strongest.size());
                e.missing.push_back(store.Wave(line));
                e.penalty += 1 + kStrengthWeight * store.Strength(line);
            }
        }
        rankOf[size_t(s)] = int(ranks.size());
        ranks.push_back(std::move(e));
    }

    // The assignment: each peak goes to the element whose best line there
    // earns the most; an element's score is what its peaks earn less its
    // charge and penalty. The element with the lowest score drops out while
    // that score is not above 0, and its peaks go to the rest. An element
    // that could not reach a score above 0 with every peak it has a line at
    // is out from the start. Equal earnings go to the element that would
    // earn more over all peaks.
    // What chance alone would earn an element: a point for every peak that
    // falls within the tolerance of one of its lines at random.
    const auto Charge = [&](const ElementRank& e) { return double(peakCount) * e.chance; };
    std::vector<char> active(ranks.size(), 0);
    for (size_t i = 0; i < ranks.size(); ++i)
        active[i] = double(potential[size_t(ranks[i].slot)]) - Charge(ranks[i]) - ranks[i].penalty > 0;
    std::array<uint32_t, kElementSlots + 1> firstOf{};
    for (const Pair& pair : pairs)
        ++firstOf[size_t(pair.slot) + 1];
    for (size_t s = 0; s < kElementSlots; ++s)
        firstOf[s + 1] += firstOf[s];
    std::vector<uint32_t> pairsOf(pairs.size());
    {
        std::array<uint32_t, kElementSlots> next{};
        std::copy(firstOf.begin(), firstOf.end() - 1, next.begin());
        for (uint32_t k = 0; k < pairs.size(); ++k)
            pairsOf[next[pairs[k].slot]++] = k;
    }
    std::vector<int> winner(peakCount, -1); // the pair that took the peak
    std::array<double, kElementSlots> earned{};
    std::array<int, kElementSlots> taken{};
    const auto assign = [&](size_t p) {
        int best = -1;
        for (uint32_t q = firstPair[p]; q < firstPair[p + 1]; ++q) {
            const Pair& pair = pairs[q];
            if (!active[size_t(rankOf[pair.slot])])
                continue;
            if (best < 0 || pair.reward > pairs[size_t(best)].reward ||
                (pair.reward == pairs[size_t(best)].reward &&
                 (potential[pair.slot] > potential[pairs[size_t(best)].slot] ||
                  (potential[pair.slot] == potential[pairs[size_t(best)].slot] &&
                   pair.slot < pairs[size_t(best)].slot))))
                best = int(q);
        }
        winner[p] = best;
        if (best >= 0) {
            earned[pairs[size_t(best)].slot] += pairs[size_t(best)].reward;
            ++taken[pairs[size_t(best)].slot];
        }
    };
    for (size_t p = 0; p < peakCount; ++p)
        assign(p);
    for (;;) {
        int worst = -1;
        double worstScore = 0;
        for (size_t i = 0; i < ranks.size(); ++i) {
            if (!active[i])
                continue;
            const double score = earned[size_t(ranks[i].slot)] - Charge(ranks[i]) - ranks[i].penalty;
            if (worst < 0 || score < worstScore || (score == worstScore && ranks[i].slot > ranks[size_t(worst)].slot)) {
                worst = int(i);
                worstScore = score;
            }
        }
        if (worst < 0 || worstScore > 0)
            break;
        active[size_t(worst)] = 0;
        const int slot = ranks[size_t(worst)].slot;
        for (uint32_t i = firstOf[size_t(slot)]; i < firstOf[size_t(slot) + 1]; ++i) {
            const uint32_t p = pairs[pairsOf[i]].peak;
            if (winner[p] != int(pairsOf[i]))
                continue;
            earned[size_t(slot)] -= pairs[pairsOf[i]].reward;
            --taken[size_t(slot)];
            assign(p);
        }
    }
    // The elements found, by score; then the others, by what the peaks no
    // element found explains would earn them.
    std::array<double, kElementSlots> unexplained{};
    for (size_t p = 0; p < peakCount; ++p)
        if (winner[p] < 0)
            for (uint32_t q = firstPair[p]; q < firstPair[p + 1]; ++q)
                unexplained[pairs[q].slot] += pairs[q].reward;
    for (size_t i = 0; i < ranks.size(); ++i) {
        ElementRank& e = ranks[i];
        e.present = active[i] != 0;
        e.reward = e.present ? earned[size_t(e.slot)] : unexplained[size_t(e.slot)];
        e.peaksAssigned = e.present ? taken[size_t(e.slot)] : 0;
        e.score = e.reward - Charge(e) - e.penalty;
    }
    std::vector<int> order(ranks.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const ElementRank& x = ranks[size_t(a)];
        const ElementRank& y = ranks[size_t(b)];
        if (x.present != y.present)
            return x.present;
        if (x.score != y.score)
            return x.score > y.score;
        if (x.peaksWithLine != y.peaksWithLine)
            return x.peaksWithLine > y.peaksWithLine;
        return x.slot < y.slot;
    });
    result.elements.reserve(order.size());
    std::array<uint64_t, kElementSlots> place{};
    for (int i : order) {
        // Place 0 is kept for the element that took the peak.
        place[size_t(ranks[size_t(i)].slot)] = uint64_t(result.elements.size() + 1) << 44;
        result.elements.push_back(std::move(ranks[size_t(i)]));
    }

    // Each peak's candidates best first: the line assigned to it, then by
    // their element's place, strongest, nearest (then by wavelength). A peak
    // has a few: sorted by insertion on one key each.
    std::vector<uint64_t> keys;
    for (size_t p = 0; p < peakCount; ++p) {
        const uint32_t from = first[p];
        const uint32_t to = first[p + 1];
        const uint32_t assignedHit = winner[p] >= 0 ? pairs[size_t(winner[p])].hit : UINT32_MAX;
        if (to - from > 1) {
            keys.clear();
            for (uint32_t h = from; h < to; ++h) {
                const uint32_t line = hits[h].line;
                keys.push_back((h == assignedHit ? 0 : place[size_t(store.Slot(line))]) |
                               uint64_t(CLineStore::kStrengthSteps - store.StrengthSteps(line)) << 32 |
                               OrderBits(std::abs(hits[h].distance)));
            }
            Hit* row = hits.data() + from;
            for (size_t i = 1; i < keys.size(); ++i) {
                const uint64_t key = keys[i];
                const Hit hit = row[i];
                size_t j = i;
                for (; j > 0 && keys[j - 1] > key; --j) {
                    keys[j] = keys[j - 1];
                    row[j] = row[j - 1];
                }
                keys[j] = key;
                row[j] = hit;
            }
        }
        if (winner[p] >= 0)
            result.assigned[p] = int(from);
    }
    result.hits = std::move(hits);
    result.firstHit = std::move(first);
    return result;
}
