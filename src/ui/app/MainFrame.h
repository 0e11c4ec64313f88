#pragma once

#include "app/WindowPlacement.h"
#include "platform/CmdTarget.h"
#include "resources/ResourceIds.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class CCommandActions;
class CIdentifyCommands;
class CDocument;
class CFrameWnd;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The main window: menu, toolbar 128, the three-pane status bar and the MDI
// area of the filter and report windows. It starts every command route:
// the active child window, then itself, then the application.
class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the window (menu, toolbar, status bar) and applies a stored
    // placement, which shows the window in its stored state. Returns false
    // when the window cannot be built.
    bool LoadFrame(unsigned resourceId = IDR_MAINFRAME);

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CCommandActions* Commands() const { return m_pCommands; }
    QAction* CommandAction(unsigned id) const;
    // The n-th submenu of the menu bar (0 is File), or null.
    QMenu* SubMenu(int index) const;
    // The "&Report" submenu of the File menu.
    QMenu* ReportMenu() const;
    QToolBar* ToolBar() const { return m_pToolBar; }
    static constexpr int kPanes = 4;
    static constexpr int kServerPane = 3;
    QLabel* Pane(int index) const;
    // Shows a status pane's text; a screen reader gets it without the blanks
    // that pad the pane to its width.
    static void ShowPaneText(QLabel& pane, const QString& text);

    // In the n-th submenu, the entry of command oldId becomes command newId
    // with the caption.
    void ReplaceMenuCommand(int submenu, unsigned oldId, unsigned newId, const QString& caption);

    // The filter window whose document title is name, restored when
    // minimised and made the active window; false when there is none. The
    // windows of except are passed over.
    bool ActivateFilterWindow(const QString& name, const CDocument* except = nullptr);

    // The "WindowPos" setting.
    bool LoadWindowPlacement(WindowPlacement& wp) const;
    void SaveWindowPlacement(const WindowPlacement& wp) const;
    WindowPlacement GetWindowPlacement() const;
    void SetWindowPlacement(const WindowPlacement& wp);

    // The active child window's frame, or null.
    CFrameWnd* ActiveChildFrame() const;
    // The child windows, each once, the active one first.
    std::vector<QMdiSubWindow*> ChildWindowsFromActive() const;

    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) override;

    // Program message receivers. The groups were changed and saved (the
    // Groups dialog's groupsChanged, or message 0x6a): each filter window
    // follows its group, and those of deleted groups close.
    qintptr OnGroupsChanged();
    // The server announced a change of the user's groups or filters made
    // elsewhere: the filter windows follow their groups as after the Groups
    // dialog, and the lines-near window lists the groups anew. A filter with
    // unsaved changes whose group is gone stays open, so that nothing typed
    // here is lost without a question; saving it then says why it cannot.
    void FollowChangesElsewhere();
    // The captions and accelerator of the report window's menu (menu 130)
    // while a report window is active, the common ones otherwise.
    void ApplyReportMenuTexts(bool reportActive);

    // The commands of identifying lines (app/IdentifyCommands.h).
    CIdentifyCommands* Identify() const { return m_pIdentify.get(); }

signals:
    // The close request was accepted: the program ends.
    void frameClosed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildCommands();
    void BuildMenu();
    bool BuildToolBar();
    bool BuildStatusBar();
    void BuildMessageMap();
    void OnChildActivated(QMdiSubWindow* window);
    void OnContextHelp();
    void OnHelp();

    QMdiArea* m_pMdiArea = nullptr;
    CCommandActions* m_pCommands = nullptr;
    QToolBar* m_pToolBar = nullptr;
    std::vector<QMenu*> m_menus;
    QMenu* m_pReportMenu = nullptr;
    // 0 prompts, 1 user, 2 lines found, 3 the database server (shown while
    // the log-on is on one).
    // Each filter window follows its group; one whose group is gone closes,
    // unless it has unsaved changes and keepModified is set.
    void SyncFilterWindows(bool keepModified);

    QLabel* m_apPanes[kPanes] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<CIdentifyCommands> m_pIdentify;
};
