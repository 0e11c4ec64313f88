/*
 * Builds and queries a compact in-memory index of spectral lines. Load() reads the lines from a
 * database and Build() takes them from a list; both first reset the store, append to parallel
 * arrays in wavelength order, number the spectra as groups, and end in Finish(). Finish() turns
 * intensities into strengths and derives the strong and coarse lists and the running sums per
 * block. Coverage() then answers range questions by subtracting two results of Prefix(). The
 * parallel arrays share one index per line, so they must grow together and stay in order.
 */
#include "identify/LineStore.h"

#include "DaoDatabase.h"
#include "DaoException.h"
#include "SqliteUtil.h"
#include "data/Schema.h"
#include "identify/LinePrecision.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {
// Up to three bytes of a symbol as one number.
uint32_t SymbolKey(const unsigned char* text, int bytes)
{
    // Packs the bytes with the first one highest: "Fe" is 0x46 and 0x65, giving 0x4665. Comparing
    // numbers avoids making a string for each row read. Null, empty and longer texts give 0, and
    // upper and lower case differ.
    if (!text || bytes <= 0 || bytes > 3)
        return 0;
    uint32_t key = 0;
    for (int i = 0; i < bytes; ++i)
        key = key << 8 | text[i];
    return key;
}
} // namespace

const char* LineTableName(LineTable table)
{
    return table == LineTable::ElementLines ? Schema::kElementLines : Schema::kWaveLengths;
}

size_t CLineStore::LowerBound(double angstrom) const
{
    // When every line lies below the wavelength the result is Size(), which is not a valid line
    // index.
    return size_t(std::lower_bound(m_waves.begin(), m_waves.end(), angstrom) - m_waves.begin());
}

