#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Internet shortcut files (".url"): an "[InternetShortcut]" section with a
// "URL=" entry. Only web addresses (http, https) are opened; anything else
// in the file is treated as no shortcut.

// The web address of the shortcut file, or an empty URL.
QUrl ReadShortcutUrl(const QString& fileName);
// The file exists and holds a web address the desktop can open.
bool HasShellOpener(const QString& fileName);
// Opens the shortcut's address with the desktop's default browser; false when
// the file holds no address or the desktop could not open it.
bool ShellOpen(const QString& fileName);

// Tests catch the opening instead of starting a browser.
using ShellOpenHandler = std::function<bool(const QUrl&)>;
void SetShellOpenHandler(ShellOpenHandler handler);
