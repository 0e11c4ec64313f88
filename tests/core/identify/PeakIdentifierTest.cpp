// The candidate search at the tolerance edges and the ranking by element on
// small line lists whose answer is known.
#include "identify/PeakIdentifier.h"
#include "QStringPrinter.h"
#include "identify/IdentifyText.h"
#include "identify/LineStore.h"

#include <gtest/gtest.h>

namespace {
// Element slots (atomic number less one).
constexpr int kTi = 21, kCr = 23, kFe = 25, kNi = 27, kCu = 28, kAg = 46, kU = 91;

ElementSlotTable Elements()
{
    ElementSlotTable t;
    const std::pair<int, const char*> symbols[] = {{kTi, "Ti"}, {kCr, "Cr"}, {kFe, "Fe"}, {kNi, "Ni"},
                                                   {kCu, "Cu"}, {kAg, "Ag"}, {kU, "U"}};
    for (const auto& [slot, symbol] : symbols)
        t[size_t(slot)].symbol = QLatin1String(symbol);
    return t;
}

using Row = CLineStore::Row;

Row Line(int slot, double wave, double intensity, int stage = 1, std::optional<int> decimals = 2)
{
    Row r;
    r.slot = slot;
    r.stage = stage;
    r.wave = wave;
    r.intensity = intensity;
    r.decimals = decimals;
    return r;
}

std::shared_ptr<CLineStore> Store(std::vector<Row> rows, std::optional<double> minIntensity = std::nullopt)
{
    auto store = std::make_shared<CLineStore>();
    store->Build(LineTable::WaveLengths, std::move(rows), minIntensity);
    return store;
}

// Twelve lines of an element between 3000 and 4000 Å, the first strongest.
std::vector<Row> Spectrum(int slot, double first, double step, int count = 12, int stage = 1)
{
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(Line(slot, first + i * step, 1000.0 / (i + 1), stage));
    return rows;
}

std::vector<Row> Join(std::initializer_list<std::vector<Row>> parts)
{
    std::vector<Row> out;
    for (const std::vector<Row>& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<double> Waves(const std::vector<Row>& rows)
{
    std::vector<double> out;
    for (const Row& r : rows)
        out.push_back(r.wave);
    return out;
}

IdentifyParams Absolute(double tolerance)
{
    IdentifyParams p;
    p.tolerance = tolerance;
    return p;
}

std::vector<int> RankedSlots(const IdentifyResult& r)
{
    std::vector<int> out;
    for (const ElementRank& e : r.elements)
        out.push_back(e.slot);
    return out;
}

const ElementRank& RankOf(const IdentifyResult& r, int slot)
{
    static const ElementRank none;
    const int i = r.RankOf(slot);
    return i < 0 ? none : r.elements[size_t(i)];
}

// The lines found for one peak, as wavelengths.
std::vector<double> HitWaves(const CLineStore& store, double peak, const IdentifyParams& params)
{
    CPeakIdentifier identifier(std::shared_ptr<const CLineStore>(&store, [](const CLineStore*) {}));
    std::vector<Hit> hits;
    std::vector<uint32_t> first;
    identifier.FindHits({peak}, params, hits, first);
    std::vector<double> out;
    for (const Hit& h : hits)
        out.push_back(store.Wave(h.line));
    std::sort(out.begin(), out.end());
    return out;
}

// --- the candidate search ---------------------------------------------------

TEST(CandidateSearch, ALineExactlyAtAnAbsoluteToleranceCounts)
{
    // 3247.54 and 3247.66 lie exactly 0.06 Å from 3247.6; in binary their
    // differences are a little above and below 0.06.
    auto store = Store({Line(kCu, 3247.53999, 10), Line(kCu, 3247.54, 10), Line(kCu, 3247.6, 10),
                        Line(kCu, 3247.66, 10), Line(kCu, 3247.66001, 10)});
    EXPECT_EQ(HitWaves(*store, 3247.6, Absolute(0.06)), (std::vector<double>{3247.54, 3247.6, 3247.66}));
    // The same from nanometres: 324.76 nm within 0.006 nm, both made ångströms.
    EXPECT_EQ(HitWaves(*store, 324.76 * 10, Absolute(0.006 * 10)), (std::vector<double>{3247.54, 3247.6, 3247.66}));
}

TEST(CandidateSearch, EachLinesOwnPrecisionToItsEdge)
{
    // Two decimals: 0.1 Å; three: 0.01 Å; one decimal (a coarse line, found
    // in its own list): 1 Å; no decimals: 10 Å.
    auto store = Store({Line(kFe, 3000.1, 10, 1, 2), Line(kFe, 2999.9, 10, 1, 2), Line(kFe, 3000.11, 10, 1, 2),
                        Line(kNi, 3000.01, 10, 1, 3), Line(kNi, 3000.0101, 10, 1, 3), Line(kCr, 3001.0, 10, 1, 1),
                        Line(kCr, 3001.1, 10, 1, 1), Line(kTi, 3010.0, 10, 1, 0), Line(kTi, 2989.9, 10, 1, 0)});
    EXPECT_EQ(HitWaves(*store, 3000.0, IdentifyParams()),
              (std::vector<double>{2999.9, 3000.01, 3000.1, 3001.0, 3010.0}));
}

TEST(CandidateSearch, OnlyTheElementsConsidered)
{
    auto store = Store({Line(kFe, 3000.0, 10), Line(kNi, 3000.01, 10), Line(kCr, 3000.02, 10)});
    IdentifyParams params = Absolute(0.05);
    params.considered = {kFe, kCr};
    EXPECT_EQ(HitWaves(*store, 3000.0, params), (std::vector<double>{3000.0, 3000.02}));
}

// --- the lines in memory ----------------------------------------------------

TEST(LineStoreStrength, IsRelativeToTheStrongestLineOfTheSameSpectrum)
{
    // Fe I and Fe II each have their own strongest line; a line without
    // intensity has no strength; a line below the minimum is left out but
    // its spectrum's strongest line still counts.
    auto store = Store({Line(kFe, 3000, 1000, 1), Line(kFe, 3001, 100, 1), Line(kFe, 3002, 50, 2),
                        Line(kFe, 3003, 5, 2), Line(kFe, 3004, -1, 1), Line(kNi, 3005, 20, 1)},
                       10.0);
    ASSERT_EQ(store->Size(), 4u);
    EXPECT_EQ(store->Waves(), (std::vector<double>{3000, 3001, 3002, 3005}));
    EXPECT_NEAR(store->Strength(0), 1.0, 1e-3);
    EXPECT_NEAR(store->Strength(1), 0.1, 1e-3);
    EXPECT_NEAR(store->Strength(2), 1.0, 1e-3); // Fe II's own strongest
    EXPECT_NEAR(store->Strength(3), 1.0, 1e-3);
    // Strong lines: strength 5 % or more, strongest first.
    EXPECT_EQ(store->StrongLines(kFe), (std::vector<uint32_t>{0, 2, 1}));
    auto unknown = Store({Line(kFe, 3000, -1), Line(kFe, 3001, 100)});
    EXPECT_EQ(unknown->Strength(0), 0.0);
    EXPECT_EQ(unknown->StrongLines(kFe), (std::vector<uint32_t>{1}));
}

TEST(LineStoreCoverage, CountsEachElementsLinesWithTheirTolerances)
{
    std::vector<Row> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back(Line(i % 3 == 0 ? kU : kFe, 2000 + i * 0.5, 10, 1, i % 3 == 0 ? 3 : 2));
    auto store = Store(rows);
    std::array<double, kElementSlots> width{};
    // Lines 100 to 2599: 833 of U (0.01 Å each), 1667 of Fe (0.1 Å each).
    store->Coverage(100, 2600, std::nullopt, width);
    EXPECT_NEAR(width[kU], 2 * 0.01 * 833, 1e-3);
    EXPECT_NEAR(width[kFe], 2 * 0.1 * 1667, 1e-2);
    store->Coverage(100, 2600, 0.05, width);
    EXPECT_DOUBLE_EQ(width[kU], 2 * 0.05 * 833);
    EXPECT_DOUBLE_EQ(width[kFe], 2 * 0.05 * 1667);
}

// --- the ranking --------------------------------------------------------------

class Ranking : public ::testing::Test {
protected:
    IdentifyResult Identify(const std::vector<Row>& rows, const std::vector<double>& peaks,
                            const IdentifyParams& params = Absolute(0.02))
    {
        m_store = Store(rows);
        return CPeakIdentifier(m_store).Identify(peaks, params);
    }
    std::shared_ptr<CLineStore> m_store;
    const std::vector<Row> m_fe = Spectrum(kFe, 3010.11, 80.0);
    const std::vector<Row> m_cr = Spectrum(kCr, 3033.37, 80.0);
    const std::vector<Row> m_ni = Spectrum(kNi, 3051.23, 80.0);
    const std::vector<Row> m_ti = Spectrum(kTi, 3072.97, 80.0);
};

TEST_F(Ranking, APeakListOfOneElementsLinesRanksItFirst)
{
    const IdentifyResult r = Identify(Join({m_fe, m_cr, m_ni, m_ti}), Waves(m_fe));
    ASSERT_FALSE(r.elements.empty());
    EXPECT_EQ(r.elements[0].slot, kFe);
    const ElementRank& fe = r.elements[0];
    EXPECT_TRUE(fe.present);
    EXPECT_EQ(fe.peaksAssigned, 12);
    EXPECT_EQ(fe.strongLines, 10);
    EXPECT_EQ(fe.strongMatched, 10);
    EXPECT_TRUE(fe.missing.empty());
    for (size_t p = 0; p < r.PeakCount(); ++p) {
        ASSERT_TRUE(r.AssignedLine(p)) << p;
        EXPECT_EQ(r.AssignedLine(p)->slot, kFe);
        EXPECT_EQ(r.AssignedLine(p)->wave, r.peaks[p]);
    }
    EXPECT_EQ(IdentifyText::Evidence(fe, r.PeakCount(), Elements(), false),
              QStringLiteral("Fe: 12 of 12 peaks matched, 10 of its 10 strongest lines in the range matched"));
}

TEST_F(Ranking, APeakListOfTwoElementsRanksBothAboveAllOthers)
{
    // The list holds the strongest eight lines of Fe and of Cr; Ni and Ti
    // have lines close by (within the tolerance of some peaks).
    std::vector<Row> ni = m_ni;
    ni[3].wave = m_fe[2].wave + 0.015;
    ni[5].wave = m_cr[4].wave - 0.01;
    std::vector<double> peaks = Waves(m_fe);
    peaks.resize(8);
    for (int i = 0; i < 8; ++i)
        peaks.push_back(m_cr[size_t(i)].wave);
    const IdentifyResult r = Identify(Join({m_fe, m_cr, ni, m_ti}), peaks);
    ASSERT_GE(r.elements.size(), 3u);
    const std::vector<int> top{r.elements[0].slot, r.elements[1].slot};
    EXPECT_TRUE((top == std::vector<int>{kFe, kCr}) || (top == std::vector<int>{kCr, kFe}));
    EXPECT_TRUE(r.elements[0].present && r.elements[1].present);
    for (size_t i = 2; i < r.elements.size(); ++i) {
        EXPECT_LT(r.elements[i].score, r.elements[1].score) << i;
        EXPECT_FALSE(r.elements[i].present) << i;
    }
    // Ni explains two peaks, but each went to Fe or Cr.
    EXPECT_EQ(RankOf(r, kNi).peaksWithLine, 2);
    EXPECT_EQ(RankOf(r, kNi).peaksAssigned, 0);
}

TEST_F(Ranking, AnElementWithOneCoincidenceAndManyMissingStrongLinesRanksLow)
{
    // Ag has ten strong lines in the range and a weak one that one peak of
    // the Fe list happens to match.
    std::vector<Row> ag = Spectrum(kAg, 3045.5, 80.0, 10);
    ag.push_back(Line(kAg, m_fe[6].wave + 0.005, 1));
    const IdentifyResult r = Identify(Join({m_fe, m_cr, ag}), Waves(m_fe));
    const ElementRank& silver = RankOf(r, kAg);
    ASSERT_GE(r.RankOf(kAg), 1);
    EXPECT_EQ(r.elements[0].slot, kFe);
    EXPECT_FALSE(silver.present);
    EXPECT_LT(silver.score, 0);
    EXPECT_EQ(silver.peaksWithLine, 1);
    EXPECT_EQ(silver.strongLines, 10);
    EXPECT_EQ(silver.strongMatched, 0);
    EXPECT_EQ(silver.missing.size(), 10u);
    EXPECT_EQ(silver.missing.front(), 3045.5); // strongest first
    EXPECT_EQ(IdentifyText::Evidence(silver, r.PeakCount(), Elements(), false),
              QStringLiteral("Ag: 0 of 12 peaks matched, 0 of its 10 strongest lines in the range matched, 10 strong "
                             "lines without a peak (3045.5, 3125.5, 3205.5, 3285.5, 3365.5, ...)"));
}

TEST_F(Ranking, APeakCountsForOneElementsBestLineOnly)
{
    // Ni has a line exactly where Fe has one; the peak goes to Fe, which
    // explains the list, and stands as Ni's alternative there.
    std::vector<Row> ni = m_ni;
    ni[0].wave = m_fe[1].wave;
    const IdentifyResult r = Identify(Join({m_fe, ni}), Waves(m_fe));
    EXPECT_EQ(RankedSlots(r), (std::vector<int>{kFe, kNi}));
    EXPECT_EQ(RankOf(r, kNi).peaksAssigned, 0);
    EXPECT_EQ(RankOf(r, kNi).reward, 0.0);
    ASSERT_EQ(r.CandidateCount(1), 2u);
    EXPECT_EQ(r.Candidate(1, 0).slot, kFe);
    EXPECT_EQ(r.Candidate(1, 1).slot, kNi);
    EXPECT_EQ(r.AssignedLine(1)->slot, kFe);
    EXPECT_EQ(IdentifyText::Alternatives(r, 1, Elements(), false), QStringLiteral("Ni I 3090.11 (+0.0000)"));
}

TEST_F(Ranking, APeakGoesToTheElementWhoseLineThereIsStrongestNotToTheFirstRanked)
{
    // Fe explains more peaks and ranks first, but at Cr's strongest line it
    // has only a faint line: that peak is Cr's.
    std::vector<Row> rows = Join({m_fe, m_cr});
    rows.push_back(Line(kFe, m_cr[0].wave + 0.005, 1));
    std::vector<double> peaks = Waves(m_fe);
    for (int i = 0; i < 6; ++i)
        peaks.push_back(m_cr[size_t(i)].wave);
    const IdentifyResult r = Identify(rows, peaks);
    EXPECT_EQ(RankedSlots(r), (std::vector<int>{kFe, kCr}));
    const size_t crPeak = 12;
    ASSERT_TRUE(r.AssignedLine(crPeak));
    EXPECT_EQ(r.AssignedLine(crPeak)->slot, kCr);
    EXPECT_EQ(r.Candidate(crPeak, 1).slot, kFe);
    EXPECT_EQ(RankOf(r, kCr).peaksAssigned, 6);
    EXPECT_EQ(RankOf(r, kFe).peaksAssigned, 12);
}

TEST_F(Ranking, AnElementWithLinesEverywhereEarnsNothingForItsMatches)
{
    // U has a line every 0.02 Å: whatever the peaks, it matches them all.
    std::vector<Row> u;
    for (int i = 0; i < 60000; ++i)
        u.push_back(Line(kU, 3000 + i * 0.02, 5 + i % 7, 1, 2));
    const IdentifyResult r = Identify(Join({m_fe, u}), Waves(m_fe));
    EXPECT_EQ(r.elements[0].slot, kFe);
    const ElementRank& uranium = RankOf(r, kU);
    EXPECT_EQ(uranium.peaksWithLine, 12);
    EXPECT_DOUBLE_EQ(uranium.chance, 1.0);
    EXPECT_FALSE(uranium.present);
    EXPECT_LE(uranium.score, 0);
}

TEST_F(Ranking, StrongerLinesEarnMore)
{
    // One peak each at Cr's strongest line and at Ni's weakest: Cr ranks
    // above Ni, each taking its own peak.
    const IdentifyResult r = Identify(Join({m_cr, m_ni}), {m_cr[0].wave, m_ni[11].wave});
    ASSERT_EQ(RankedSlots(r).size(), 2u);
    EXPECT_GT(RankOf(r, kCr).reward, RankOf(r, kNi).reward);
}

TEST_F(Ranking, PeaksWithoutALineAreUnassignedAndTheCandidatesOfAPeakComeBestFirst)
{
    std::vector<Row> rows = Join({m_fe, m_ni});
    // Beside Fe's line at the first peak: a weaker Fe line and a Ni line.
    rows.push_back(Line(kFe, m_fe[0].wave + 0.01, 3));
    rows.push_back(Line(kNi, m_fe[0].wave - 0.005, 900));
    std::vector<double> peaks = Waves(m_fe);
    peaks.push_back(3999.0); // nothing there
    const IdentifyResult r = Identify(rows, peaks);
    EXPECT_EQ(r.assigned.back(), -1);
    EXPECT_EQ(r.CandidateCount(peaks.size() - 1), 0u);
    ASSERT_EQ(r.CandidateCount(0), 3u);
    // Fe (the element ranked first) strongest first, then Ni.
    EXPECT_EQ(r.Candidate(0, 0).wave, m_fe[0].wave);
    EXPECT_EQ(r.Candidate(0, 1).wave, m_fe[0].wave + 0.01);
    EXPECT_EQ(r.Candidate(0, 2).slot, kNi);
    EXPECT_EQ(IdentifyText::Alternatives(r, 0, Elements(), false, 1),
              QStringLiteral("Fe I 3010.12 (+0.0100); ... 1 more"));
}

TEST_F(Ranking, AnEmptyListRanksNothing)
{
    const IdentifyResult r = Identify(m_fe, {});
    EXPECT_TRUE(r.elements.empty());
    EXPECT_EQ(r.PeakCount(), 0u);
}
} // namespace
