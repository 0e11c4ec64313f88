#include "app/MainFrame.h"

#include "app/GroupsCommand.h"
#include "app/IdentifyCommands.h"
#include "app/TarvoApp.h"
#include "filter/TarvoDoc.h"
#include "platform/CommandRouter.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/FrameWnd.h"
#include "platform/Help.h"
#include "platform/ProgramMessage.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "reports/ReportDoc.h"
#include "reports/ReportSwitch.h"
#include "resources/HelpTopics.h"
#include "resources/Menus.h"
#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"
#include "resources/StringResources.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWhatsThis>

namespace {
const QString kWebShortcut = QStringLiteral("TarvolinSite.url");
} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
}

CMainFrame::~CMainFrame()
{
    // Released while the frame is still whole, because the object was built with a reference to
    // it. Left to the member destructors, it would go only after the command root has been
    // withdrawn below.
    m_pIdentify.reset();
    if (CommandRoot() == this)
        SetCommandRoot(nullptr);
    // Both registrations are withdrawn only if they still name this frame, so one made since by
    // another frame stays in place. The MDI area is a child widget and is deleted later, by the
    // base class.
    if (CDocTemplate::MdiArea() == m_pMdiArea)
        CDocTemplate::SetMdiArea(nullptr);
}

bool CMainFrame::LoadFrame(unsigned resourceId)
{
    setWindowTitle(LoadResString(IDS_APP_TITLE));
    setWindowIcon(ResourceIcon(resourceId));
    setWhatsThis(HelpPopupText(HIDR_MAINFRAME));

    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName(QStringLiteral("MdiClient"));
    m_pMdiArea->setWhatsThis(QStringLiteral(
        "The filter and report windows. Create a filter (Ctrl+N) or open a saved one (Ctrl+O) once you are "
        "logged on."));
    setCentralWidget(m_pMdiArea);
    CDocTemplate::SetMdiArea(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnChildActivated);

    // The actions come before the menu and the toolbar, since both only look them up. The message
    // map is filled before the bars exist, so its handlers read the member pointers when they run,
    // not when they are registered.
    m_pCommands = new CCommandActions(this);
    BuildCommands();
    BuildMenu();
    BuildMessageMap();
    m_pIdentify = std::make_unique<CIdentifyCommands>(*this, TarvoApp());
    SetCommandRoot(this);

    WindowPlacement wp;
    // A missing or unreadable record counts as a first run.
    if (LoadWindowPlacement(wp)) {
        SetWindowPlacement(wp);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The first run: room for a filter window whose panes show their
        // texts whole, on most of the screen.
        resize(screen->availableGeometry().size() * 0.85);
    }

    if (!BuildToolBar() || !BuildStatusBar())
        return false;
    m_pCommands->Refresh();
    return true;
}

void CMainFrame::BuildCommands()
{
    for (const CommandInfo& info : AllCommands()) {
        QString text = QString::fromUtf8(info.text);
        QKeySequence shortcut;
        // The table's text holds caption and accelerator in one string, parted by a tab:
        // "&Open...\tCtrl+O" has its tab at 8, giving the caption "&Open..." and the shortcut
        // Ctrl+O. Without a tab the shortcut stays empty.
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            shortcut = QKeySequence::fromString(text.mid(tab + 1));
            text = text.left(tab);
        }
        // A prompt in the string table under the command's number comes first.
        const char* prompt = FindResourceString(info.id);
        QAction* action = m_pCommands->Add(info.id, text, shortcut, QString::fromUtf8(prompt ? prompt : info.prompt));
        action->setIcon(ResourceIcon(info.id));
        const QString help = HelpPopupText(HID_BASE_COMMAND + info.id);
        if (!help.isEmpty())
            action->setWhatsThis(help);
    }
    // F1 asks for the help of the active window; it has no menu entry.
    addAction(m_pCommands->Action(ID_HELP));
    // Replaces whatever shortcut the table gave with the platform's standard help key. The action
    // has to be added to the window itself, as a shortcut works only through a widget that holds
    // its action.
    m_pCommands->Action(ID_HELP)->setShortcut(QKeySequence::HelpContents);
}

