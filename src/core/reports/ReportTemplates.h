#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The report templates the program offers: up to ten files "*.wri" in the
// folder "Reports" of the start-up folder (or in the folders of an installed
// program: the user's and the shipped ones), each a report command by its
// position in the list.
namespace ReportTemplates {

constexpr int kMaxTemplates = 10;
using TemplateNames = std::array<QString, kMaxTemplates>;

// The command of template k (0 to 9): ID_REPORT_1 ... ID_REPORT_10, which
// run in two blocks of five; 0 outside.
unsigned CommandOf(int k);
// The position of a report command, -1 for any other command.
int IndexOf(unsigned command);

// The folder "Reports/" (with its trailing '/') under startDir when it holds
// a template, else the one under programFolder when that does, else the one
// under startDir. The program may be started from any folder, while the
// set-up installs the shipped templates next to the program.
QString FindFolder(const QString& startDir, const QString& programFolder);
bool HasTemplates(const QString& folder);

// Fills names with the file titles (names without the extension) of the
// first ten templates in folder, in order of name without regard to case,
// and returns how many there are; the other names are emptied. Files beyond
// the tenth are left out.
int List(const QString& folder, TemplateNames& names);
// The same over several folders: a title in an earlier folder hides the same
// title in a later one, and the titles of all folders are in one order of
// name.
int List(const QStringList& folders, TemplateNames& names);

// The full path of the template of that title in folder: title + ".wri", or
// the file whose extension is written in other case when only that exists.
QString PathOf(const QString& folder, const QString& title);
// The template of that title in the first of the folders that holds it; in
// the first folder when none does.
QString PathOf(const QStringList& folders, const QString& title);

// A title as a menu caption: "&" doubled so that it shows as written.
QString MenuCaption(const QString& title);

} // namespace ReportTemplates
