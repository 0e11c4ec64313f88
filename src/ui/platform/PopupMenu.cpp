#include "platform/PopupMenu.h"

#include <QAction>
#include <QMenu>

namespace {
PopupMenuScript& Script()
{
    static PopupMenuScript script;
    return script;
}
} // namespace

void SetPopupMenuScript(PopupMenuScript script)
{
    Script() = std::move(script);
}

QAction* TrackPopupMenu(QMenu& menu, const QPoint& globalPos)
{
    if (!Script())
        return menu.exec(globalPos);
    // The menu's set-up runs as when it shows (its actions' states are
    // brought up to date); a disabled or hidden choice does nothing.
    emit menu.aboutToShow();
    QAction* chosen = Script()(menu, globalPos);
    if (chosen && chosen->isEnabled() && chosen->isVisible() && menu.actions().contains(chosen)) {
        chosen->trigger();
        return chosen;
    }
    return nullptr;
}
