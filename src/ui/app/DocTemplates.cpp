/*
 * Builds the two document templates, each pairing a kind of document with the MDI window that
 * shows it. A filter window is put together by CChildFrame::Create from three view makers, while a
 * report window is a frame around a single view. The templates are handed lambdas instead of
 * finished objects, and these lambdas hold the context and the report host by reference, so both
 * must outlive the templates.
 */
#include "app/DocTemplates.h"

#include "app/ChildFrame.h"
#include "filter/TarvoDoc.h"
#include "platform/DocTemplate.h"
#include "platform/ResourceString.h"
#include "reports/ReportDoc.h"
#include "reports/ReportFrame.h"
#include "reports/ReportView.h"
#include "resources/ResourceIds.h"
#include "views/ElementView.h"
#include "views/LimitView.h"
#include "views/LocalView.h"

#include <QMdiArea>

namespace {
// The views of the filter window's top row.
FilterPaneFactory FilterPanes()
{
    FilterPaneFactory panes;
    // The view is made as a child of the parent it is given, so Qt's parent ownership deletes it
    // with the pane.
    panes.makeElementView = [](QWidget* parent) -> CView* { return new CElementView(parent); };
    panes.makeLimitView = [](QWidget* parent) -> CView* { return new CLimitView(parent); };
    panes.makeLocalView = [](QWidget* parent) -> CView* { return new CLocalView(parent); };
    return panes;
}
} // namespace

std::unique_ptr<CDocTemplate> MakeFilterTemplate(ILinesContext& context, IReportHost& reports)
{
    auto filters = std::make_unique<CDocTemplate>(
        IDR_TARVOTYPE, [&context]() -> std::unique_ptr<CDocument> { return std::make_unique<CTarvoDoc>(context); },
        [&reports](CDocument* doc) -> CMDIChildWnd* { return CChildFrame::Create(doc, FilterPanes(), &reports); });
    // New filters are titled "Tarvolin1", ...; the document turns the
    // product name into "Filter".
    filters->SetDocName(LoadResString(IDS_PRODUCT_NAME));
    return filters;
}

std::unique_ptr<CDocTemplate> MakeReportTemplate(IReportHost& reports)
{
    // Reports are made from filter windows only: never offered by File New.
    return std::make_unique<CDocTemplate>(
        IDR_REPORTTYPE, []() -> std::unique_ptr<CDocument> { return std::make_unique<CReportDoc>(); },
        [&reports](CDocument* doc) -> CMDIChildWnd* {
            auto* frame = new CReportFrame(doc);
            auto* view = new CReportView(reports, frame);
            view->SetDocument(doc);
            frame->setWidget(view);
            // An area of 1000 x 700 gives a frame of 800 x 560; without an MDI area the frame
            // keeps its own size.
            if (QMdiArea* area = CDocTemplate::MdiArea())
                frame->resize(area->size() * 0.8);
            return frame;
        },
        false);
}
