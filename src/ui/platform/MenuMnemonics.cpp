/*
 * Makes a letter shared by several menu items move the highlight among them instead of running
 * one. Install puts an event filter on the menu; on a key press the filter counts the visible
 * items with that letter and, from two upwards, highlights what NextItem returns and swallows the
 * key. With fewer matches the key goes on to QMenu's own handling.
 */
#include "platform/MenuMnemonics.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace {

// The item's access letter in upper case; null when it has none.
QChar AccessLetter(const QAction* action)
{
    // For "&Save" this is Alt+S; key() drops the Alt and leaves S.
    const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
    if (mnemonic.isEmpty())
        return QChar();
    return QChar(mnemonic[0].key()).toUpper();
}

bool Counts(const QAction* action)
{
    return action->isVisible() && !action->isSeparator();
}

} // namespace

CMenuMnemonics::CMenuMnemonics(QMenu* menu) : QObject(menu) {}

void CMenuMnemonics::Install(QMenu* menu)
{
    // One filter per menu: a repeated call does nothing. The filter is the menu's child and is
    // deleted with it.
    if (!menu || menu->findChild<CMenuMnemonics*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    menu->installEventFilter(new CMenuMnemonics(menu));
}

int CMenuMnemonics::ItemsWithLetter(const QMenu& menu, QChar letter)
{
    const QChar upper = letter.toUpper();
    int count = 0;
    for (const QAction* action : menu.actions())
        if (Counts(action) && AccessLetter(action) == upper)
            ++count;
    return count;
}

QAction* CMenuMnemonics::NextItem(const QMenu& menu, QChar letter, const QAction* current)
{
    if (ItemsWithLetter(menu, letter) < 2)
        return nullptr;
    const QChar upper = letter.toUpper();
    const QList<QAction*> actions = menu.actions();
    // Without a current item the search starts at index 0. With four items and the current one at
    // 2 it visits 3, 0, 1, 2, so a lone enabled match keeps the highlight.
    const qsizetype from = current ? actions.indexOf(const_cast<QAction*>(current)) : -1;
    for (qsizetype step = 1; step <= actions.size(); ++step) {
        QAction* action = actions[(from + step + actions.size()) % actions.size()];
        if (Counts(action) && action->isEnabled() && AccessLetter(action) == upper)
            return action;
    }
    return nullptr;
}

bool CMenuMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Digits typed on the keypad count like those of the main keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (!menu || key->text().size() != 1 ||
        (mods != Qt::NoModifier && mods != Qt::AltModifier && mods != Qt::ShiftModifier))
        return false;
    const QChar letter = key->text().at(0);
    // Disabled items count here, so a letter shared by one enabled and one disabled item
    // highlights the enabled one without running it.
    if (!letter.isLetterOrNumber() || ItemsWithLetter(*menu, letter) < 2)
        return false;
    // Several items share the letter: the highlight moves, nothing runs. A
    // letter whose items are all disabled moves nothing.
    if (QAction* next = NextItem(*menu, letter, menu->activeAction()))
        menu->setActiveAction(next);
    return true;
}