void CMainFrame::BuildMenu()
{
    // A std::function rather than a plain lambda, because it calls itself for nested submenus and
    // so needs a name it can capture.
    const std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill = [&](QMenu* menu,
                                                                                const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            // The entry's kind follows from its fields: a nonzero number is a command, a title
            // without a number opens a submenu, and neither of them means a separator.
            if (e.id != 0) {
                menu->addAction(m_pCommands->Action(e.id));
            } else if (e.title) {
                QMenu* sub = menu->addMenu(QString::fromUtf8(e.title));
                m_pCommands->TrackMenu(sub);
                fill(sub, e.entries);
                if (QString::fromUtf8(e.title) == QLatin1String("&Report"))
                    m_pReportMenu = sub;
            } else {
                menu->addSeparator();
            }
        }
    };
    for (const MenuEntry& top : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(top.title));
        m_pCommands->TrackMenu(menu);
        fill(menu, top.entries);
        // Only top-level menus are kept, in menu-bar order; SubMenu's index depends on that order.
        m_menus.push_back(menu);
    }
}

bool CMainFrame::BuildToolBar()
{
    m_pToolBar = new QToolBar(QStringLiteral("Standard"), this);
    m_pToolBar->setObjectName(QString::number(IDR_MAINFRAME));
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // A zero stands for a separator, and a number without an action is passed over.
    for (unsigned id : MainToolbar()) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else if (QAction* a = m_pCommands->Action(id))
            m_pToolBar->addAction(a);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    return true;
}

bool CMainFrame::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(IDW_STATUS_BAR));
    for (int i = 0; i < kPanes; ++i) {
        m_apPanes[i] = new QLabel(bar);
        m_apPanes[i]->setObjectName(QStringLiteral("StatusPane%1").arg(i));
    }
    ShowPaneText(*m_apPanes[0], LoadResString(IDS_IDLE_MESSAGE));
    ShowPaneText(*m_apPanes[1], LoadResString(ID_INDICATOR_USER));
    m_apPanes[1]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_apPanes[2]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const QString empty = LoadResString(ID_INDICATOR_LINES);
    ShowPaneText(*m_apPanes[2], empty);
    // The padded "Empty" text fixes the width of the lines pane.
    m_apPanes[2]->setMinimumWidth(m_apPanes[2]->fontMetrics().horizontalAdvance(empty) + 8);
    m_apPanes[kServerPane]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_apPanes[kServerPane]->hide();
    bar->addWidget(m_apPanes[0], 1);
    bar->addPermanentWidget(m_apPanes[kServerPane]);
    bar->addPermanentWidget(m_apPanes[1]);
    bar->addPermanentWidget(m_apPanes[2]);
    // Texts the application set before the bar existed.
    if (CTarvoApp* app = TarvoApp()) {
        for (int i = 0; i < kPanes; ++i)
            if (!app->PaneText(i).isEmpty())
                ShowPaneText(*m_apPanes[i], app->PaneText(i));
    }
    return true;
}

void CMainFrame::ShowPaneText(QLabel& pane, const QString& text)
{
    pane.setText(text);
    pane.setAccessibleName(text.simplified());
    // The server's pane stands in the bar only while it has something to say.
    if (pane.objectName() == QStringLiteral("StatusPane%1").arg(kServerPane))
        pane.setVisible(!text.isEmpty());
}

