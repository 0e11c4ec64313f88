#pragma once

#include "reports/ReportSource.h"

class CTarvoDoc;

// The part of a report's source that the filter document holds: its title,
// template, settings, elements and the user of its context. The filter
// window derives from it and adds what its views show: the criteria form's
// controls, the element list's local windows and the result table.
class CFilterReportSource : public IReportSource {
public:
    explicit CFilterReportSource(CTarvoDoc& doc) : m_doc(doc) {}

    CTarvoDoc& GetFilterDoc() const { return m_doc; }

    QString GetFilterTitle() const override;
    QString GetReportTemplatePath() const override;
    void ClearReportOutdated() override;
    bool IsInclusive() const override;
    bool IsByWavelengths() const override;
    bool IsResultByWavelengths() const override;
    bool IsLinesExtension() const override;
    bool IsOverlapping() const override;
    bool IsNanometres() const override;
    const CElementEntryArray& GetFilterElements() const override;
    QString GetUserName() const override;

private:
    CTarvoDoc& m_doc;
};
