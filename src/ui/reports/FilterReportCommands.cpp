/*
 * Connects the filter report menu commands to ReportSwitch, which does the work on the document
 * and host held here by reference; both must outlive this object.
 */
#include "reports/FilterReportCommands.h"

#include "reports/ReportSwitch.h"
#include "reports/ReportTemplates.h"
#include "resources/ResourceIds.h"

CFilterReportCommands::CFilterReportCommands(CTarvoDoc& doc, IReportHost& host) : m_doc(doc), m_host(host)
{
    OnCommand(ID_SWITCH_FILTER_REPORT, [this] { ReportSwitch::FilterSwitch(m_host, m_doc); });
    OnUpdateCommandUI(ID_SWITCH_FILTER_REPORT,
                      [this](CCmdUI& ui) { ReportSwitch::UpdateFilterSwitch(m_host, m_doc, ui); });
    // Turns the command id into a template index, so one handler serves both ranges.
    const auto report = [this](unsigned id) {
        ReportSwitch::FilterReportCommand(m_host, m_doc, ReportTemplates::IndexOf(id));
    };
    const auto enabled = [](CCmdUI& ui) { ui.Enable(true); };
    // Two ranges, so nothing here depends on ID_REPORT_6 directly following ID_REPORT_5.
    OnCommandRange(ID_REPORT_1, ID_REPORT_5, report);
    OnCommandRange(ID_REPORT_6, ID_REPORT_10, report);
    OnUpdateCommandUIRange(ID_REPORT_1, ID_REPORT_5, enabled);
    OnUpdateCommandUIRange(ID_REPORT_6, ID_REPORT_10, enabled);
}
