#include "reports/FilterReportSource.h"

#include "data/LinesContext.h"
#include "filter/TarvoDoc.h"

QString CFilterReportSource::GetFilterTitle() const
{
    return m_doc.GetTitle();
}

QString CFilterReportSource::GetReportTemplatePath() const
{
    return m_doc.m_strReportTemplate;
}

void CFilterReportSource::ClearReportOutdated()
{
    m_doc.m_bReportOutdated = false;
}

bool CFilterReportSource::IsInclusive() const
{
    return m_doc.m_bInclusive;
}

bool CFilterReportSource::IsByWavelengths() const
{
    return m_doc.m_bByWavelengths;
}

bool CFilterReportSource::IsResultByWavelengths() const
{
    return m_doc.m_bResultByWavelengths;
}

bool CFilterReportSource::IsLinesExtension() const
{
    return m_doc.m_bLinesExtension;
}

bool CFilterReportSource::IsOverlapping() const
{
    return m_doc.m_bOverlapping;
}

bool CFilterReportSource::IsNanometres() const
{
    return m_doc.m_bNanometres;
}

const CElementEntryArray& CFilterReportSource::GetFilterElements() const
{
    return m_doc.m_aFilterElements;
}

QString CFilterReportSource::GetUserName() const
{
    return m_doc.Context().UserName();
}
