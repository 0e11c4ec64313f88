#pragma once

#include "data/ElementInfo.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CDaoDatabase;

// The first index of the ascending values at or above each of the targets
// (n when none), found for kSearchLanes targets at a time: their searches
// go in step without a branch per comparison, so that their reads of memory
// overlap. A binary search over many wavelengths waits on memory, and its
// comparisons are as unpredictable as coin tosses.
constexpr size_t kSearchLanes = 16;
inline void LowerBoundsOf(const double* values, size_t n, const double* targets, size_t count, uint32_t* out)
{
    for (size_t from = 0; from < count; from += kSearchLanes) {
        const size_t lanes = count - from < kSearchLanes ? count - from : kSearchLanes;
        size_t base[kSearchLanes] = {};
        for (size_t len = n; len > 1;) {
            const size_t half = len / 2;
            for (size_t k = 0; k < lanes; ++k)
                base[k] += size_t(values[base[k] + half - 1] < targets[from + k]) * half;
            len -= half;
        }
        for (size_t k = 0; k < lanes; ++k)
            out[from + k] = uint32_t(n == 0 ? 0 : base[k] + size_t(values[base[k]] < targets[from + k]));
    }
}

// The line table a lookup or an identification searches.
enum class LineTable { WaveLengths, ElementLines };

// "WaveLengths" or "ElementLines".
const char* LineTableName(LineTable table);

// A spectrum as its lines' relative intensities are comparable within it:
// one element, one ionisation stage (0 when the source gives none) and, for
// lamp lines of ElementLines, one light source.
struct LineGroup {
    uint8_t slot = 0; // the element's slot in the element table
    uint8_t stage = 0;
    QString source;
};

// The lines of one line table held in memory for identifying peaks, small
// enough to keep: per line its wavelength (8 bytes), its spectrum (2 bytes),
// and its strength and stated decimals packed into 2 bytes, in wavelength
// order. Strength is the line's relative intensity divided by that of the
// strongest line of its spectrum in the table (0 when it has none), kept to
// 1/4095.
//
// Beside the lines it keeps what makes a ranking fast whatever the range of
// a peak list: each element's strong lines (strength at least kStrongShare),
// strongest first; the lines whose own precision is coarser than
// kFineTolerance, in wavelength order; and per block of kBlock lines, the
// running count and tolerance sum of each element's lines, from which the
// lines of an element in any range are counted with two short scans.
class CLineStore {
public:
    static constexpr double kStrongShare = 0.05;
    static constexpr double kFineTolerance = 0.1; // Å: the precision of lines with 2 or more decimals
    static constexpr size_t kBlock = 1024;
    static constexpr int kStrengthSteps = 4095;

    CLineStore() = default;

    // Reads the table's lines (through the database's connection). A line of
    // an element the element table lacks is left out, and so is one below
    // minIntensity (and one without intensity when a minimum is given). False
    // with the engine's description on a database error.
    bool Load(CDaoDatabase& lines, const ElementSlotTable& elements, LineTable table,
              std::optional<double> minIntensity, QString* error);
    // The same from a prepared list of lines, in any order (for tests, and
    // for the lines of a stored result).
    struct Row {
        int slot = 0;
        int stage = 0;
        double wave = 0;
        double intensity = -1;       // below 0: none
        std::optional<int> decimals; // stated decimals; none: from the value's digits
        QString source;
        std::optional<double> strength; // given as it is, instead of from the intensity
    };
    void Build(LineTable table, std::vector<Row> rows, std::optional<double> minIntensity = std::nullopt);

    LineTable Table() const { return m_table; }
    size_t Size() const { return m_waves.size(); }
    bool IsEmpty() const { return m_waves.empty(); }
    // The lines' wavelengths in Å, ascending.
    const std::vector<double>& Waves() const { return m_waves; }
    double Wave(size_t i) const { return m_waves[i]; }
    const LineGroup& Group(size_t i) const { return m_groups[m_group[i]]; }
    int Slot(size_t i) const { return m_groupSlot[m_group[i]]; }
    int Stage(size_t i) const { return m_groups[m_group[i]].stage; }
    // 0 to 1; 0 for a line without intensity.
    double Strength(size_t i) const { return (m_packed[i] & 0x0fff) * (1.0 / kStrengthSteps); }
    int Decimals(size_t i) const { return (m_packed[i] >> 12) - kDecimalsOffset; }
    // Ten units of the line's last stated digit.
    double PrecisionTolerance(size_t i) const { return m_aTolerance[m_packed[i] >> 12]; }
    // True when the table gave stated decimals (a column of the database).
    bool HasStatedDecimals() const { return m_bStatedDecimals; }
    // The widest precision tolerance of any line.
    double MaxPrecisionTolerance() const { return m_fMaxTolerance; }

    // The first line at or above the wavelength.
    size_t LowerBound(double angstrom) const;
    // The element's lines of strength kStrongShare or more, strongest first
    // (then by wavelength).
    const std::vector<uint32_t>& StrongLines(int slot) const { return m_strong[size_t(slot)]; }
    // The same lines by wavelength.
    const std::vector<uint32_t>& StrongLinesByWave(int slot) const { return m_strongByWave[size_t(slot)]; }
    // Asks the processor for what a scan from line i reads, ahead of it.
    void Prefetch(size_t i) const
    {
        if (i < m_waves.size()) {
            __builtin_prefetch(&m_group[i]);
            __builtin_prefetch(&m_packed[i]);
        }
    }
    // The strength in steps of 1/kStrengthSteps, for ordering lines exactly.
    int StrengthSteps(size_t i) const { return m_packed[i] & 0x0fff; }
    // The lines with a precision tolerance above kFineTolerance, by wavelength.
    const std::vector<uint32_t>& CoarseLines() const { return m_coarse; }

    // Per element, the sum over its lines [first, last) of twice the
    // tolerance each line is compared with: the given one, or its own
    // precision. The width of the wavelength axis the element covers there.
    void Coverage(size_t first, size_t last, std::optional<double> tolerance,
                  std::array<double, kElementSlots>& width) const;

    // Bytes held by the store's arrays (their capacities).
    size_t MemoryBytes() const;

private:
    static constexpr int kDecimalsOffset = 4; // decimals -4 to 11 fit 4 bits
    void Prefix(size_t i, std::array<uint32_t, kElementSlots>& count,
                std::array<double, kElementSlots>& tolerance) const;
    // Strengths from the lines' intensities and the strongest of each group
    // (none: the packed steps are strengths already), then the lists.
    void Finish(const std::vector<float>* intensities, const std::vector<double>* strongest);

    LineTable m_table = LineTable::WaveLengths;
    std::vector<double> m_waves;
    std::vector<uint16_t> m_group;
    std::vector<uint16_t> m_packed; // decimals + 4 in the top 4 bits, strength steps below
    std::vector<LineGroup> m_groups;
    std::vector<uint8_t> m_groupSlot; // the element of each group, at hand for the scans
    std::array<std::vector<uint32_t>, kElementSlots> m_strong;
    std::array<std::vector<uint32_t>, kElementSlots> m_strongByWave;
    std::vector<uint32_t> m_coarse;
    // Per block boundary b (line b * kBlock) and slot: the lines before it.
    std::vector<uint32_t> m_blockCount;
    std::vector<float> m_blockTolerance;
    std::array<double, 16> m_aTolerance{};
    double m_fMaxTolerance = 0;
    bool m_bStatedDecimals = false;
};
