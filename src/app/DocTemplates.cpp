#include "app/DocTemplates.h"

#include "platform/DocTemplate.h"
#include "reports/ReportDoc.h"
#include "reports/ReportFrame.h"
#include "reports/ReportView.h"
#include "resources/ResourceIds.h"

#include <QMdiArea>

std::unique_ptr<CDocTemplate> MakeFilterTemplate()
{
    return nullptr;
}

std::unique_ptr<CDocTemplate> MakeReportTemplate()
{
    // Reports are made from filter windows only: never offered by File New.
    return std::make_unique<CDocTemplate>(
        IDR_REPORTTYPE, []() -> std::unique_ptr<CDocument> { return std::make_unique<CReportDoc>(); },
        [](CDocument* doc) -> CMDIChildWnd* {
            auto* frame = new CReportFrame(doc);
            auto* view = new CReportView(frame);
            view->SetDocument(doc);
            frame->setWidget(view);
            if (QMdiArea* area = CDocTemplate::MdiArea())
                frame->resize(area->size() * 0.8);
            return frame;
        },
        false);
}
