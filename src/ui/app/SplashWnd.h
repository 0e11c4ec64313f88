#pragma once

#include <QWidget>

// The start-up picture (dialog 228 with bitmap 236): no caption, a thin
// border, centred on the screen.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    explicit CSplashWnd(QWidget* parent = nullptr);
};
