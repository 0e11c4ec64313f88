/*
 * Reads the element table and the value ranges from the lines database into structures the caller
 * owns. Each function runs its queries through one recordset and turns a database exception into a
 * message box and a false result. A failure part way does not undo what was already stored.
 */
#include "data/LinesInfo.h"

#include "Dao.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cmath>

bool LoadElementTable(CDaoDatabase& linesDb, ElementSlotTable& elements)
{
    try {
        CDaoRecordset rs(&linesDb);
        rs.Open(dbOpenDynaset,
                QStringLiteral("SELECT z, name, symbol, period, metal, egroup FROM Elements ORDER BY z"));
        // Both ends at once mean no rows. Leaving here avoids moving in an empty recordset, which
        // raises an error, and gives false without a message.
        if (rs.IsBOF() && rs.IsEOF())
            return false;
        rs.MoveLast();
        rs.MoveFirst();
        // Slots are filled by rank, not by atomic number: the row with the lowest z goes to slot
        // 0. Rows beyond the 110th are ignored, and with fewer rows the remaining slots keep what
        // they held.
        for (int i = 0; i < kElementSlots && !rs.IsEOF(); ++i, rs.MoveNext()) {
            ElementInfo& e = elements[i];
            e.z = rs.GetFieldValue(QStringLiteral("z")).toShort();
            e.name = rs.GetFieldValue(QStringLiteral("name")).toString();
            e.symbol = rs.GetFieldValue(QStringLiteral("symbol")).toString();
            e.period = rs.GetFieldValue(QStringLiteral("period")).toShort();
            e.metal = rs.GetFieldValue(QStringLiteral("metal")).toShort();
            e.group = rs.GetFieldValue(QStringLiteral("egroup")).toShort();
        }
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

namespace {
// Truncation toward zero, as a whole number kept in a float.
float Truncated(double v)
{
    return static_cast<float>(std::trunc(v));
}
} // namespace

bool LoadLineLimits(CDaoDatabase& linesDb, LineLimits& limits)
{
    // Clears values from an earlier load, so a failing first query leaves zeros. If only the
    // second query fails, the ranges of ElementLines stay filled in.
    limits = LineLimits{};
    try {
        CDaoRecordset rs(&linesDb);
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT Min(Wave) as minw, Max(Wave) as maxw, Min(Excitation) as mine, "
                                              "Max(Excitation) as maxe, Min(Bright) as minb, Max(Bright) as maxb, "
                                              "Max(Ionisation) as maxi, Max(Ionisation2) as maxi2, Max(Ionisation3) as "
                                              "maxi3 FROM ElementLines"));
        // An aggregate query without grouping yields exactly one row even over an empty table, so
        // no check for an empty result comes first.
        rs.MoveLast();
        rs.MoveFirst();
        limits.waveMinLines = Truncated(rs.GetFieldValue(QStringLiteral("minw")).toDouble());
        // Adding one before truncating puts the limit above the largest wave: 8000.3 gives 8001,
        // and so does exactly 8000. The minimum is only truncated, so 2000.7 gives 2000 and the
        // whole-number range encloses both ends.
        limits.waveMaxLines = Truncated(rs.GetFieldValue(QStringLiteral("maxw")).toDouble() + 1.0);
        limits.excitationMin = Truncated(rs.GetFieldValue(QStringLiteral("mine")).toDouble());
        limits.excitationMax = Truncated(rs.GetFieldValue(QStringLiteral("maxe")).toDouble() + 1.0);
        // Keeps the low eight bits of a field. It captures the recordset by reference, so after
        // the reopening below the same lambda reads the row of the second query.
        const auto lowByte = [&](const char* name) {
            return static_cast<unsigned char>(rs.GetFieldValue(QLatin1String(name)).toInt64() & 0xFF);
        };
        limits.ionisationMaxLines = std::max({lowByte("maxi"), lowByte("maxi2"), lowByte("maxi3")});
        // The recordset object is used again for WaveLengths, so the first query is closed before
        // the next one opens.
        rs.Close();

        rs.Open(dbOpenDynaset,
                QStringLiteral("SELECT Min(Wave) as minw, Max(Wave) as maxw, Min(Arc) as mina, Max(Arc) as "
                               "maxa, Min(Spark) as mins, Max(Spark) as maxs, Max(Ionisation) as maxi, "
                               "Max(Ionisation2) as maxi2 FROM WaveLengths"));
        rs.MoveLast();
        rs.MoveFirst();
        limits.waveMinWaves = Truncated(rs.GetFieldValue(QStringLiteral("minw")).toDouble());
        limits.waveMaxWaves = Truncated(rs.GetFieldValue(QStringLiteral("maxw")).toDouble() + 1.0);
        // Arc and spark limits are taken as the whole numbers stored, without the widening that
        // the wave maximum gets.
        limits.arcMin = rs.GetFieldValue(QStringLiteral("mina")).toLong();
        limits.arcMax = rs.GetFieldValue(QStringLiteral("maxa")).toLong();
        limits.sparkMin = rs.GetFieldValue(QStringLiteral("mins")).toLong();
        limits.sparkMax = rs.GetFieldValue(QStringLiteral("maxs")).toLong();
        limits.ionisationMaxWaves = std::max(lowByte("maxi"), lowByte("maxi2"));
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
