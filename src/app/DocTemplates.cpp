#include "app/DocTemplates.h"

#include "app/ChildFrame.h"
#include "app/TarvoApp.h"
#include "filter/TarvoDoc.h"
#include "platform/DocTemplate.h"
#include "resources/ResourceIds.h"

namespace {
// The views of the filter window's top row.
FilterPaneFactory FilterPanes()
{
    FilterPaneFactory panes;
    panes.makeElementView = &CChildFrame::MakeEmptyPane;
    panes.makeLimitView = &CChildFrame::MakeEmptyPane;
    panes.makeLocalView = &CChildFrame::MakeEmptyPane;
    return panes;
}
} // namespace

std::unique_ptr<CDocTemplate> MakeFilterTemplate()
{
    return std::make_unique<CDocTemplate>(
        IDR_TARVOTYPE,
        []() -> std::unique_ptr<CDocument> {
            CTarvoApp* app = TarvoApp();
            if (!app)
                return nullptr;
            return std::make_unique<CTarvoDoc>(*app);
        },
        [](CDocument* doc) -> CMDIChildWnd* { return CChildFrame::Create(doc, FilterPanes()); });
}

std::unique_ptr<CDocTemplate> MakeReportTemplate()
{
    return nullptr;
}
