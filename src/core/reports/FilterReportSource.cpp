/*
 * Answers a report's questions about the filter by forwarding each one to the filter document. It
 * keeps only a reference to that document and caches nothing, so the document must outlive it.
 */
#include "reports/FilterReportSource.h"

#include "data/LinesContext.h"
#include "filter/TarvoDoc.h"

QString CFilterReportSource::GetFilterTitle() const
{
    return m_doc.GetTitle();
}

QString CFilterReportSource::GetReportTemplatePath() const
{
    return m_doc.Report().m_strReportTemplate;
}

void CFilterReportSource::ClearReportOutdated()
{
    m_doc.Report().m_bReportOutdated = false;
}

bool CFilterReportSource::IsInclusive() const
{
    return m_doc.IsInclusive();
}

bool CFilterReportSource::IsByWavelengths() const
{
    return m_doc.Criteria().m_bByWavelengths;
}

// Asks the document about its result, not its criteria as IsByWavelengths does, so the two calls
// are not interchangeable.
bool CFilterReportSource::IsResultByWavelengths() const
{
    return m_doc.ResultByWavelengths();
}

bool CFilterReportSource::IsLinesExtension() const
{
    return m_doc.Criteria().m_bLinesExtension;
}

bool CFilterReportSource::IsOverlapping() const
{
    return m_doc.Criteria().m_bOverlapping;
}

bool CFilterReportSource::IsNanometres() const
{
    return m_doc.Criteria().m_bNanometres;
}

const CElementEntryArray& CFilterReportSource::GetFilterElements() const
{
    return m_doc.FilterElements();
}

QString CFilterReportSource::GetUserName() const
{
    return m_doc.Context().UserName();
}
