/*
 * Routes command IDs to one root target and keeps a set of QActions in step with its answers.
 * UpdateCommandUI asks the root for a command's state; ExecuteCommand uses that to refuse disabled
 * commands, and Refresh copies it into the actions. Without a root, commands count as disabled and
 * nothing runs. Refreshes come directly after a command and before a tracked menu opens, and
 * queued on focus changes and requests.
 */
#include "platform/CommandRouter.h"

#include "platform/MenuMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {
// Not owned: it must be reset through SetCommandRoot before the target is destroyed.
CCmdTarget* g_pRoot = nullptr;
CCommandActions* g_pCurrentActions = nullptr;
} // namespace

void SetCommandRoot(CCmdTarget* root)
{
    g_pRoot = root;
}
CCmdTarget* CommandRoot()
{
    return g_pRoot;
}

void UpdateCommandUI(CCmdUI& ui)
{
    if (g_pRoot)
        g_pRoot->OnCmdMsg(ui.m_nID, CmdCode::UpdateUI, &ui);
    if (!ui.m_bEnableChanged) {
        // The update handler set no enabled state, so the command is enabled just when the root
        // answers the probe.
        const bool handled = g_pRoot && g_pRoot->OnCmdMsg(ui.m_nID, CmdCode::Probe, nullptr);
        ui.Enable(handled);
    }
}

bool IsCommandEnabled(unsigned id)
{
    CCmdUI ui(id);
    UpdateCommandUI(ui);
    return ui.m_bEnabled;
}

bool ExecuteCommand(unsigned id)
{
    if (!g_pRoot || !IsCommandEnabled(id))
        return false;
    const bool handled = g_pRoot->OnCmdMsg(id, CmdCode::Command, nullptr);
    if (g_pCurrentActions)
        g_pCurrentActions->Refresh();
    return handled;
}

CCommandActions::CCommandActions(QObject* parent) : QObject(parent)
{
    g_pCurrentActions = this;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this] { RequestRefresh(); });
}

CCommandActions::~CCommandActions()
{
    // A newer object may have taken over by now and must stay current.
    if (g_pCurrentActions == this)
        g_pCurrentActions = nullptr;
}

CCommandActions* CCommandActions::Current()
{
    return g_pCurrentActions;
}

// Adding an ID again changes the existing action; an empty shortcut or prompt then keeps the
// earlier one.
QAction* CCommandActions::Add(unsigned id, const QString& text, const QKeySequence& shortcut, const QString& prompt)
{
    QAction* action = m_actions.value(id);
    if (!action) {
        action = new QAction(text, this);
        action->setObjectName(QString::number(id));
        m_actions.insert(id, action);
        connect(action, &QAction::triggered, this, [id] { ExecuteCommand(id); });
    } else {
        action->setText(text);
    }
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (!prompt.isEmpty()) {
        const int nl = prompt.indexOf(QLatin1Char('\n'));
        action->setStatusTip(nl < 0 ? prompt : prompt.left(nl));
        if (nl >= 0)
            action->setToolTip(prompt.mid(nl + 1));
    }
    return action;
}

void CCommandActions::Refresh()
{
    // Cleared first, so a request made by an update handler during the loop queues another
    // refresh.
    m_bRefreshPending = false;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        CCmdUI ui(it.key(), it.value());
        UpdateCommandUI(ui);
        QAction* action = it.value();
        action->setEnabled(ui.m_bEnabled);
        if (ui.m_bCheckChanged) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
        if (ui.m_bTextChanged)
            action->setText(ui.m_strText);
    }
}

void CCommandActions::RequestRefresh()
{
    if (m_bRefreshPending)
        return;
    m_bRefreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct Refresh in the meantime has cleared the flag and done the work.
            if (m_bRefreshPending)
                Refresh();
        },
        Qt::QueuedConnection);
}

void CCommandActions::TrackMenu(QMenu* menu)
{
    // Not queued, since the menu is about to appear with these states.
    connect(menu, &QMenu::aboutToShow, this, &CCommandActions::Refresh);
    CMenuMnemonics::Install(menu);
}

void RequestCommandRefresh()
{
    if (g_pCurrentActions)
        g_pCurrentActions->RequestRefresh();
}
