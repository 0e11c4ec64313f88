#pragma once

#include "resources/ResourceIds.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The help commands: a topic in the help window, or a popup.
constexpr unsigned HELP_CONTEXT = 1;
constexpr unsigned HELP_CONTEXTPOPUP = 8;

// The HTML of a topic; a context without a topic of its own gives the main
// window's topic.
QString HelpTopicHtml(unsigned context);
// The text of a popup topic, empty when there is none.
QString HelpPopupText(unsigned context);

// Shows a topic in the program's help window (HELP_CONTEXT) or a popup at
// the mouse (HELP_CONTEXTPOPUP).
void ShowHelp(unsigned context, unsigned command = HELP_CONTEXT);

// Tests see help requests instead of windows.
using HelpResponder = std::function<void(unsigned context, unsigned command)>;
void SetHelpResponder(HelpResponder responder);

// The dialog help convention: every control with a numeric objectName gets
// the popup topic HID_BASE_CONTROL + its ID as its "What's this?" text
// (IDs -1 and 65535 get none); F1 opens the dialog's topic.
void InstallDialogHelp(QDialog& dialog, unsigned dialogId);
