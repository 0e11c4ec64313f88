/*
 * Keeps a document's title, modified flag, views and frames consistent, and runs its closing.
 * Views and document point at each other, so attaching, detaching and destruction update both
 * sides. A frame that wants to close asks CanCloseFrame, which leads to SaveModified and
 * DoFileSave when it is the last one. OnCloseDocument asks nothing, so callers that want the save
 * question must put it first.
 */
#include "platform/Document.h"

#include "platform/DocFrame.h"
#include "platform/DocumentList.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/View.h"
#include "resources/ResourceIds.h"

#include <algorithm>

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views may outlive the document; clearing their pointer keeps them from reaching a deleted
    // object.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    // Null after OnCloseDocument, which has already left the template; this covers a document
    // deleted directly.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    emit titleChanged(title);
}

void CDocument::SetModifiedFlag(bool modified)
{
    // Listeners hear only real changes, so setting the flag again with the same value emits
    // nothing.
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}

CView* CDocument::GetView(int index) const
{
    return index >= 0 && index < static_cast<int>(m_views.size()) ? m_views[index] : nullptr;
}

void CDocument::AddView(CView* view)
{
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, qintptr hint, QObject* hintObject)
{
    // Copy: an update may close a view.
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint, hintObject);
}

std::vector<IDocFrame*> CDocument::GetFrames() const
{
    std::vector<IDocFrame*> frames;
    const auto add = [&frames](IDocFrame* frame) {
        // Several views can share a frame, and a registered frame may also hold a view; each is
        // kept once, frames of views first.
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    };
    for (CView* view : m_views)
        add(view->GetDocFrame());
    for (IDocFrame* frame : m_frames)
        add(frame);
    return frames;
}

void CDocument::RegisterFrame(IDocFrame* frame)
{
    if (frame && std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end())
        m_frames.push_back(frame);
}

void CDocument::UnregisterFrame(IDocFrame* frame)
{
    m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), frame), m_frames.end());
}

bool CDocument::OnNewDocument()
{
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString&)
{
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString&)
{
    SetModifiedFlag(false);
    return true;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const QString text = FormatResString(IDS_ASK_TO_SAVE, GetTitle());
    switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        // A failed save answers false like Cancel, so the document stays open with its changes.
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::DoFileSave()
{
    if (!OnSaveDocument(GetPathName()))
        return false;
    SetModifiedFlag(false);
    return true;
}

bool CDocument::CanCloseFrame(IDocFrame* frame)
{
    for (IDocFrame* other : GetFrames())
        if (other != frame)
            return true;
    return SaveModified();
}

void CDocument::OnCloseDocument()
{
    // Closing a frame can lead back here; without this guard the nested call would delete the
    // document while the outer one still runs.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // GetFrames returns its own list, so frames can unregister themselves while the loop runs.
    for (IDocFrame* frame : GetFrames())
        frame->CloseFrameWithoutQuestion();
    if (m_pDocTemplate) {
        m_pDocTemplate->RemoveDocument(this);
        // Cleared so that the destructor does not leave the template a second time.
        m_pDocTemplate = nullptr;
    }
    // At once, as the framework does: whoever closes the documents (log-off,
    // the end of the program) closes the databases right afterwards, and a
    // document's clean-up still needs them.
    delete this;
}
