/*
 * Shows a message box call as a modal QMessageBox and turns the button pressed back into the
 * caller's answer code. The type's icon bits pick the icon and its button bits pick a small table
 * pairing each Qt button with its answer. That one table both builds the box and translates the
 * result, so the two cannot drift apart.
 */
#include "platform/MessageBoxWindow.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace {
int ShowMessageBoxWindow(const MessageBoxCall& call, QWidget* parent)
{
    const QString& text = call.text;
    const unsigned type = call.type;
    // Without a parent the box attaches to the active window, so that it still opens over the
    // window in use.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(call.caption);
    box.setText(text);
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int answer;
    };
    // The order counts: the first entry becomes the default button, so Enter on an MB_YESNOCANCEL
    // box answers IDYES.
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    // Other button types get a plain OK box; this also keeps the table from being empty, which
    // front() below relies on.
    default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    box.setDefaultButton(buttons.front().button);
    // Escape answers Cancel where there is one, else No (or OK for a plain box).
    const int result = box.exec();
    // exec() returns the Qt button value, so a click on No finds the {No, IDNO} entry and answers
    // IDNO.
    for (const Button& b : buttons)
        if (b.button == result)
            return b.answer;
    return EscapeAnswer(type);
}

} // namespace

void InstallMessageBoxWindow()
{
    SetMessageBoxPresenter(ShowMessageBoxWindow);
}
