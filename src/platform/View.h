#pragma once

#include "platform/CmdTarget.h"

#include <QPointer>

class CDocument;
class CFrameWnd;
class QObject;
class QWidget;

// A view of a document. Mixed into the view's widget class
// (class CLimitView : public QWidget, public CView). Commands go to the view's
// own map first, then to its document.
class CView : public CCmdTarget {
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument.data(); }
    // Attaches the view to the document's view list (once).
    void SetDocument(CDocument* doc);

    // The view's widget: the object this is mixed into.
    QWidget* GetWidget();
    // The frame holding the view (its nearest CFrameWnd parent), or null.
    CFrameWnd* GetParentFrame();

    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* sender, qintptr hint, QObject* hintObject);
    // The frame made this view active (activate) or another one (not).
    virtual void OnActivateView(bool activate, CView* activated, CView* deactivated);

    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) override;

private:
    friend class CDocument;
    QPointer<CDocument> m_pDocument;
};