// Registers the commands the frame answers itself. OnCmdMsg reaches these handlers only after the
// active child window and the identification commands have passed on a command.
void CMainFrame::BuildMessageMap()
{
    OnCommand(ID_GROUPS, [this] {
        if (CTarvoApp* app = TarvoApp())
            RunGroupsCommand(*this, *app);
    });
    OnCommand(ID_WEB_SITE, [] { ShellOpen(kWebShortcut); });
    // The lookup runs on every update: the file may come and go.
    OnUpdateCommandUI(ID_WEB_SITE, [](CCmdUI& ui) { ui.Enable(HasShellOpener(kWebShortcut)); });
    OnCommand(ID_CONTEXT_HELP, [this] { OnContextHelp(); });
    OnCommand(ID_HELP_INDEX, [] { ShowHelp(HIDR_MAINFRAME); });
    OnCommand(ID_HELP_FINDER, [] { ShowHelp(HIDR_MAINFRAME); });
    OnCommand(ID_HELP, [this] { OnHelp(); });
    OnCommand(ID_DEFAULT_HELP, [this] { OnHelp(); });

    // The filter document and the report view answer the switch first.
    OnCommand(ID_SWITCH_FILTER_REPORT, [] {
        if (CTarvoApp* app = TarvoApp())
            ReportSwitch::SwitchFilterReport(*app);
    });
    // Needs a child window of the frame type: with none open, or another kind of subwindow
    // current, the command is greyed.
    OnUpdateCommandUI(ID_SWITCH_FILTER_REPORT, [this](CCmdUI& ui) { ui.Enable(ActiveChildFrame() != nullptr); });

    OnCommand(ID_WINDOW_CASCADE, [this] { m_pMdiArea->cascadeSubWindows(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { m_pMdiArea->tileSubWindows(); });
    OnCommand(ID_WINDOW_ARRANGE, [this] {
        for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
            if (w->isMinimized())
                w->showMinimized();
    });
    // One handler serves the window commands by their number range, greying them while no child
    // window is open.
    OnUpdateCommandUIRange(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ,
                           [this](CCmdUI& ui) { ui.Enable(!m_pMdiArea->subWindowList().isEmpty()); });

    OnCommand(ID_VIEW_TOOLBAR, [this] { m_pToolBar->setVisible(!m_pToolBar->isVisible()); });
    OnUpdateCommandUI(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) {
        ui.Enable(true);
        // The pointer is tested because the map is filled before the toolbar is made. isHidden()
        // tells the bar's own state, whereas isVisible() would also be false while the frame
        // itself is hidden, and the tick would be lost.
        ui.SetCheck(m_pToolBar && !m_pToolBar->isHidden() ? 1 : 0);
    });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommandUI(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(!statusBar()->isHidden() ? 1 : 0);
    });
}

QAction* CMainFrame::CommandAction(unsigned id) const
{
    return m_pCommands ? m_pCommands->Action(id) : nullptr;
}

QMenu* CMainFrame::SubMenu(int index) const
{
    return index >= 0 && index < static_cast<int>(m_menus.size()) ? m_menus[index] : nullptr;
}

QMenu* CMainFrame::ReportMenu() const
{
    return m_pReportMenu;
}

QLabel* CMainFrame::Pane(int index) const
{
    return index >= 0 && index < kPanes ? m_apPanes[index] : nullptr;
}

// Finds the entry by its object name, which is the command number in decimal. Only the first match
// is replaced; with no match or no such submenu the menu stays as it is.
void CMainFrame::ReplaceMenuCommand(int submenu, unsigned oldId, unsigned newId, const QString& caption)
{
    QMenu* menu = SubMenu(submenu);
    if (!menu)
        return;
    const QString oldName = QString::number(oldId);
    for (QAction* a : menu->actions()) {
        if (a->objectName() != oldName)
            continue;
        // An action already registered for the new command is reused, so its state is shared
        // wherever it appears; a new one is added only when there is none.
        QAction* replacement = m_pCommands->Action(newId);
        if (!replacement)
            replacement = m_pCommands->Add(newId, caption);
        replacement->setText(caption);
        // Inserted before the old entry is taken out, because the old entry marks the place.
        // removeAction only detaches it from this menu; the action itself lives on.
        menu->insertAction(a, replacement);
        menu->removeAction(a);
        break;
    }
    m_pCommands->Refresh();
}

