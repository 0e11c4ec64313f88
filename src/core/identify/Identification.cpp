/*
 * Turns an identification into stored JSON and back, into two CSV tables and into a one-line
 * summary. ToJson flattens the candidates of all peaks into one array, and FromJson rebuilds from
 * it a small line store, the hits and the per-peak offsets, so a loaded result answers the same
 * queries as a fresh one. The array positions and key names used by the two must stay in step. The
 * CSV methods need the element table only to turn slots into symbols, and SaveCsv writes whatever
 * bytes they return.
 */
#include "identify/Identification.h"

#include "identify/IdentifyText.h"
#include "identify/LinePrecision.h"
#include "platform/Helpers.h"
#include "reports/ResultTextExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// ToJson writes both values and FromJson accepts nothing else, so changing either one makes
// identifications stored earlier fail to load.
constexpr auto kFormat = "tarvolin-identification";
constexpr int kVersion = 1;

// An unset value becomes JSON null instead of being dropped, which keeps the later entries of a
// peak's array at their fixed positions.
QJsonValue Optional(const std::optional<double>& v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

// Null, a missing key and a value of another type all read as unset, so this undoes the overload
// above.
std::optional<double> Optional(const QJsonValue& v)
{
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// Up to 15 significant digits hide binary rounding noise, so 0.1 + 0.2 is written as 0.3, and
// trailing zeros are dropped.
QString Number(double v)
{
    return QString::number(v, 'g', 15);
}

// Fields are escaped one by one before joining, so that a comma inside a field is not taken for a
// separator. The last row ends with CRLF too.
QByteArray Csv(const std::vector<QStringList>& rows)
{
    QByteArray out;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& f : row)
            fields << ResultTextExport::CsvField(f);
        out += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return out;
}
} // namespace

CIdentification::CIdentification(const CPeakList& list, IdentifyResult result)
    : m_strSource(list.SourceName()), m_format(list.Format()), m_peaks(list.Peaks()), m_badRows(list.BadRows()),
      m_result(std::move(result))
{
}

