// Scoped busy indications of a lines context, so that every return path and
// exception takes back what it showed.
#pragma once

#include "data/LinesContext.h"

// The context's wait cursor for the lifetime of the object.
class CContextWaitCursor {
public:
    explicit CContextWaitCursor(ILinesContext& context) : m_context(context) { m_context.DoWaitCursor(1); }
    ~CContextWaitCursor() { m_context.DoWaitCursor(-1); }
    CContextWaitCursor(const CContextWaitCursor&) = delete;
    CContextWaitCursor& operator=(const CContextWaitCursor&) = delete;

private:
    ILinesContext& m_context;
};

// The context's busy and done indications (wait cursor and status bar) for
// the lifetime of the object.
class CContextBusy {
public:
    explicit CContextBusy(ILinesContext& context) : m_context(context) { m_context.BeginBusy(); }
    ~CContextBusy() { m_context.EndBusy(); }
    CContextBusy(const CContextBusy&) = delete;
    CContextBusy& operator=(const CContextBusy&) = delete;

private:
    ILinesContext& m_context;
};
