#include "platform/DocTemplate.h"

#include "platform/CommandRouter.h"
#include "platform/Document.h"
#include "platform/MdiChildWnd.h"
#include "platform/View.h"

#include <QMdiArea>
#include <QPointer>
#include <algorithm>

namespace {
QPointer<QMdiArea>& Area()
{
    static QPointer<QMdiArea> area;
    return area;
}
} // namespace

void CDocTemplate::SetMdiArea(QMdiArea* area)
{
    Area() = area;
}
QMdiArea* CDocTemplate::MdiArea()
{
    return Area().data();
}

CDocTemplate::CDocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame, bool offerNew)
    : m_nResourceId(resourceId), m_makeDocument(std::move(makeDocument)), m_makeFrame(std::move(makeFrame)),
      m_bOfferNew(offerNew)
{
}

CDocTemplate::~CDocTemplate() = default;

CDocument* CDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    CDocument* doc = m_makeDocument ? m_makeDocument() : nullptr;
    if (!doc)
        return nullptr;
    AddDocument(doc);
    CMDIChildWnd* frame = m_makeFrame ? m_makeFrame(doc) : nullptr;
    if (!frame) {
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (QMdiArea* area = MdiArea())
        area->addSubWindow(frame);

    const bool ok = path.isEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
    if (!ok) {
        delete frame;
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (!path.isEmpty())
        doc->SetPathName(path);

    const std::vector<CView*> views = doc->GetViews();
    for (CView* view : views)
        view->OnInitialUpdate();
    if (!frame->GetActiveView() && !doc->GetViews().empty())
        frame->SetActiveView(doc->GetViews().front());
    if (makeVisible) {
        frame->show();
        if (QMdiArea* area = MdiArea())
            area->setActiveSubWindow(frame);
    }
    RequestCommandRefresh();
    return doc;
}
