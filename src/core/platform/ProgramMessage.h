#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// The program's own window messages.
enum : unsigned {
    UM_GROUPSCHANGED = 0x6a,
    UM_NEXTPANE = 0x6b,
    UM_FILTERCHANGED = 0x6c,
};

// A program message as a Qt event: one registered event type for all of
// them, the message's number and its two parameters inside. Receivers
// override event() (or customEvent()) and look at Message().
class CProgramMessageEvent : public QEvent {
public:
    CProgramMessageEvent(unsigned message, quintptr wParam, qintptr lParam)
        : QEvent(EventType()), m_nMessage(message), m_wParam(wParam), m_lParam(lParam)
    {
    }

    static QEvent::Type EventType();

    unsigned Message() const { return m_nMessage; }
    quintptr WParam() const { return m_wParam; }
    qintptr LParam() const { return m_lParam; }
    // The receiver's answer (the message's return value) for a sent message.
    void SetResult(qintptr result) { m_lResult = result; }
    qintptr Result() const { return m_lResult; }

private:
    unsigned m_nMessage;
    quintptr m_wParam;
    qintptr m_lParam;
    qintptr m_lResult = 0;
};

// The message of an event, or 0 when it is not a program message.
unsigned ProgramMessageOf(const QEvent* event);

// Queued: the receiver gets it once control is back in the event loop, after
// what was posted before it.
void PostProgramMessage(QObject* receiver, unsigned message, quintptr wParam = 0, qintptr lParam = 0);
// Delivered at once; returns the receiver's result (0 without a receiver).
qintptr SendProgramMessage(QObject* receiver, unsigned message, quintptr wParam = 0, qintptr lParam = 0);
