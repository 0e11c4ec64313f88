#include "platform/MessageBox.h"

#include "platform/ResourceString.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
MessageBoxResponder& Responder()
{
    static MessageBoxResponder responder;
    return responder;
}

QString ApplicationTitle()
{
    // String 57344 is the application title.
    if (const char* t = FindResourceString(57344))
        return QString::fromUtf8(t);
    return QStringLiteral("Tarvolin");
}
} // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) { Responder() = std::move(responder); }
bool HasMessageBoxResponder() { return static_cast<bool>(Responder()); }

int TarvoMessageBox(const QString& text, const QString& caption, unsigned type, QWidget* parent)
{
    MessageBoxCall call{text, caption.isEmpty() ? ApplicationTitle() : caption, type};
    if (Responder())
        return Responder()(call);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(call.caption);
    box.setText(text);
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Button { QMessageBox::StandardButton button; int answer; };
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    box.setDefaultButton(buttons.front().button);
    // Escape answers Cancel where there is one, else No (or OK for a plain box).
    const int result = box.exec();
    for (const Button& b : buttons)
        if (b.button == result)
            return b.answer;
    return buttons.size() == 2 && (type & MB_TYPEMASK) == MB_YESNO ? IDNO
           : (type & MB_TYPEMASK) == MB_OK                          ? IDOK
                                                                    : IDCANCEL;
}

int AfxMessageBox(const QString& text, unsigned type) { return TarvoMessageBox(text, QString(), type); }
int AfxMessageBox(unsigned stringId, unsigned type) { return TarvoMessageBox(LoadResString(stringId), QString(), type); }
