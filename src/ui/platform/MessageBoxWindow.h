#pragma once

// Makes every message box of the program a real window (QMessageBox). The
// application installs it at start; without it the boxes go to the error
// stream.
void InstallMessageBoxWindow();
