#pragma once

#include <QString>
#include <functional>
#include <vector>

class QAction;

// The state a command's update handler sets: enabled, checked, text.
// Built for one command number, handed along the command route.
class CCmdUI {
public:
    explicit CCmdUI(unsigned id, QAction* action = nullptr) : m_nID(id), m_pAction(action) {}

    void Enable(bool on = true)
    {
        m_bEnabled = on;
        m_bEnableChanged = true;
    }
    void SetCheck(int check = 1)
    {
        m_nCheck = check;
        m_bCheckChanged = true;
    }
    void SetText(const QString& text)
    {
        m_strText = text;
        m_bTextChanged = true;
    }

    unsigned m_nID;
    QAction* m_pAction; // the action being updated, or null
    bool m_bEnabled = false;
    bool m_bEnableChanged = false;
    int m_nCheck = 0;
    bool m_bCheckChanged = false;
    QString m_strText;
    bool m_bTextChanged = false;
};

// What a command target is asked along the route.
enum class CmdCode {
    Command,  // run the command
    UpdateUI, // fill a CCmdUI through an update handler
    Probe,    // is there a command handler? (nothing runs)
};

// A target of commands with a message map of its own: command handlers and
// update handlers by command number. OnCmdMsg passes a command along the
// target's route (a view to its document, a frame to its active view and
// itself); the first target with a matching entry handles it.
class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // The route of this target; the default is the target's own map only.
    virtual bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) { return OnOwnCmdMsg(id, code, ui); }

    // This target's own map only.
    bool OnOwnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui);
    bool HasOwnCommandHandler(unsigned id) const;
    bool HasOwnUpdateHandler(unsigned id) const;

protected:
    void OnCommand(unsigned id, std::function<void()> handler);
    void OnCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler);
    void OnUpdateCommandUI(unsigned id, std::function<void(CCmdUI&)> handler);
    void OnUpdateCommandUIRange(unsigned first, unsigned last, std::function<void(CCmdUI&)> handler);

private:
    struct CommandEntry {
        unsigned first;
        unsigned last;
        std::function<void(unsigned)> handler;
    };
    struct UpdateEntry {
        unsigned first;
        unsigned last;
        std::function<void(CCmdUI&)> handler;
    };
    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
};
