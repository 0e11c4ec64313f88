#pragma once

#include "platform/View.h"

class QWidget;

// The window layer's half of a view: mixed in by every view with a window,
// which hands itself over (class CLimitView : public QWidget, public CWndView,
// constructed with CWndView(this)).
class CWndView : public CView {
public:
    explicit CWndView(QWidget* window) : m_pWindow(window) {}

    QWidget* GetWidget() override { return m_pWindow; }
    // The nearest CFrameWnd among the window's parents, or null.
    CFrameWnd* GetParentFrame() override;
    IDocFrame* GetDocFrame() override;
    // Repaints the window.
    void OnUpdate(CView* sender, qintptr hint, QObject* hintObject) override;

private:
    QWidget* m_pWindow;
};