// Rows whose symbol is not found are skipped before they can open a group. A CDaoException on the
// way empties the store again, so a failed load leaves no partial data behind.
bool CLineStore::Load(CDaoDatabase& lines, const ElementSlotTable& elements, LineTable table,
                      std::optional<double> minIntensity, QString* error)
{
    *this = CLineStore();
    m_table = table;
    const bool byWaves = table == LineTable::WaveLengths;
    const QString name = QLatin1String(LineTableName(table));
    try {
        sqlite3* db = lines.Handle();
        {
            // The decimals column is optional, so its presence is checked first and it is selected
            // only when found. Column 1 of table_info is the column's name. The block ends this
            // statement before the next one is prepared.
            daosql::Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(Schema::Bracket(name)));
            while (info.Step())
                if (info.Text(1).compare(QLatin1String(Schema::kWaveDecimals), Qt::CaseInsensitive) == 0)
                    m_bStatedDecimals = true;
        }
        const QString columns = byWaves ? QStringLiteral("Element, Wave, Ionisation, Arc, Spark")
                                        : QStringLiteral("Element, Wave, Ionisation, Bright, Source");
        // The ascending order is a requirement: lines are appended as they arrive, and
        // LowerBound() searches them by halves. Both column lists have five entries, so the
        // optional decimals are column 5 for either table.
        const QString sql =
            QStringLiteral("SELECT %1%2 FROM %3 WHERE Wave IS NOT NULL ORDER BY Wave")
                .arg(columns,
                     m_bStatedDecimals ? QStringLiteral(", ") + QLatin1String(Schema::kWaveDecimals) : QString(),
                     Schema::Bracket(name));
        daosql::Statement st(db, sql, lines.GetName());

        std::unordered_map<uint32_t, uint8_t> symbolSlots;
        for (int i = 0; i < kElementSlots; ++i) {
            const QByteArray symbol = elements[size_t(i)].symbol.toUtf8();
            // emplace() keeps the first slot if two slots have the same symbol.
            if (!symbol.isEmpty())
                symbolSlots.emplace(
                    SymbolKey(reinterpret_cast<const unsigned char*>(symbol.constData()), int(symbol.size())),
                    uint8_t(i));
        }
        std::unordered_map<uint32_t, uint16_t> groups;
        QHash<QByteArray, int> sources;
        // The intensities, until the strongest line of each spectrum is known.
        std::vector<float> intensities;
        std::vector<double> strongest;
        sqlite3_stmt* s = st.get();
        while (st.Step()) {
            const auto found = symbolSlots.find(SymbolKey(sqlite3_column_text(s, 0), sqlite3_column_bytes(s, 0)));
            if (found == symbolSlots.end())
                continue;
            const double wave = sqlite3_column_double(s, 1);
            // A NULL stage becomes 0, and the clamp keeps the value within the single byte it has
            // in the group and in the key.
            const int stage =
                sqlite3_column_type(s, 2) == SQLITE_NULL ? 0 : std::clamp(sqlite3_column_int(s, 2), 0, 255);
            // -1 stands for no intensity, which differs from a stored 0.
            double intensity = -1;
            int source = 0;
            if (byWaves) {
                // Arc goes first, and Spark is used only when Arc is NULL; an Arc of 0 is taken as
                // it is.
                if (sqlite3_column_type(s, 3) != SQLITE_NULL)
                    intensity = sqlite3_column_double(s, 3);
                else if (sqlite3_column_type(s, 4) != SQLITE_NULL)
                    intensity = sqlite3_column_double(s, 4);
            } else {
                if (sqlite3_column_type(s, 3) != SQLITE_NULL)
                    intensity = sqlite3_column_double(s, 3);
                // Sources are numbered from 1 in order of appearance, leaving 0 for a line without
                // one.
                if (sqlite3_column_type(s, 4) != SQLITE_NULL) {
                    const QByteArray text(reinterpret_cast<const char*>(sqlite3_column_text(s, 4)),
                                          sqlite3_column_bytes(s, 4));
                    auto it = sources.find(text);
                    if (it == sources.end())
                        it = sources.insert(text, int(sources.size()) + 1);
                    source = *it;
                }
            }
            // The slot takes bits 0 to 7, the stage bits 8 to 15 and the source number the bits
            // above. Slot 25, stage 2 and source 1 give 25 + 512 + 65536 = 66073, so different
            // spectra do not share a key.
            const uint32_t key = uint32_t(found->second) | uint32_t(stage) << 8 | uint32_t(source) << 16;
            auto g = groups.find(key);
            if (g == groups.end()) {
                LineGroup group;
                group.slot = found->second;
                group.stage = uint8_t(stage);
                // key() searches the hash by value, which is slow, but it runs only when a new
                // group opens.
                if (source > 0)
                    group.source = QString::fromUtf8(sources.key(source));
                g = groups.emplace(key, uint16_t(m_groups.size())).first;
                m_groups.push_back(group);
                strongest.push_back(0);
            }
            // The entry starts at 0, so a spectrum whose lines all carry -1 stays at 0.
            strongest[g->second] = std::max(strongest[g->second], intensity);
            // Written as a negated comparison so that a NaN intensity is dropped as well.
            if (minIntensity && !(intensity >= *minIntensity))
                continue;
            int decimals = 0;
            if (m_bStatedDecimals && sqlite3_column_type(s, 5) != SQLITE_NULL)
                decimals = sqlite3_column_int(s, 5);
            else
                decimals = LinePrecision::DecimalsOfStored(wave);
            // The limits are -4 and 11; adding the offset of 4 then gives 0 to 15, which fits the
            // four bits it is packed into.
            decimals = std::clamp(decimals, -kDecimalsOffset, 15 - kDecimalsOffset);
            m_waves.push_back(wave);
            m_group.push_back(g->second);
            // Two decimals give (2 + 4) << 12 = 0x6000. The lower 12 bits stay 0 until Finish()
            // writes the strength there.
            m_packed.push_back(uint16_t((decimals + kDecimalsOffset) << 12));
            intensities.push_back(float(intensity));
        }
        Finish(&intensities, &strongest);
    } catch (const CDaoException& e) {
        if (error)
            *error = e.GetDescription();
        *this = CLineStore();
        return false;
    }
    return true;
}

