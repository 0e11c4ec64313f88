#pragma once

#include <QString>

class CElementEntryArray;
class IRtfTableSource;

// Everything a report takes from its filter window: the filter document's
// settings and elements, the criteria form's controls as shown, the element
// list's local windows and the result table. The filter window implements
// it; the report engine reads nothing else.
class IReportSource {
public:
    virtual ~IReportSource() = default;

    // --- the filter document ---
    virtual QString GetFilterTitle() const = 0;
    // m_strReportTemplate: the full path of the template chosen for the filter.
    virtual QString GetReportTemplatePath() const = 0;
    // Clears m_bReportOutdated after the report was built.
    virtual void ClearReportOutdated() = 0;
    virtual bool IsInclusive() const = 0;           // m_bInclusive
    virtual bool IsByWavelengths() const = 0;       // m_bByWavelengths, the form's table choice
    virtual bool IsResultByWavelengths() const = 0; // m_bResultByWavelengths, the table of the last Apply
    virtual bool IsLinesExtension() const = 0;      // m_bLinesExtension
    virtual bool IsOverlapping() const = 0;         // m_bOverlapping
    virtual bool IsNanometres() const = 0;          // m_bNanometres
    // m_aFilterElements, in list order.
    virtual const CElementEntryArray& GetFilterElements() const = 0;

    // --- the application ---
    virtual QString GetUserName() const = 0;

    // --- the filter window's views ---
    // The text of criteria form control id as shown: the edits 1010, 1011,
    // 1014 to 1017, 1019 and 1022 to 1025, the light source list 1018, and
    // the captions of the radio buttons 1020, 1021, 1041 and 1042 (with
    // their "&").
    virtual QString GetCriteriaControlText(int id) const = 0;
    // LocalWindowsText of the element list view.
    virtual QString GetLocalWindowsText() const = 0;
    // The result table view.
    virtual IRtfTableSource& GetResultTable() = 0;
};
