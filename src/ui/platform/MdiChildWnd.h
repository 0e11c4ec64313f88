#pragma once

#include "platform/FrameWnd.h"

#include <QMdiSubWindow>

class CDocument;

// A document window inside the main window's MDI area. It deletes itself on
// close; the close request of the document's last window asks the document
// first (SaveModified) and then closes the document.
class CMDIChildWnd : public QMdiSubWindow, public CFrameWnd {
    Q_OBJECT
public:
    explicit CMDIChildWnd(CDocument* doc, QWidget* parent = nullptr);
    ~CMDIChildWnd() override;

    // Closes without asking the document (the document is closing).
    void CloseFrameWithoutQuestion() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FollowFocus(QWidget* now);
    QMetaObject::Connection m_focusConnection;
    bool m_bForceClose = false;
    bool m_bInClose = false;
};
