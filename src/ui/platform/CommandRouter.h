#pragma once

#include "platform/CmdTarget.h"

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

// The start of every command route: the main frame, which passes a command
// to the active child frame (its view, the view's document, the frame), then
// to itself and to the application.
void SetCommandRoot(CCmdTarget* root);
CCmdTarget* CommandRoot();

// Fills ui along the route. A command without an update handler is enabled
// exactly when some target has a command handler for it; an update handler
// that leaves the enabled state alone gets the same rule.
void UpdateCommandUI(CCmdUI& ui);
bool IsCommandEnabled(unsigned id);

// Runs a command along the route, as a menu item, toolbar button or
// accelerator does: a command that is disabled at this moment is not run.
// Returns true when a target ran it. Action states are refreshed afterwards.
bool ExecuteCommand(unsigned id);

// The actions of the program's commands, one per command number, the number
// being the action's objectName. Their states come from the update handlers:
// refreshed before a menu shows, after every command and when the active or
// focused window changes.
class CCommandActions : public QObject {
    Q_OBJECT
public:
    explicit CCommandActions(QObject* parent = nullptr);
    ~CCommandActions() override;

    // The prompt is the status-bar text (before "\n") and the tool tip
    // (after it).
    QAction* Add(unsigned id, const QString& text, const QKeySequence& shortcut = QKeySequence(),
                 const QString& prompt = QString());
    QAction* Action(unsigned id) const { return m_actions.value(id); }
    const QMap<unsigned, QAction*>& Actions() const { return m_actions; }

    // Updates every action now.
    void Refresh();
    // Updates every action soon, once, however often it is asked.
    void RequestRefresh();
    // Refreshes the menu's actions before it shows; repeated presses of an
    // access letter several of its items share move the highlight among
    // them (CMenuMnemonics).
    void TrackMenu(QMenu* menu);

    // The set of the running program (the main frame's), or null.
    static CCommandActions* Current();

private:
    QMap<unsigned, QAction*> m_actions;
    bool m_bRefreshPending = false;
};

// Asks the current action set, if any, for a refresh soon.
void RequestCommandRefresh();
