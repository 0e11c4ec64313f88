/*
 * Holds each target's message map as two lists, commands and updates, filled by the registration
 * methods and searched by OnOwnCmdMsg. Every entry covers an inclusive range of command numbers,
 * and a single number is a range of one. The searches run in registration order, so where ranges
 * overlap the entry registered first wins.
 */
#include "platform/CmdTarget.h"

bool CCmdTarget::OnOwnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui)
{
    switch (code) {
    case CmdCode::Command:
        for (const CommandEntry& e : m_commands) {
            if (id >= e.first && id <= e.last) {
                // Copy: the handler may change this target's map or destroy it.
                const auto handler = e.handler;
                handler(id);
                return true;
            }
        }
        return false;
    case CmdCode::Probe:
        // A probe looks only at command entries; a number with just an update handler answers
        // false.
        return HasOwnCommandHandler(id);
    case CmdCode::UpdateUI:
        if (!ui)
            return false;
        for (const UpdateEntry& e : m_updates) {
            if (id >= e.first && id <= e.last) {
                e.handler(*ui);
                return true;
            }
        }
        return false;
    }
    return false;
}

bool CCmdTarget::HasOwnCommandHandler(unsigned id) const
{
    for (const CommandEntry& e : m_commands)
        if (id >= e.first && id <= e.last)
            return true;
    return false;
}

bool CCmdTarget::HasOwnUpdateHandler(unsigned id) const
{
    for (const UpdateEntry& e : m_updates)
        if (id >= e.first && id <= e.last)
            return true;
    return false;
}

void CCmdTarget::OnCommand(unsigned id, std::function<void()> handler)
{
    // The wrapper drops the number, so handlers without a parameter share one list and one search
    // with range handlers.
    m_commands.push_back({id, id, [h = std::move(handler)](unsigned) { h(); }});
}

void CCmdTarget::OnCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler)
{
    m_commands.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnUpdateCommandUI(unsigned id, std::function<void(CCmdUI&)> handler)
{
    m_updates.push_back({id, id, std::move(handler)});
}

void CCmdTarget::OnUpdateCommandUIRange(unsigned first, unsigned last, std::function<void(CCmdUI&)> handler)
{
    m_updates.push_back({first, last, std::move(handler)});
}
