#pragma once

#include "data/CancelWatch.h"

#include <QElapsedTimer>
#include <QObject>

// The program's watch over a long operation: while it lives, an event filter
// of the application takes every input event (keys, mouse, shortcuts, the
// windows' close buttons) before any window does, so that no other command
// can start, and notes Esc. The windows are repainted from the questions of
// the operation, at most once per interval, the first question at once.
class CCancelWatch : public QObject, public ICancelWatch {
    Q_OBJECT
public:
    static constexpr int kRepaintIntervalMs = 100;

    explicit CCancelWatch(int repaintIntervalMs = kRepaintIntervalMs);
    ~CCancelWatch() override;
    CCancelWatch(const CCancelWatch&) = delete;
    CCancelWatch& operator=(const CCancelWatch&) = delete;

    bool CancelRequested() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const int m_nRepaintIntervalMs;
    QElapsedTimer m_sinceRepaint;
    bool m_bCancelled = false;
};
