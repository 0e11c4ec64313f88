// What the filter window and the main window ask of a filter document.
#include "filter/TarvoDoc.h"

void CTarvoDoc::OnResultChanged(bool rebuild)
{
    Q_UNUSED(rebuild);
    // The report window rebuilds its table when it is next activated.
    if (m_pReportFrame)
        m_bReportOutdated = true;
}
