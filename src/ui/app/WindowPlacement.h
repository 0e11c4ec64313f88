#pragma once

#include <QString>

// The placement of the main window as the "WindowPos" setting keeps it:
// flags, show command, minimised and maximised positions, normal rectangle.
struct WindowPlacement {
    static constexpr unsigned kRecordSize = 44;
    static constexpr unsigned SW_HIDE = 0;
    static constexpr unsigned SW_SHOWNORMAL = 1;
    static constexpr unsigned SW_SHOWMINIMIZED = 2;
    static constexpr unsigned SW_SHOWMAXIMIZED = 3;
    static constexpr unsigned WPF_RESTORETOMAXIMIZED = 2;

    unsigned length = 0;
    unsigned flags = 0;
    unsigned showCmd = SW_SHOWNORMAL;
    int minX = -1, minY = -1;
    int maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;

    // "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" in the order of the fields above.
    QString Format() const;
    // True only when all ten fields parse; then length is the record size.
    static bool Parse(const QString& text, WindowPlacement& out);
};
