#include "app/CancelWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

CCancelWatch::CCancelWatch(int repaintIntervalMs) : m_nRepaintIntervalMs(repaintIntervalMs)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CCancelWatch::~CCancelWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool CCancelWatch::CancelRequested()
{
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= m_nRepaintIntervalMs) {
        // The repaints the progress bar and the status text asked for, and
        // the input that came meanwhile, which the filter takes.
        QCoreApplication::processEvents();
        m_sinceRepaint.start();
    }
    return m_bCancelled;
}

bool CCancelWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_bCancelled = true;
        return true;
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // A window's close button; the program's own closing is not spontaneous.
        return event->spontaneous();
    default:
        break;
    }
    if (event->isInputEvent())
        return true;
    return QObject::eventFilter(watched, event);
}
