#pragma once

#include <QPoint>
#include <functional>

class QAction;
class QMenu;

// Shows a menu as a popup at a screen point and waits for the choice (the
// framework's TrackPopupMenu); the chosen action runs as from a menu bar.
// Returns the chosen action, null when the menu was dismissed. Tests install
// a script that chooses instead of the user; the menu is then not shown.
QAction* TrackPopupMenu(QMenu& menu, const QPoint& globalPos);

using PopupMenuScript = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
void SetPopupMenuScript(PopupMenuScript script);
