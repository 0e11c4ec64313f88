/*
 * Puts the report view into an MDI child window and turns Qt's window state changes into
 * activation calls on the view. Destroying the window detaches the report from its filter, so that
 * a later search finds no report there.
 */
#include "reports/ReportFrame.h"

#include "reports/ReportDoc.h"
#include "reports/ReportView.h"
#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"

#include <QMdiArea>

CReportFrame::CReportFrame(CDocument* doc, QWidget* parent) : CMDIChildWnd(doc, parent)
{
    setObjectName(QStringLiteral("ReportFrame"));
    setWindowIcon(ResourceIcon(IDR_REPORTTYPE));
    connect(this, &QMdiSubWindow::windowStateChanged, this, &CReportFrame::OnWindowStateChanged);
}

CReportFrame::~CReportFrame()
{
    if (auto* doc = dynamic_cast<CReportDoc*>(GetActiveDocument()))
        doc->DetachFromFilter();
}

CReportView* CReportFrame::ReportView() const
{
    return dynamic_cast<CReportView*>(widget());
}

void CReportFrame::OnWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    const bool was = before.testFlag(Qt::WindowActive);
    const bool is = now.testFlag(Qt::WindowActive);
    CReportView* view = ReportView();
    // Changes that leave the active state as it was are dropped, or each of them would look like a
    // new activation.
    if (was == is || !view)
        return;
    view->OnActivateView(is, is ? view : nullptr, is ? nullptr : view);
}