void CLineStore::Build(LineTable table, std::vector<Row> rows, std::optional<double> minIntensity)
{
    *this = CLineStore();
    m_table = table;
    m_bStatedDecimals = true;
    // A stable sort keeps rows of equal wavelength in the order they were given, so the line
    // indices are reproducible.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.wave < b.wave; });
    std::vector<float> intensities;
    std::vector<double> strongest;
    QHash<QString, int> groups;
    // One row with a strength switches the whole list to given strengths: rows without one get 0,
    // and intensities then serve only the minimum test.
    const bool given = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.strength.has_value(); });
    for (const Row& r : rows) {
        // The separators keep slot 1, stage 12 apart from slot 11, stage 2. The source is filled
        // in last, so a percent sign in it is not taken for a marker.
        const QString key = QStringLiteral("%1|%2|%3").arg(r.slot).arg(r.stage).arg(r.source);
        auto g = groups.find(key);
        if (g == groups.end()) {
            g = groups.insert(key, int(m_groups.size()));
            m_groups.push_back(LineGroup{uint8_t(r.slot), uint8_t(r.stage), r.source});
            strongest.push_back(0);
        }
        // A strength of 0.5 becomes 2047.5, rounded to 2048 steps; values outside 0 to 1 are
        // clamped.
        const uint16_t steps =
            given ? uint16_t(std::clamp(int(std::lround(r.strength.value_or(0) * kStrengthSteps)), 0, kStrengthSteps))
                  : 0;
        strongest[size_t(*g)] = std::max(strongest[size_t(*g)], r.intensity);
        if (minIntensity && !(r.intensity >= *minIntensity))
            continue;
        const int decimals = std::clamp(r.decimals ? *r.decimals : LinePrecision::DecimalsOfStored(r.wave),
                                        -kDecimalsOffset, 15 - kDecimalsOffset);
        m_waves.push_back(r.wave);
        m_group.push_back(uint16_t(*g));
        m_packed.push_back(uint16_t((decimals + kDecimalsOffset) << 12 | steps));
        intensities.push_back(float(r.intensity));
    }
    // Null pointers tell Finish() to leave the steps packed above as they are.
    if (given)
        Finish(nullptr, nullptr);
    else
        Finish(&intensities, &strongest);
}

void CLineStore::Finish(const std::vector<float>* intensities, const std::vector<double>* strongest)
{
    // This list and the tolerance table come first, because Slot() and PrecisionTolerance() read
    // them in the loops below.
    m_groupSlot.clear();
    for (const LineGroup& g : m_groups)
        m_groupSlot.push_back(g.slot);
    // Indexed by the packed code, so looking up a tolerance needs no pow() call. Code 6 means 2
    // decimals and gives 0.1 Å.
    for (size_t code = 0; code < m_aTolerance.size(); ++code)
        m_aTolerance[code] = LinePrecision::ToleranceOfDecimals(int(code) - kDecimalsOffset);
    const size_t n = m_waves.size();
    // Fewer decimals mean a wider tolerance, so the smallest code found leads to the largest
    // tolerance. The start value 15 is the highest code possible.
    int minDecimalsCode = 15;
    // 0.05 * 4095 = 204.75 rounds to 205. A line's strength is rounded the same way, so one of
    // exactly 0.05 still counts as strong.
    const uint16_t strongSteps = uint16_t(std::lround(kStrongShare * kStrengthSteps));
    for (size_t i = 0; i < n; ++i) {
        uint16_t& packed = m_packed[i];
        const double intensity = intensities ? double((*intensities)[i]) : 0;
        if (intensities && intensity > 0) {
            // A line with an intensity, however weak, keeps a strength above 0.
            const double strength = intensity / (*strongest)[m_group[i]];
            // Intensity 250 in a spectrum whose strongest line has 1000 gives 1023.75, so 1024
            // steps. The divisor cannot be 0 here, as the strongest is at least as large as this
            // positive intensity.
            const int code = std::clamp(int(std::lround(strength * kStrengthSteps)), 1, kStrengthSteps);
            // The mask keeps the decimals code in the top four bits.
            packed = uint16_t((packed & 0xf000) | code);
        }
        if ((packed & 0x0fff) >= strongSteps)
            m_strong[size_t(Slot(i))].push_back(uint32_t(i));
        minDecimalsCode = std::min(minDecimalsCode, packed >> 12);
        // A line with two decimals has just the fine tolerance and must stay out of the list; the
        // small factor keeps the rounding of pow() from deciding it. One decimal gives 1 Å and
        // goes in.
        if (PrecisionTolerance(i) > kFineTolerance * (1 + 1e-9))
            m_coarse.push_back(uint32_t(i));
    }
    m_fMaxTolerance = n ? m_aTolerance[size_t(minDecimalsCode)] : 0;
    for (size_t slot = 0; slot < kElementSlots; ++slot) {
        std::vector<uint32_t>& strong = m_strong[slot];
        // Found in wavelength order, which they keep in the second list.
        strong.shrink_to_fit();
        // Copied before the sort below, while the indices still ascend and so follow the
        // wavelengths.
        m_strongByWave[slot] = strong;
        // Compares whole steps rather than fractions, and settles ties by index, so the order is
        // exact and repeatable.
        std::sort(strong.begin(), strong.end(), [this](uint32_t a, uint32_t b) {
            const int sa = StrengthSteps(a), sb = StrengthSteps(b);
            return sa != sb ? sa > sb : a < b;
        });
    }
    m_coarse.shrink_to_fit();
    m_waves.shrink_to_fit();
    m_group.shrink_to_fit();
    m_packed.shrink_to_fit();

    // Running counts per block boundary.
    const size_t boundaries = n / kBlock + 1;
    m_blockCount.assign(boundaries * kElementSlots, 0);
    m_blockTolerance.assign(boundaries * kElementSlots, 0.0f);
    // The running tolerance sums are kept in double and rounded to float only when stored, so
    // rounding errors do not build up from block to block.
    std::array<uint32_t, kElementSlots> count{};
    std::array<double, kElementSlots> tolerance{};
    for (size_t i = 0; i < n; ++i) {
        if (i % kBlock == 0) {
            const size_t row = i / kBlock * kElementSlots;
            std::copy(count.begin(), count.end(), m_blockCount.begin() + long(row));
            for (size_t s = 0; s < kElementSlots; ++s)
                m_blockTolerance[row + s] = float(tolerance[s]);
        }
        const int slot = Slot(i);
        ++count[size_t(slot)];
        tolerance[size_t(slot)] += PrecisionTolerance(i);
    }
}

