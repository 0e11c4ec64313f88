#pragma once

#include <functional>

class QDialog;

// Runs every modal dialog of the program (the framework's DoModal). Tests
// install a script that gets the dialog once it is set up (shown) and
// decides its result; the dialog's own slots may be driven from there. The
// script returns the result to end with, or -1 to let the dialog run.
int RunModal(QDialog& dialog);

using ModalScript = std::function<int(QDialog&)>;
void SetModalScript(ModalScript script);
bool HasModalScript();
