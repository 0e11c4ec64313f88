#include "platform/ModalRun.h"

#include <QDialog>
#include <QTimer>

namespace {
ModalScript& Script()
{
    static ModalScript script;
    return script;
}
} // namespace

void SetModalScript(ModalScript script)
{
    Script() = std::move(script);
}
bool HasModalScript()
{
    return static_cast<bool>(Script());
}

int RunModal(QDialog& dialog)
{
    if (!Script())
        return dialog.exec();
    // Under a script the dialog is shown (so that its set-up runs as in a real
    // run) but never enters a nested event loop the test would wait on.
    dialog.setModal(true);
    dialog.show();
    const int result = Script()(dialog);
    if (result >= 0) {
        dialog.done(result);
        return result;
    }
    return dialog.exec();
}