// The name is not part of the stored text, and neither is a candidate's tolerance. Unit, medium
// and line table are written as words, not enum values, so reordering the enums does not change
// the meaning of stored text.
QByteArray CIdentification::ToJson() const
{
    const IdentifyParams& p = m_result.params;
    QJsonObject params;
    params[QStringLiteral("table")] = QLatin1String(LineTableName(p.table));
    params[QStringLiteral("tolerance")] = Optional(p.tolerance);
    params[QStringLiteral("minIntensity")] = Optional(p.minIntensity);
    QJsonArray considered;
    for (int s : p.considered)
        considered.append(s);
    params[QStringLiteral("considered")] = considered;
    params[QStringLiteral("elementsName")] = p.elementsName;

    QJsonArray peaks;
    // FromJson reads these by position: row number, value as given, intensity or null, wavelength
    // in Å.
    for (const Peak& peak : m_peaks)
        peaks.append(QJsonArray{peak.lineNo, peak.given, Optional(peak.intensity), peak.angstrom});
    QJsonArray bad;
    for (const BadRow& row : m_badRows)
        bad.append(QJsonArray{row.lineNo, row.text, row.reason});
    QJsonArray elements;
    for (const ElementRank& e : m_result.elements) {
        QJsonArray missing;
        for (double w : e.missing)
            missing.append(w);
        elements.append(QJsonObject{{QStringLiteral("slot"), e.slot},
                                    {QStringLiteral("score"), e.score},
                                    {QStringLiteral("reward"), e.reward},
                                    {QStringLiteral("penalty"), e.penalty},
                                    {QStringLiteral("chance"), e.chance},
                                    {QStringLiteral("assigned"), e.peaksAssigned},
                                    {QStringLiteral("withLine"), e.peaksWithLine},
                                    {QStringLiteral("strong"), e.strongLines},
                                    {QStringLiteral("strongMatched"), e.strongMatched},
                                    {QStringLiteral("missing"), missing},
                                    {QStringLiteral("present"), e.present}});
    }
    QJsonArray candidates;
    // Peak by peak and best first, which is the order of the hits. The assigned values are
    // positions in that same sequence, so they stay valid after loading only while this order is
    // kept.
    for (size_t peak = 0; peak < m_result.PeakCount(); ++peak)
        for (size_t i = 0; i < m_result.CandidateCount(peak); ++i) {
            const CandidateLine c = m_result.Candidate(peak, i);
            candidates.append(QJsonArray{qint64(peak), c.wave, c.distance, c.strength, c.slot, c.stage, c.decimals});
        }
    QJsonArray assigned;
    for (int a : m_result.assigned)
        assigned.append(a);

    QJsonObject root{
        {QStringLiteral("format"), QLatin1String(kFormat)},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("source"), m_strSource},
        {QStringLiteral("unit"), m_format.unit == WaveUnit::Nanometre ? QStringLiteral("nm") : QStringLiteral("A")},
        {QStringLiteral("medium"),
         m_format.medium == AirVacuum::Medium::Vacuum ? QStringLiteral("vacuum") : QStringLiteral("air")},
        {QStringLiteral("params"), params},
        {QStringLiteral("peaks"), peaks},
        {QStringLiteral("badRows"), bad},
        {QStringLiteral("rangeLo"), m_result.rangeLo},
        {QStringLiteral("rangeHi"), m_result.rangeHi},
        {QStringLiteral("elements"), elements},
        {QStringLiteral("candidates"), candidates},
        {QStringLiteral("assigned"), assigned}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Structural errors end the load with false: a wrong format or version, a bad slot, an array of
// the wrong length, or candidates and assignments that do not fit the peaks. Missing scalars such
// as a score or the range fall back to zero, and missing texts to empty.
bool CIdentification::FromJson(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    // A missing version reads as 0 and is refused as well.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
        root.value(QStringLiteral("version")).toInt() != kVersion)
        return false;
    // Slots later index the element table without a further check, so each one read here has to
    // pass this test.
    const auto validSlot = [](int s) { return s >= 0 && s < kElementSlots; };

    // Everything is built in a local object that replaces this one only at the very end, so each
    // early return leaves the current contents alone. The name is carried over because the JSON
    // does not hold it.
    CIdentification out;
    out.m_strName = m_strName;
    out.m_strSource = root.value(QStringLiteral("source")).toString();
    // Unknown or missing words are not errors: the unit falls back to Å, the medium to air and the
    // table to WaveLengths.
    out.m_format.unit =
        root.value(QStringLiteral("unit")).toString() == QLatin1String("nm") ? WaveUnit::Nanometre : WaveUnit::Angstrom;
    out.m_format.medium = root.value(QStringLiteral("medium")).toString() == QLatin1String("vacuum")
                              ? AirVacuum::Medium::Vacuum
                              : AirVacuum::Medium::Air;
    const QJsonObject params = root.value(QStringLiteral("params")).toObject();
    IdentifyParams& p = out.m_result.params;
    p.table = params.value(QStringLiteral("table")).toString() == QLatin1String(LineTableName(LineTable::ElementLines))
                  ? LineTable::ElementLines
                  : LineTable::WaveLengths;
    p.tolerance = Optional(params.value(QStringLiteral("tolerance")));
    p.minIntensity = Optional(params.value(QStringLiteral("minIntensity")));
    for (const QJsonValue& s : params.value(QStringLiteral("considered")).toArray()) {
        // The default of -1 makes text, null or a fraction such as 3.5 fail the slot test.
        if (!validSlot(s.toInt(-1)))
            return false;
        p.considered.push_back(s.toInt());
    }
    p.elementsName = params.value(QStringLiteral("elementsName")).toString();

    for (const QJsonValue& v : root.value(QStringLiteral("peaks")).toArray()) {
        const QJsonArray a = v.toArray();
        if (a.size() != 4 || !a.at(1).isDouble() || !a.at(3).isDouble())
            return false;
        Peak peak;
        peak.lineNo = a.at(0).toInt();
        peak.given = a.at(1).toDouble();
        peak.intensity = Optional(a.at(2));
        peak.angstrom = a.at(3).toDouble();
        out.m_peaks.push_back(peak);
        // The result keeps its own list of wavelengths parallel to m_peaks, so index p means the
        // same peak in both.
        out.m_result.peaks.push_back(peak.angstrom);
    }
    for (const QJsonValue& v : root.value(QStringLiteral("badRows")).toArray()) {
        const QJsonArray a = v.toArray();
        if (a.size() != 3)
            return false;
        out.m_badRows.push_back(BadRow{a.at(0).toInt(), a.at(1).toString(), a.at(2).toString()});
    }
    out.m_result.rangeLo = root.value(QStringLiteral("rangeLo")).toDouble();
    out.m_result.rangeHi = root.value(QStringLiteral("rangeHi")).toDouble();
    for (const QJsonValue& v : root.value(QStringLiteral("elements")).toArray()) {
        const QJsonObject o = v.toObject();
        ElementRank e;
        e.slot = o.value(QStringLiteral("slot")).toInt(-1);
        if (!validSlot(e.slot))
            return false;
        e.score = o.value(QStringLiteral("score")).toDouble();
        e.reward = o.value(QStringLiteral("reward")).toDouble();
        e.penalty = o.value(QStringLiteral("penalty")).toDouble();
        e.chance = o.value(QStringLiteral("chance")).toDouble();
        e.peaksAssigned = o.value(QStringLiteral("assigned")).toInt();
        e.peaksWithLine = o.value(QStringLiteral("withLine")).toInt();
        e.strongLines = o.value(QStringLiteral("strong")).toInt();
        e.strongMatched = o.value(QStringLiteral("strongMatched")).toInt();
        for (const QJsonValue& w : o.value(QStringLiteral("missing")).toArray())
            e.missing.push_back(w.toDouble());
        e.present = o.value(QStringLiteral("present")).toBool();
        out.m_result.elements.push_back(std::move(e));
    }
    // The candidates' lines make a small line store of their own, with the
    // strengths they had.
    const size_t peakCount = out.m_peaks.size();
    // Holds a candidate until the store exists: its line number is known only once Build has taken
    // all the rows.
    struct Stored {
        size_t peak;
        CLineStore::Row row;
        float distance;
    };
    std::vector<Stored> stored;
    long long lastPeak = -1;
    for (const QJsonValue& v : root.value(QStringLiteral("candidates")).toArray()) {
        const QJsonArray a = v.toArray();
        // The length is checked first; a row of any other length becomes peak -1 and is refused
        // below.
        const long long peak = a.size() == 7 ? a.at(0).toInteger(-1) : -1;
        // Grouped by peak, in peak order.
        if (peak < 0 || size_t(peak) >= peakCount || peak < lastPeak || !validSlot(a.at(4).toInt(-1)) ||
            !a.at(1).isDouble())
            return false;
        // Equal peak numbers may follow each other but never go down. The offsets computed later
        // describe each peak's hits as one unbroken run, which out-of-order rows would break.
        lastPeak = peak;
        CLineStore::Row row;
        row.wave = a.at(1).toDouble();
        row.slot = a.at(4).toInt();
        // Stage and strength are forced into their ranges instead of failing the load: a strength
        // of 1.2 becomes 1, a stage of -3 becomes 0.
        row.stage = std::clamp(a.at(5).toInt(), 0, 255);
        row.decimals = a.at(6).toInt();
        row.strength = std::clamp(a.at(3).toDouble(), 0.0, 1.0);
        stored.push_back(Stored{size_t(peak), row, float(a.at(2).toDouble())});
    }
    std::vector<CLineStore::Row> rows;
    for (const Stored& s : stored)
        rows.push_back(s.row);
    auto lines = std::make_shared<CLineStore>();
    lines->Build(p.table, rows);
    out.m_result.lines = lines;
    // One entry more than there are peaks, so that the last peak has an end offset too, and a list
    // without peaks still has one entry.
    out.m_result.firstHit.assign(peakCount + 1, 0);
    for (const Stored& s : stored) {
        size_t line = lines->LowerBound(s.row.wave);
        // Several lines can share one wavelength, so the search steps through the equal ones until
        // slot and stage match as well. With lines of slots 26 and 28 at 5000 Å in that order, a
        // candidate of slot 28 starts at the first and moves on once. Comparing doubles exactly
        // works because the store was built from these same values.
        while (line + 1 < lines->Size() && lines->Wave(line + 1) == s.row.wave &&
               (lines->Slot(line) != s.row.slot || lines->Stage(line) != s.row.stage))
            ++line;
        out.m_result.hits.push_back(Hit{uint32_t(line), s.distance});
        // Counts the hits of peak p in entry p + 1; the loop below turns the counts into offsets.
        ++out.m_result.firstHit[s.peak + 1];
    }
    // A running sum. Three peaks with 2, 0 and 1 candidates give the counts 0, 2, 0, 1 and then
    // the offsets 0, 2, 2, 3, so peak 1 has an empty run and peak 2 owns hit 2.
    for (size_t i = 0; i < peakCount; ++i)
        out.m_result.firstHit[i + 1] += out.m_result.firstHit[i];
    // One entry per peak is required, because AssignedLine indexes this list by peak without a
    // check.
    const QJsonArray assigned = root.value(QStringLiteral("assigned")).toArray();
    if (size_t(assigned.size()) != peakCount)
        return false;
    for (qsizetype i = 0; i < assigned.size(); ++i) {
        // The default is -2 because -1 is a legal value meaning no line. Any other value must lie
        // within the peak's own run: with offsets 0, 2, 2, 3, peak 0 may have 0 or 1, peak 1 only
        // -1, and peak 2 only 2 or -1.
        const int a = assigned.at(i).toInt(-2);
        if (a != -1 && (a < int(out.m_result.firstHit[size_t(i)]) || a >= int(out.m_result.firstHit[size_t(i) + 1])))
            return false;
        out.m_result.assigned.push_back(a);
    }
    *this = std::move(out);
    return true;
}

