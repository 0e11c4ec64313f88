#pragma once

#include "data/ElementInfo.h"
#include "identify/IdentifyResult.h"
#include "identify/PeakList.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One identification as the user keeps it: the peak list it was made from
// (its peaks, the rows left out, where it came from, its unit and medium),
// what it was compared with, and the result. Its stored form is UTF-8 JSON,
// saved per user in the filters database and read back whole.
class CIdentification {
public:
    CIdentification() = default;
    CIdentification(const CPeakList& list, IdentifyResult result);

    QString m_strName; // under which it is saved; empty while it is not
    QString m_strSource;
    PeakListFormat m_format;
    std::vector<Peak> m_peaks;
    std::vector<BadRow> m_badRows;
    IdentifyResult m_result;

    QByteArray ToJson() const;
    // False, leaving the object as it was, for contents that are not an
    // identification of this form or contradict themselves.
    bool FromJson(const QByteArray& json);

    // The table of the ranked elements and the per-peak table as UTF-8 CSV
    // with CRLF line ends; wavelengths in the list's unit.
    QByteArray ElementsCsv(const ElementSlotTable& elements) const;
    QByteArray PeaksCsv(const ElementSlotTable& elements) const;
    // Writes CSV through a file beside the path, so that a failed save
    // leaves an existing file as it was; false with the reason.
    static bool SaveCsv(const QByteArray& csv, const QString& path, QString* error);

    // "45 peaks (peaks.csv, Å, air); tolerance from each line's precision;
    // Lines Length; all elements; 2 rows left out"
    QString Summary() const;
};
