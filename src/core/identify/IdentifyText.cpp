/*
 * Turns the numbers of an identification into display text; the functions keep no state and change
 * nothing they are given. Wavelengths and distances come in ångström and are converted only while
 * being written, through LinePrecision, when nanometres are asked for. RankingText() builds its
 * lines from Score() and Evidence(), and Alternatives() builds its items from LineLabel(), so a
 * change to one of these shows up in the longer texts too.
 */
#include "identify/IdentifyText.h"

#include "identify/LinePrecision.h"
#include "identify/PeakIdentifier.h"
#include "platform/Helpers.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QStringList>
#include <cmath>

namespace IdentifyText {

namespace {
// Limits only the wavelengths written out; the count in the text still covers all missing lines.
constexpr int kMissingShown = 5;

// A slot outside the table gives an empty symbol instead of an access out of bounds.
QString Symbol(const ElementSlotTable& elements, int slot)
{
    return slot >= 0 && slot < kElementSlots ? elements[size_t(slot)].symbol : QString();
}
} // namespace

QString Evidence(const ElementRank& rank, size_t peakCount, const ElementSlotTable& elements, bool nanometres)
{
    QStringList parts;
    parts << LoadResString(IDS_IDENTIFY_EVIDENCE)
                 .arg(Symbol(elements, rank.slot))
                 .arg(rank.peaksAssigned)
                 .arg(qulonglong(peakCount));
    // Without strong lines in the range a text of its own replaces the meaningless "0 of 0".
    if (rank.strongLines == 0)
        parts << LoadResString(IDS_IDENTIFY_NO_STRONG);
    else
        parts << LoadResString(IDS_IDENTIFY_STRONG).arg(rank.strongMatched).arg(rank.strongLines);
    if (!rank.missing.empty()) {
        QStringList waves;
        // No stated decimals are at hand here, so 0 is passed and the digits come from the value
        // itself: 3719.94 keeps two decimals.
        for (size_t i = 0; i < rank.missing.size() && i < size_t(kMissingShown); ++i)
            waves << LinePrecision::WaveText(rank.missing[i], 0, nanometres);
        if (rank.missing.size() > size_t(kMissingShown))
            waves << QStringLiteral("...");
        const QString list = waves.join(QStringLiteral(", "));
        // The singular text takes only the list, the plural one the count and then the list. With
        // 7 missing lines it gets 7, five wavelengths and "...".
        parts << (rank.missing.size() == 1
                      ? LoadResString(IDS_IDENTIFY_MISSING_ONE).arg(list)
                      : LoadResString(IDS_IDENTIFY_MISSING).arg(qulonglong(rank.missing.size())).arg(list));
    }
    return parts.join(QStringLiteral(", "));
}

QString LineLabel(const CandidateLine& line, const ElementSlotTable& elements, bool nanometres)
{
    QString text = Symbol(elements, line.slot);
    // Stage 0 means that the source gave none, so no numeral is written.
    if (line.stage > 0)
        text += QLatin1Char(' ') + RomanNumeral(line.stage);
    return text + QLatin1Char(' ') + LinePrecision::WaveText(line.wave, line.decimals, nanometres);
}

QString Alternatives(const IdentifyResult& result, size_t peak, const ElementSlotTable& elements, bool nanometres,
                     int limit)
{
    QStringList out;
    const size_t n = result.CandidateCount(peak);
    // The first candidate is the assigned line when the peak has one.
    const size_t first = result.assigned[peak] >= 0 ? 1 : 0;
    for (size_t i = first; i < n; ++i) {
        // Tested before adding, so the note appears only when something is left out. With 6
        // candidates, the first assigned and limit 3, items 1 to 3 are listed and at i = 4 the
        // note says 2 more. The break is needed because the note itself makes the list longer than
        // limit.
        if (limit > 0 && out.size() == limit) {
            out << QStringLiteral("... %1 more").arg(qulonglong(n - i));
            break;
        }
        const CandidateLine c = result.Candidate(peak, i);
        out << QStringLiteral("%1 (%2)").arg(LineLabel(c, elements, nanometres),
                                             LinePrecision::DistanceText(c.distance, nanometres));
    }
    return out.join(QStringLiteral("; "));
}

// Without the test, -0.04 would be printed as "-0.0".
QString Score(double score)
{
    // A score that rounds to 0 has no sign.
    return QString::number(std::abs(score) < 0.05 ? 0.0 : score, 'f', 1);
}

QString TableCaption(LineTable table)
{
    return table == LineTable::ElementLines ? QStringLiteral("Lines of Elements") : QStringLiteral("Lines Length");
}

QString ToleranceText(const IdentifyParams& params, bool nanometres)
{
    if (!params.tolerance)
        return QStringLiteral("from each line's precision");
    // The tolerance is held in ångström, so 0.05 becomes 0.005 in nanometres. The 'g' format
    // writes it without trailing zeros.
    const double value = nanometres ? *params.tolerance / 10 : *params.tolerance;
    return QStringLiteral("\u00b1%1 %2")
        .arg(QString::number(value, 'g', 6), nanometres ? QStringLiteral("nm") : QStringLiteral("\u00c5"));
}

QString RankingText(const IdentifyResult& result, const ElementSlotTable& elements, bool nanometres)
{
    QString text;
    for (size_t i = 0; i < result.elements.size(); ++i) {
        const ElementRank& e = result.elements[i];
        // Positive widths align to the right, the negative one to the left, so the columns line up
        // in a fixed-width font. Elements keep the order of the result, numbered from 1, and an
        // empty result gives an empty text.
        text += QStringLiteral("%1  %2  %3  %4\n")
                    .arg(i + 1, 3)
                    .arg(Symbol(elements, e.slot), -3)
                    .arg(Score(e.score), 7)
                    .arg(Evidence(e, result.PeakCount(), elements, nanometres));
    }
    return text;
}

} // namespace IdentifyText