// One row per ranked element in ranking order, including those that are not marked present. The
// chance is stored as a share and written as a percentage, so 0.1234 becomes 12.3.
QByteArray CIdentification::ElementsCsv(const ElementSlotTable& elements) const
{
    const bool nm = m_format.unit == WaveUnit::Nanometre;
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Rank"), QStringLiteral("Element"), QStringLiteral("Score"),
                    QStringLiteral("Peaks matched"), QStringLiteral("Peaks with a line"),
                    QStringLiteral("Strong lines"), QStringLiteral("Strong lines matched"),
                    QStringLiteral("Chance (%)"), QStringLiteral("Evidence")});
    for (size_t i = 0; i < m_result.elements.size(); ++i) {
        const ElementRank& e = m_result.elements[i];
        rows.push_back({QString::number(i + 1), elements[size_t(e.slot)].symbol, IdentifyText::Score(e.score),
                        QString::number(e.peaksAssigned), QString::number(e.peaksWithLine),
                        QString::number(e.strongLines), QString::number(e.strongMatched),
                        QString::number(e.chance * 100, 'f', 1),
                        IdentifyText::Evidence(e, m_result.PeakCount(), elements, nm)});
    }
    return Csv(rows);
}

// The first wavelength column repeats the value as the user gave it, in the list's own unit and
// medium. The second is the converted value the comparison used.
QByteArray CIdentification::PeaksCsv(const ElementSlotTable& elements) const
{
    const bool nm = m_format.unit == WaveUnit::Nanometre;
    const QString unit = WaveUnitName(m_format.unit);
    const QString medium =
        m_format.medium == AirVacuum::Medium::Vacuum ? QStringLiteral("vacuum") : QStringLiteral("air");
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Row"), QStringLiteral("Peak (%1, %2)").arg(unit, medium),
                    QStringLiteral("Peak in the database's medium (%1)").arg(unit), QStringLiteral("Intensity"),
                    QStringLiteral("Element"), QStringLiteral("Stage"), QStringLiteral("Line (%1)").arg(unit),
                    QStringLiteral("Distance (%1)").arg(unit), QStringLiteral("Strength (%)"),
                    QStringLiteral("Candidates"), QStringLiteral("Alternatives")});
    // Bounded by both lists, since the peaks and the result are separate public members and may
    // differ in length.
    for (size_t p = 0; p < m_peaks.size() && p < m_result.PeakCount(); ++p) {
        const Peak& peak = m_peaks[p];
        // The given value is already in the list's unit, while the converted one is in Å and needs
        // dividing by ten for nm: 5000 Å is written as 500.
        QStringList row{QString::number(peak.lineNo), Number(peak.given),
                        Number(nm ? peak.angstrom / 10 : peak.angstrom),
                        peak.intensity ? Number(*peak.intensity) : QString()};
        if (const std::optional<CandidateLine> line = m_result.AssignedLine(p)) {
            row << elements[line->slot].symbol << RomanNumeral(line->stage)
                << LinePrecision::WaveText(line->wave, line->decimals, nm)
                << LinePrecision::DistanceText(line->distance, nm) << QString::number(line->strength * 100.0, 'f', 1);
        } else {
            // Five blanks stand in for element, stage, line, distance and strength, so that the
            // candidate count and the alternatives stay under their headings. A peak can have
            // candidates and still no assigned line.
            row << QString() << QString() << QString() << QString() << QString();
        }
        row << QString::number(m_result.CandidateCount(p)) << IdentifyText::Alternatives(m_result, p, elements, nm);
        rows.push_back(row);
    }
    return Csv(rows);
}

