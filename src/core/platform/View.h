#pragma once

#include "platform/CmdTarget.h"

#include <QPointer>
#include <QtGlobal>

class CDocument;
class CFrameWnd;
class IDocFrame;
class QObject;
class QWidget;

// A view of a document. The document knows its views only through this
// class; a view with a window mixes in CWndView (the window layer's half),
// which answers the window questions below. Commands go to the view's own
// map first, then to its document.
class CView : public CCmdTarget {
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument.data(); }
    // Attaches the view to the document's view list (once).
    void SetDocument(CDocument* doc);

    // The view's window and the frame holding it; null for a view without one.
    virtual QWidget* GetWidget() { return nullptr; }
    virtual CFrameWnd* GetParentFrame() { return nullptr; }
    virtual IDocFrame* GetDocFrame() { return nullptr; }

    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    // The default repaints the view's window (CWndView); a view without one
    // has nothing to repaint.
    virtual void OnUpdate(CView* sender, qintptr hint, QObject* hintObject);
    // The frame made this view active (activate) or another one (not).
    virtual void OnActivateView(bool activate, CView* activated, CView* deactivated);

    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) override;

private:
    friend class CDocument;
    QPointer<CDocument> m_pDocument;
};
