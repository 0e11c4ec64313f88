#pragma once

#include <QString>
#include <functional>

class QWidget;

// Button and icon flags and answers of the program's message boxes.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_TYPEMASK = 0xF,
    MB_ICONMASK = 0xF0,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxCall {
    QString text;
    QString caption;
    unsigned type = MB_OK;
};

// Shows every message box of the program. An empty caption means the
// application title. Returns the answer (IDOK, IDYES, ...).
int TarvoMessageBox(const QString& text, const QString& caption = QString(), unsigned type = MB_OK,
                    QWidget* parent = nullptr);
// The framework's form: the text of a string resource, the application title
// as caption.
int AfxMessageBox(const QString& text, unsigned type = MB_OK);
int AfxMessageBox(unsigned stringId, unsigned type = MB_OK);

// Tests answer message boxes through a responder: it gets each call and
// returns the answer. While one is installed no box is shown.
using MessageBoxResponder = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxResponder(MessageBoxResponder responder);
bool HasMessageBoxResponder();

// The window layer shows the boxes through a presenter; without one a box
// writes its text to the error stream and gives EscapeAnswer.
using MessageBoxPresenter = std::function<int(const MessageBoxCall&, QWidget* parent)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
// The answer of a box closed with Escape: Cancel where there is one, else No,
// Abort or OK.
int EscapeAnswer(unsigned type);