// The steps run left to right and stop at the first failure. A short write never reaches commit,
// and without commit QSaveFile discards its temporary file when it goes out of scope.
bool CIdentification::SaveCsv(const QByteArray& csv, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The parts for minimum intensity and rows left out appear only when they apply, so the number of
// parts varies.
QString CIdentification::Summary() const
{
    const bool nm = m_format.unit == WaveUnit::Nanometre;
    QStringList parts;
    // The count is filled in first, then the three texts in a single call. Texts passed together
    // are not scanned again, so a source name containing "%3" stays as it is.
    parts << QStringLiteral("%1 peaks (%2, %3, %4)")
                 .arg(qulonglong(m_peaks.size()))
                 .arg(m_strSource, WaveUnitName(m_format.unit),
                      m_format.medium == AirVacuum::Medium::Vacuum ? QStringLiteral("vacuum") : QStringLiteral("air"));
    parts << QStringLiteral("tolerance %1").arg(IdentifyText::ToleranceText(m_result.params, nm));
    parts << IdentifyText::TableCaption(m_result.params.table);
    parts << (m_result.params.elementsName.isEmpty() ? QStringLiteral("all elements") : m_result.params.elementsName);
    if (m_result.params.minIntensity)
        parts << QStringLiteral("intensity at least %1").arg(Number(*m_result.params.minIntensity));
    if (!m_badRows.empty())
        parts << (m_badRows.size() == 1 ? QStringLiteral("1 row left out")
                                        : QStringLiteral("%1 rows left out").arg(qulonglong(m_badRows.size())));
    return parts.join(QStringLiteral("; "));
}