void CLineStore::Prefix(size_t i, std::array<uint32_t, kElementSlots>& count,
                        std::array<double, kElementSlots>& tolerance) const
{
    i = std::min(i, m_waves.size());
    const size_t block = i / kBlock;
    const size_t row = block * kElementSlots;
    for (size_t s = 0; s < kElementSlots; ++s) {
        count[s] = m_blockCount[row + s];
        tolerance[s] = m_blockTolerance[row + s];
    }
    for (size_t j = block * kBlock; j < i; ++j) {
        const size_t slot = size_t(Slot(j));
        ++count[slot];
        tolerance[slot] += PrecisionTolerance(j);
    }
}

// Takes the totals before last minus the totals before first, so the cost does not grow with the
// range. Overlapping windows are not merged: 30 lines at a given tolerance of 0.05 Å count as 3 Å
// even where they lie close together. An empty range or store gives 0 for every element.
void CLineStore::Coverage(size_t first, size_t last, std::optional<double> tol,
                          std::array<double, kElementSlots>& width) const
{
    width.fill(0);
    if (m_waves.empty() || first >= last)
        return;
    std::array<uint32_t, kElementSlots> c0{}, c1{};
    std::array<double, kElementSlots> t0{}, t1{};
    Prefix(first, c0, t0);
    Prefix(last, c1, t1);
    // The stored sums are rounded to float, so the difference of two nearly equal ones can fall
    // slightly below 0; max() keeps a width from turning negative.
    for (size_t s = 0; s < kElementSlots; ++s)
        width[s] = tol ? 2 * *tol * double(c1[s] - c0[s]) : 2 * std::max(0.0, t1[s] - t0[s]);
}

size_t CLineStore::MemoryBytes() const
{
    // Group slots take one byte each and need no factor. For the groups only the structures are
    // counted, not the characters of their source names.
    size_t bytes = m_waves.capacity() * sizeof(double) + m_group.capacity() * sizeof(uint16_t) +
                   m_packed.capacity() * sizeof(uint16_t) + m_groups.capacity() * sizeof(LineGroup) +
                   m_groupSlot.capacity() + m_coarse.capacity() * sizeof(uint32_t) +
                   m_blockCount.capacity() * sizeof(uint32_t) + m_blockTolerance.capacity() * sizeof(float);
    for (size_t slot = 0; slot < kElementSlots; ++slot)
        bytes += (m_strong[slot].capacity() + m_strongByWave[slot].capacity()) * sizeof(uint32_t);
    return bytes;
}