CFrameWnd* CMainFrame::ActiveChildFrame() const
{
    if (!m_pMdiArea)
        return nullptr;
    // currentSubWindow() still names the last active child when the program loses the focus, where
    // activeSubWindow() may give null. The cast turns both null and a subwindow of another type
    // into null.
    return dynamic_cast<CFrameWnd*>(m_pMdiArea->currentSubWindow());
}

std::vector<QMdiSubWindow*> CMainFrame::ChildWindowsFromActive() const
{
    std::vector<QMdiSubWindow*> out;
    if (!m_pMdiArea)
        return out;
    // Qt lists the stacking order from the bottom up, so the walk below runs backwards to go from
    // the top down. With A, B, C stacked in that order and B active, the result is B, C, A.
    const QList<QMdiSubWindow*> stacking = m_pMdiArea->subWindowList(QMdiArea::StackingOrder);
    QMdiSubWindow* active = m_pMdiArea->currentSubWindow();
    if (active)
        out.push_back(active);
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it)
        if (*it != active)
            out.push_back(*it);
    return out;
}

// The first target to return true ends the route, so a child window can take over a command that
// the frame or the application handles too. The identification commands come between the child and
// the frame's own handlers.
bool CMainFrame::OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui)
{
    if (CFrameWnd* child = ActiveChildFrame())
        if (child->OnCmdMsg(id, code, ui))
            return true;
    if (m_pIdentify && m_pIdentify->OnCmdMsg(id, code, ui))
        return true;
    if (OnOwnCmdMsg(id, code, ui))
        return true;
    CTarvoApp* app = TarvoApp();
    return app && app->OnCmdMsg(id, code, ui);
}

qintptr CMainFrame::OnGroupsChanged()
{
    SyncFilterWindows(false);
    return 0;
}

void CMainFrame::FollowChangesElsewhere()
{
    SyncFilterWindows(true);
    if (m_pIdentify)
        if (CLinesNearWnd* near = m_pIdentify->LinesNearWindow())
            near->ReloadGroups();
}

void CMainFrame::SyncFilterWindows(bool keepModified)
{
    // A snapshot: closing a window must not make the walk skip or repeat one.
    std::vector<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* w : ChildWindowsFromActive())
        windows.emplace_back(w);
    for (const QPointer<QMdiSubWindow>& w : windows) {
        if (!w)
            continue;
        auto* frame = dynamic_cast<CFrameWnd*>(w.data());
        auto* filter = dynamic_cast<CTarvoDoc*>(frame ? frame->GetActiveDocument() : nullptr);
        // A filter without a group is still being made: its creation or open
        // dialog, whose Groups button changed the groups, is still running.
        if (!filter || filter->IsClosing() || filter->GroupID() == 0)
            continue;
        filter->SyncWithGroup();
        if (filter->CurrentElementIndex() == -1) {
            if (keepModified && filter->IsModified())
                continue;
            // The group is gone: the filter closes without a question.
            filter->SetModifiedFlag(false);
            w->close();
        } else {
            filter->UpdateAllViews(nullptr, 0, this);
        }
    }
    RequestCommandRefresh();
}

// Titles are compared exactly, including case. The search starts at the active window and goes
// down the stack, so among equal titles the uppermost window wins.
bool CMainFrame::ActivateFilterWindow(const QString& name, const CDocument* except)
{
    for (QMdiSubWindow* w : ChildWindowsFromActive()) {
        auto* frame = dynamic_cast<CFrameWnd*>(w);
        auto* doc = dynamic_cast<CTarvoDoc*>(frame ? frame->GetActiveDocument() : nullptr);
        if (!doc || doc == except || doc->IsClosing() || doc->GetTitle() != name)
            continue;
        // Activating alone would leave a minimised window as an icon.
        if (w->isMinimized())
            w->showNormal();
        m_pMdiArea->setActiveSubWindow(w);
        return true;
    }
    return false;
}

