/*
 * Carries numbered messages to objects as Qt events, either queued or delivered at once with an
 * answer read back from the event.
 */
#include "platform/ProgramMessage.h"

#include <QCoreApplication>
#include <QObject>

QEvent::Type CProgramMessageEvent::EventType()
{
    // The static registers the type once; a new number at each call would make ProgramMessageOf
    // match nothing.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

unsigned ProgramMessageOf(const QEvent* event)
{
    if (!event || event->type() != CProgramMessageEvent::EventType())
        return 0;
    return static_cast<const CProgramMessageEvent*>(event)->Message();
}

void PostProgramMessage(QObject* receiver, unsigned message, quintptr wParam, qintptr lParam)
{
    // postEvent takes ownership and deletes the event, so it must come from new.
    if (receiver)
        QCoreApplication::postEvent(receiver, new CProgramMessageEvent(message, wParam, lParam));
}

qintptr SendProgramMessage(QObject* receiver, unsigned message, quintptr wParam, qintptr lParam)
{
    if (!receiver)
        return 0;
    CProgramMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result();
}
