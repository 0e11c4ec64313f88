/*
 * Builds a document together with its window and hands over ownership only once the document has
 * initialised. Until then OpenDocumentFile holds both in unique_ptrs, so an early return destroys
 * them. The MDI area is shared by all templates through a QPointer, which turns null when the area
 * is destroyed.
 */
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
    std::unique_ptr<CDocument> made = m_makeDocument ? m_makeDocument() : nullptr;
    if (!made)
        return nullptr;
    CDocument* doc = made.get();
    // The document is listed before its window exists, so each failure path below must take it out
    // again before made deletes it.
    AddDocument(doc);
    std::unique_ptr<CMDIChildWnd> frame(m_makeFrame ? m_makeFrame(doc) : nullptr);
    if (!frame) {
        RemoveDocument(doc);
        return nullptr;
    }
    if (QMdiArea* area = MdiArea())
        area->addSubWindow(frame.get());

    // The count rises only after success: with two new documents made the next gets 3, and if that
    // one fails the following one gets 3 again.
    if (path.isEmpty() && !m_strDocName.isEmpty())
        doc->SetTitle(m_strDocName + QString::number(m_nUntitledCount + 1));
    const bool ok = path.isEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
    if (!ok) {
        // The window goes first: it leaves the document's list of frames.
        frame.reset();
        RemoveDocument(doc);
        return nullptr;
    }
    // From here the list owns the document (it is deleted when it closes)
    // and the window deletes itself on close.
    made.release();
    CMDIChildWnd* window = frame.release();
    if (path.isEmpty())
        ++m_nUntitledCount;
    if (!path.isEmpty())
        doc->SetPathName(path);

    // Looping over a copy stays valid even if an initial update changes the document's list of
    // views.
    const std::vector<CView*> views = doc->GetViews();
    for (CView* view : views)
        view->OnInitialUpdate();
    if (!window->GetActiveView() && !doc->GetViews().empty())
        window->SetActiveView(doc->GetViews().front());
    if (makeVisible) {
        window->show();
        if (QMdiArea* area = MdiArea())
            area->setActiveSubWindow(window);
    }
    RequestCommandRefresh();
    return doc;
}