bool CMainFrame::LoadWindowPlacement(WindowPlacement& wp) const
{
    const QString text = TarvoSettings::GetProfileString(QStringLiteral("WindowPos"));
    return !text.isEmpty() && WindowPlacement::Parse(text, wp);
}

void CMainFrame::SaveWindowPlacement(const WindowPlacement& wp) const
{
    TarvoSettings::WriteProfileString(QStringLiteral("WindowPos"), wp.Format());
}

WindowPlacement CMainFrame::GetWindowPlacement() const
{
    WindowPlacement wp;
    wp.length = WindowPlacement::kRecordSize;
    // A maximised or minimised window reports its normal geometry, so that restoring it in a later
    // session brings back the size it had before.
    const QRect r = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    wp.left = r.left();
    wp.top = r.top();
    // Right and bottom are stored as one past the last pixel: left 100 and width 800 give 900,
    // where QRect::right() would give 899. SetWindowPlacement subtracts the edges to regain 800,
    // so both methods must keep to this convention or the window shrinks with each session.
    wp.right = r.left() + r.width();
    wp.bottom = r.top() + r.height();
    // Tested before the maximised case because a window can carry both states. The flag then
    // records that it was maximised before it was minimised.
    if (isMinimized()) {
        wp.showCmd = WindowPlacement::SW_SHOWMINIMIZED;
        if (windowState() & Qt::WindowMaximized)
            wp.flags = WindowPlacement::WPF_RESTORETOMAXIMIZED;
    } else if (isMaximized()) {
        wp.showCmd = WindowPlacement::SW_SHOWMAXIMIZED;
    } else {
        wp.showCmd = WindowPlacement::SW_SHOWNORMAL;
    }
    return wp;
}

void CMainFrame::SetWindowPlacement(const WindowPlacement& wp)
{
    const QRect normal(wp.left, wp.top, wp.right - wp.left, wp.bottom - wp.top);
    // A record with zero or negative width or height leaves the geometry alone, but its show state
    // is still applied.
    if (normal.isValid())
        setGeometry(normal);
    // Every state except SW_HIDE shows the window, and an unknown value is treated as normal.
    switch (wp.showCmd) {
    case WindowPlacement::SW_HIDE:
        break;
    case WindowPlacement::SW_SHOWMINIMIZED:
        showMinimized();
        break;
    case WindowPlacement::SW_SHOWMAXIMIZED:
        showMaximized();
        break;
    default:
        showNormal();
        break;
    }
}

