/*
 * Ties an MDI window to its document: it follows the title, tracks which view has the focus and
 * closes the document along with its last window. Two flags steer closing: m_bForceClose skips the
 * question to the document, and m_bInClose marks a close already under way.
 */
#include "platform/MdiChildWnd.h"

#include "platform/CommandRouter.h"
#include "platform/Document.h"
#include "platform/View.h"

#include <QApplication>
#include <QCloseEvent>

CMDIChildWnd::CMDIChildWnd(CDocument* doc, QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    SetFrameDocument(doc);
    if (doc) {
        doc->RegisterFrame(this);
        setWindowTitle(doc->GetTitle());
        connect(doc, &CDocument::titleChanged, this, &QWidget::setWindowTitle);
    }
    // A click or tab into a view makes it the frame's active view.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_focusConnection =
            connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

CMDIChildWnd::~CMDIChildWnd()
{
    // The views go with the window's base: the focus they give up must not
    // reach this half-destroyed frame.
    disconnect(m_focusConnection);
    if (CDocument* doc = GetActiveDocument())
        doc->UnregisterFrame(this);
    RequestCommandRefresh();
}

void CMDIChildWnd::FollowFocus(QWidget* now)
{
    // The signal is application-wide, so each child window sees each focus change. The walk up
    // from the focused widget ends at the nearest view, which counts only if it belongs to this
    // frame. Null, when the focus leaves the program, changes nothing.
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        if (auto* view = dynamic_cast<CView*>(w)) {
            if (view->GetParentFrame() == this && view != GetActiveView())
                SetActiveView(view);
            return;
        }
    }
}

void CMDIChildWnd::CloseFrameWithoutQuestion()
{
    if (m_bInClose)
        return;
    m_bForceClose = true;
    close();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    if (m_bInClose) {
        event->accept();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (!m_bForceClose && doc && !doc->IsClosing() && !doc->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    // Set before the document is closed below, so that a call back into CloseFrameWithoutQuestion
    // returns at once instead of closing this window again.
    m_bInClose = true;
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted()) {
        // The window stays open, so a later close must run the full sequence again.
        m_bInClose = false;
        return;
    }
    if (doc && !doc->IsClosing()) {
        // This window may still be in the list, as it unregisters in its destructor. With two
        // windows, closing the first finds the other and keeps the document; closing the second
        // finds only itself.
        bool last = true;
        for (IDocFrame* frame : doc->GetFrames())
            if (frame != this)
                last = false;
        if (last)
            doc->OnCloseDocument();
    }
}
