#pragma once

// A long operation that the user may cancel, watched from its start until
// the watch is destroyed. Meanwhile the windows stay painted but take no
// input, so that no other command can run; Esc asks to cancel.
class ICancelWatch {
public:
    virtual ~ICancelWatch() = default;
    // Called between two steps of the operation: lets the windows repaint
    // when a repaint is due (about ten times a second, so that progress and
    // status stay live without costing the operation its speed) and answers
    // whether the user asked to cancel since the watch began.
    virtual bool CancelRequested() = 0;
};
