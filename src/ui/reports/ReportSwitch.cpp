/*
 * Finds a filter's report by searching the documents of the report template, so the filter keeps
 * no pointer that could go stale. The filter's commands first make sure the template list is
 * built, then put the chosen path into the filter's report state and hand over to
 * SwitchFilterReport. That function goes by the active child window: a filter gets its report
 * refilled or newly made, and a report is refilled from the filter it follows.
 */
#include "reports/ReportSwitch.h"

#include "filter/TarvoDoc.h"
#include "platform/CmdTarget.h"
#include "platform/DocTemplate.h"
#include "platform/FrameWnd.h"
#include "platform/PopupMenu.h"
#include "reports/FilterReportWindow.h"
#include "reports/ReportDoc.h"
#include "reports/ReportHost.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace ReportSwitch {

namespace {
void Activate(QWidget* frame)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}
} // namespace

void WriteReportMenu(QMenu& menu, int n, const ReportTemplates::TemplateNames& names)
{
    const QList<QAction*> entries = menu.actions();
    for (int k = 0; k < ReportTemplates::kMaxTemplates; ++k) {
        // Entries are matched by object name, the command number in decimal, so their order in the
        // menu and other entries between them do not matter.
        const QString command = QString::number(ReportTemplates::CommandOf(k));
        for (QAction* entry : entries) {
            if (entry->objectName() != command)
                continue;
            // Hidden rather than removed: another filter may list more
            // templates later.
            if (k < n)
                entry->setText(ReportTemplates::MenuCaption(names[static_cast<size_t>(k)]));
            entry->setVisible(k < n);
        }
    }
    menu.menuAction()->setEnabled(n > 0);
}

CReportDoc* ReportOf(const IReportHost& host, const CDocument& filter)
{
    CDocTemplate* reports = host.ReportTemplate();
    if (!reports)
        return nullptr;
    // IsAttachedTo refuses a report that is closing or detached, so such a document does not stand
    // in the way of a new report.
    for (CDocument* doc : reports->GetDocuments())
        if (auto* report = dynamic_cast<CReportDoc*>(doc); report && report->IsAttachedTo(filter))
            return report;
    return nullptr;
}

QWidget* ReportFrameOf(const IReportHost& host, const CDocument& filter)
{
    CReportDoc* report = ReportOf(host, filter);
    return report ? report->GetReportFrame() : nullptr;
}

void BuildFilterReportMenu(IReportHost& host, CTarvoDoc& doc)
{
    FilterReportState& state = doc.Report();
    // While the flag is set, the folders are not listed again and the submenu is not rewritten for
    // this filter.
    if (state.m_bReportMenuBuilt)
        return;
    QMenu* menu = host.ReportMenu();
    if (!menu)
        return;
    ReportTemplates::TemplateNames names;
    state.m_nReports = ReportTemplates::List(host.ReportsFolders(), names);
    for (int k = 0; k < ReportTemplates::kMaxTemplates; ++k)
        state.m_astrReports[static_cast<size_t>(k)] = names[static_cast<size_t>(k)];
    WriteReportMenu(*menu, state.m_nReports, names);
    state.m_bReportMenuBuilt = true;
}

void UpdateFilterSwitch(IReportHost& host, CTarvoDoc& doc, CCmdUI& ui)
{
    // Built first, because the count tested next is filled in by it.
    BuildFilterReportMenu(host, doc);
    ui.Enable(doc.Report().m_nReports != 0);
}

void FilterSwitch(IReportHost& host, CTarvoDoc& doc)
{
    // An existing report is refilled with the filter's stored template, so no menu is needed to
    // choose one.
    if (ReportOf(host, doc)) {
        SwitchFilterReport(host);
        return;
    }
    QWidget* button = host.SwitchButton();
    QMenu* menu = host.ReportMenu();
    if (!button || !menu)
        return;
    BuildFilterReportMenu(host, doc);
    // The chosen report command makes the report.
    TrackPopupMenu(*menu, button->mapToGlobal(button->rect().center()));
}

void FilterReportCommand(IReportHost& host, CTarvoDoc& doc, int k)
{
    BuildFilterReportMenu(host, doc);
    FilterReportState& state = doc.Report();
    // With three templates k may be 0, 1 or 2; a k of 3 is dropped before it can index the names.
    if (k < 0 || k >= state.m_nReports)
        return;
    // Stored before the switch, which takes no template argument and passes on just the window.
    state.m_strReportTemplate =
        ReportTemplates::PathOf(host.ReportsFolders(), state.m_astrReports[static_cast<size_t>(k)]);
    SwitchFilterReport(host);
}

bool CloseFilterReport(IReportHost& host, const CDocument& filter)
{
    QWidget* report = ReportFrameOf(host, filter);
    if (!report)
        return true;
    Activate(report);
    report->close();
    // Searched again after the close, because the user may have cancelled the save question and
    // kept the report.
    return ReportOf(host, filter) == nullptr;
}

void SwitchFilterReport(IReportHost& host)
{
    CFrameWnd* child = host.ActiveChildFrame();
    CDocument* active = child ? child->GetActiveDocument() : nullptr;
    if (auto* filter = dynamic_cast<CTarvoDoc*>(active)) {
        auto* filterFrame = dynamic_cast<QMdiSubWindow*>(child);
        // A window that cannot give a report's source would get an empty one.
        if (!dynamic_cast<IFilterReportWindow*>(child))
            return;
        if (CReportDoc* report = ReportOf(host, *filter)) {
            // Refilled before it is activated. With the outdated flag cleared in between, the
            // view's activation finds nothing left to do.
            QWidget* reportFrame = report->GetReportFrame();
            report->InitReport(filterFrame);
            // Built just now (or its template was reported): the activation
            // does not build it again.
            filter->Report().m_bReportOutdated = false;
            Activate(reportFrame);
            return;
        }
        CDocTemplate* tmpl = host.ReportTemplate();
        auto* report = dynamic_cast<CReportDoc*>(tmpl ? tmpl->OpenDocumentFile(QString(), true) : nullptr);
        if (!report)
            return;
        // Attaching comes first: it makes the report findable by ReportOf and gives it the
        // template names, neither of which InitReport does.
        report->AttachToFilter(*filter, filterFrame);
        report->InitReport(filterFrame);
    } else if (auto* report = dynamic_cast<CReportDoc*>(active)) {
        // The report view may just have put a newly chosen template into m_strTemplatePath. It
        // goes into the filter's state before the refill. If the filter window is gone, InitReport
        // gets null and changes nothing.
        if (report->m_pFilterDoc)
            report->m_pFilterDoc->Report().m_strReportTemplate = report->m_strTemplatePath;
        report->InitReport(report->m_pFilterFrame);
    }
}

} // namespace ReportSwitch
