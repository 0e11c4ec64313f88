#pragma once

#include "reports/ReportTemplates.h"

class CCmdUI;
class CDocument;
class CReportDoc;
class CTarvoDoc;
class IReportHost;
class QMenu;
class QWidget;

// How filter windows and their report windows meet: the list of templates
// in the File menu's "&Report" submenu, the report commands and the switch
// command 32828 both ways. A filter's report is found among the documents
// of the report template; the filter document does not hold it.
namespace ReportSwitch {

// Writes the names into the submenu: the report command k shows name k for
// k below n and is taken out of the menu otherwise; without names the
// submenu is greyed.
void WriteReportMenu(QMenu& menu, int n, const ReportTemplates::TemplateNames& names);

// The report of a filter document, and its window; null when it has none.
CReportDoc* ReportOf(const IReportHost& host, const CDocument& filter);
QWidget* ReportFrameOf(const IReportHost& host, const CDocument& filter);

// --- the filter window's side ---
// Once per filter document: lists the templates into the filter's report
// state and writes them into the submenu. Not marked done while there is no
// submenu.
void BuildFilterReportMenu(IReportHost& host, CTarvoDoc& doc);
// Update of 32828 in a filter window: builds the submenu once, enables the
// command while there are templates.
void UpdateFilterSwitch(IReportHost& host, CTarvoDoc& doc, CCmdUI& ui);
// 32828 in a filter window: to the report window when there is one, else
// the submenu pops up at the toolbar's switch button (nothing when the
// toolbar has no such button).
void FilterSwitch(IReportHost& host, CTarvoDoc& doc);
// Report command k (0 to 9) in a filter window: the template becomes the
// filter's, then the report is made or rebuilt and shown.
void FilterReportCommand(IReportHost& host, CTarvoDoc& doc, int k);
// Closes the filter's report window first (with its save question); true
// when the filter has no report window afterwards.
bool CloseFilterReport(IReportHost& host, const CDocument& filter);

// --- the main window's side ---
// The main window's switch handler. In a filter window: a new report window
// (template 130) made and filled, or the existing one filled again and
// activated. In a report window: the report's template becomes the filter's
// and the report is filled again.
void SwitchFilterReport(IReportHost& host);

} // namespace ReportSwitch
