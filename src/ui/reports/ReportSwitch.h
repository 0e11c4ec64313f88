#pragma once

#include "reports/ReportTemplates.h"

#include <QString>

class CCmdUI;
class CDocTemplate;
class CDocument;
class CMainFrame;
class CReportDoc;
class CTarvoDoc;
class QMenu;

// How filter windows and their report windows meet: the list of templates
// in the File menu's "&Report" submenu, the report commands, the switch
// command 32828 both ways, and what the main window passes on to a report.
namespace ReportSwitch {

// The folder the templates are listed from (ReportTemplates::FindFolder
// over the application's start-up folder and program folder).
QString ReportsFolder();
// The main window's "&Report" submenu, null without one.
QMenu* ReportMenu();
// Template 130, null while it is not registered.
CDocTemplate* ReportTemplate();

// Writes the names into the submenu: the report command k shows name k for
// k below n and is taken out of the menu otherwise; without names the
// submenu is greyed.
void WriteReportMenu(QMenu& menu, int n, const ReportTemplates::TemplateNames& names);

// --- the filter window's side ---
// Once per filter document: lists the templates into m_nReports and
// m_astrReports and writes them into the submenu. Not marked done while
// there is no submenu.
void BuildFilterReportMenu(CTarvoDoc& doc);
// Update of 32828 in a filter window: builds the submenu once, enables the
// command while there are templates.
void UpdateFilterSwitch(CTarvoDoc& doc, CCmdUI& ui);
// 32828 in a filter window: to the report window when there is one, else
// the submenu pops up at the toolbar's switch button (nothing when the
// toolbar has no such button).
void FilterSwitch(CTarvoDoc& doc);
// Report command k (0 to 9) in a filter window: the template becomes the
// filter's, then the report is made or rebuilt and shown.
void FilterReportCommand(CTarvoDoc& doc, int k);
// Closes the filter's report window first (with its save question); true
// when the filter has no report window afterwards.
bool CloseFilterReport(CTarvoDoc& doc);

// --- the main window's side ---
// The main window's switch handler. In a filter window: a new report window
// (template 130) made and filled, or the existing one filled again and
// activated. In a report window: the report's template becomes the filter's
// and the report is filled again.
void SwitchFilterReport();
// The result of the active window's filter changed (rebuild) or was
// reordered: its report is told (UM_RESULTCHANGED, UM_RESULTREORDERED).
void NotifyReportOfResult(CDocument* activeDoc, bool rebuild);
// The captions and accelerator of the report window's menu (menu 130) while
// a report window is active, the common ones otherwise.
void ApplyReportMenuTexts(CMainFrame& frame, bool reportActive);

} // namespace ReportSwitch
