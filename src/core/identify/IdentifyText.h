#pragma once

#include "data/ElementInfo.h"
#include "identify/IdentifyResult.h"

#include <QString>

// The texts of an identification, shared by the result window, its CSV
// tables and tarvo-identify.
namespace IdentifyText {

// "Fe: 41 of 45 peaks matched, 9 of its 10 strongest lines in the range
// matched, 1 strong line without a peak (3719.94)".
QString Evidence(const ElementRank& rank, size_t peakCount, const ElementSlotTable& elements, bool nanometres);
// "Fe I 3247.54": symbol, stage as a Roman numeral (when given), wavelength
// with its every stored digit.
QString LineLabel(const CandidateLine& line, const ElementSlotTable& elements, bool nanometres);
// The peak's candidates after the first, best first, each with its
// distance: "Ni I 3247.59 (+0.0500); Ti II 3247.51 (-0.0300)"; at most
// limit of them (0: all), then "; ..." and how many more.
QString Alternatives(const IdentifyResult& result, size_t peak, const ElementSlotTable& elements, bool nanometres,
                     int limit = 0);
// A score as shown: one decimal.
QString Score(double score);
// "Lines Length" or "Lines of Elements".
QString TableCaption(LineTable table);
// "from each line's precision" or "±0.05 Å".
QString ToleranceText(const IdentifyParams& params, bool nanometres);
// The ranked elements as plain text, one line each:
// "  1  Fe   38.2  Fe: 41 of 45 peaks matched, ...".
QString RankingText(const IdentifyResult& result, const ElementSlotTable& elements, bool nanometres);

} // namespace IdentifyText
