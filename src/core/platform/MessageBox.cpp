/*
 * Sends every message box through TarvoMessageBox, which picks who answers: the responder if one
 * is installed, else the presenter, else the error stream with the Escape answer. Both hooks are
 * program-wide, and setting an empty function removes one.
 */
#include "platform/MessageBox.h"

#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"
#include "resources/StringResources.h"

#include <cstdio>

namespace {
MessageBoxResponder& Responder()
{
    // Created on first use, so a hook can be installed even while other static objects are being
    // initialised.
    static MessageBoxResponder responder;
    return responder;
}

MessageBoxPresenter& Presenter()
{
    static MessageBoxPresenter presenter;
    return presenter;
}

QString ApplicationTitle()
{
    if (const char* t = FindResourceString(IDS_APP_TITLE))
        return QString::fromUtf8(t);
    return QStringLiteral("Tarvolin");
}
} // namespace

void SetMessageBoxResponder(MessageBoxResponder responder)
{
    Responder() = std::move(responder);
}
bool HasMessageBoxResponder()
{
    return static_cast<bool>(Responder());
}
void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    Presenter() = std::move(presenter);
}

int EscapeAnswer(unsigned type)
{
    // The mask drops the icon bits: MB_YESNO with MB_ICONQUESTION is 0x24, which leaves 0x4.
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    // The remaining known types, OK/Cancel, Yes/No/Cancel and Retry/Cancel, all have a Cancel
    // button.
    default:
        return IDCANCEL;
    }
}

int TarvoMessageBox(const QString& text, const QString& caption, unsigned type, QWidget* parent)
{
    // The caption is settled first, so responder and presenter get the application title instead
    // of an empty text.
    MessageBoxCall call{text, caption.isEmpty() ? ApplicationTitle() : caption, type};
    if (Responder())
        return Responder()(call);

    if (Presenter())
        return Presenter()(call, parent);
    // No window layer (a tool, a test without responder): the text goes to
    // the error stream and the box answers as its Escape key would.
    std::fprintf(stderr, "%s: %s\n", qPrintable(call.caption), qPrintable(text));
    return EscapeAnswer(type);
}

int AfxMessageBox(const QString& text, unsigned type)
{
    return TarvoMessageBox(text, QString(), type);
}
int AfxMessageBox(unsigned stringId, unsigned type)
{
    return TarvoMessageBox(LoadResString(stringId), QString(), type);
}
