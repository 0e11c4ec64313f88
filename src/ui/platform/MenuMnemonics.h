#pragma once

#include <QObject>

class QAction;
class QChar;
class QMenu;

// Access letters that several items of one menu share. A press of such a
// letter moves the highlight to the next enabled item that has it, wrapping
// round, as on other desktops; Enter then runs it. A letter only one item has
// keeps the menu's own handling, which runs that item at once.
class CMenuMnemonics : public QObject {
    Q_OBJECT
public:
    // Gives the menu the cycling; the object belongs to the menu.
    static void Install(QMenu* menu);

    // The item a press of the letter highlights in the menu, the current
    // item being current; null when fewer than two visible items have the
    // letter (the menu's own handling applies) or none of them is enabled.
    static QAction* NextItem(const QMenu& menu, QChar letter, const QAction* current);
    // The number of visible items whose access letter is the letter.
    static int ItemsWithLetter(const QMenu& menu, QChar letter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CMenuMnemonics(QMenu* menu);
};