namespace {
// A menu entry's own text, without its accelerator.
QString MenuText(unsigned id)
{
    // Reads the command table, not the action, so the common caption can be restored after the
    // action's text has been changed. An unknown command gives an empty text.
    const CommandInfo* info = FindCommandInfo(id);
    QString text = info ? QString::fromUtf8(info->text) : QString();
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

// A command's status-bar prompt and tip, "prompt\ntip".
QString MenuPrompt(unsigned id)
{
    const CommandInfo* info = FindCommandInfo(id);
    return info && info->prompt ? QString::fromUtf8(info->prompt) : QString();
}

QKeySequence MenuShortcut(unsigned id)
{
    // The counterpart of MenuText: takes the part after the tab, or an empty shortcut when there
    // is none.
    const CommandInfo* info = FindCommandInfo(id);
    const QString text = info ? QString::fromUtf8(info->text) : QString();
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QKeySequence() : QKeySequence::fromString(text.mid(tab + 1));
}
} // namespace

// Both directions set every text anew from fixed strings or the command table, so repeated calls
// with the same value do no harm and nothing has to be remembered between switches.
void CMainFrame::ApplyReportMenuTexts(bool reportActive)
{
    if (QAction* saveAs = CommandAction(ID_FILE_SAVE_AS)) {
        saveAs->setText(reportActive ? QStringLiteral("Save the Report &As...") : MenuText(ID_FILE_SAVE_AS));
        // Ctrl+A selects all, in the report too; Save As takes the usual Ctrl+Shift+S.
        saveAs->setShortcut(reportActive ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)
                                         : MenuShortcut(ID_FILE_SAVE_AS));
        // The tip says what the command does in this window.
        const QString prompt = reportActive ? QStringLiteral("Save the report as a rich-text file under a new "
                                                             "name\nSave the Report As")
                                            : MenuPrompt(ID_FILE_SAVE_AS);
        // The part before the line break goes to the status bar and the part after it to the tip.
        // For the report that makes "Save the Report As" the tip; a prompt without a break falls
        // back on the menu caption.
        const int nl = prompt.indexOf(QLatin1Char('\n'));
        saveAs->setStatusTip(nl < 0 ? prompt : prompt.left(nl));
        saveAs->setToolTip(nl < 0 ? MenuText(ID_FILE_SAVE_AS) : prompt.mid(nl + 1));
    }
    if (QAction* close = CommandAction(ID_FILE_CLOSE))
        close->setText(reportActive ? QStringLiteral("&Close the Report") : MenuText(ID_FILE_CLOSE));
}

void CMainFrame::OnChildActivated(QMdiSubWindow* window)
{
    // The window is null when no child is active any more. The cast then gives null too, which
    // brings back the common captions, and the lines pane returns to its empty text.
    auto* frame = dynamic_cast<CFrameWnd*>(window);
    ApplyReportMenuTexts(frame && dynamic_cast<CReportDoc*>(frame->GetActiveDocument()));
    if (!window) {
        if (CTarvoApp* app = TarvoApp())
            app->SetPaneText(2, LoadResString(ID_INDICATOR_LINES));
    }
    RequestCommandRefresh();
}

void CMainFrame::OnContextHelp()
{
    QWhatsThis::enterWhatsThisMode();
    // The mode is read back rather than assumed. The flag is cleared in event() when Qt reports
    // that the mode has ended, be it by a click or by Escape.
    if (CTarvoApp* app = TarvoApp())
        app->m_bHelpMode = QWhatsThis::inWhatsThisMode();
}

void CMainFrame::OnHelp()
{
    if (CTarvoApp* app = TarvoApp())
        app->WinHelp(HIDR_MAINFRAME, HELP_CONTEXT);
    else
        ShowHelp(HIDR_MAINFRAME);
}

bool CMainFrame::event(QEvent* e)
{
    switch (ProgramMessageOf(e)) {
    case UM_GROUPSCHANGED:
        // The receiver's result travels back to the sender inside the event. Returning true here
        // keeps the message from the base class.
        static_cast<CProgramMessageEvent*>(e)->SetResult(OnGroupsChanged());
        return true;
    default:
        break;
    }
    // Only notes the end of the mode; the event still goes on to the base class below.
    if (e->type() == QEvent::LeaveWhatsThisMode) {
        if (CTarvoApp* app = TarvoApp())
            app->m_bHelpMode = false;
    }
    return QMainWindow::event(e);
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    // Written before the questions, so the placement is stored even when the user then refuses to
    // close.
    SaveWindowPlacement(GetWindowPlacement());
    if (!CDocManager::Instance().SaveAllModified()) {
        e->ignore();
        return;
    }
    // The identification windows are no documents: an unsaved one asks too.
    if (m_pIdentify && !m_pIdentify->LeaveSystem()) {
        e->ignore();
        return;
    }
    // Reached only when both questions have been answered in favour of closing. Until here no
    // document has been closed by this method, so a refusal leaves the windows open. The signal
    // comes last, after the documents are gone.
    CDocManager::Instance().CloseAllDocuments();
    e->accept();
    emit frameClosed();
}
