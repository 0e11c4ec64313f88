#include "reports/ReportSwitch.h"

#include "app/MainFrame.h"
#include "app/TarvoApp.h"
#include "filter/TarvoDoc.h"
#include "platform/CmdTarget.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/FrameWnd.h"
#include "platform/Helpers.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramMessage.h"
#include "reports/FilterReportWindow.h"
#include "reports/ReportDoc.h"
#include "resources/Menus.h"
#include "resources/ResourceIds.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

namespace ReportSwitch {

namespace {
CMainFrame* MainFrame()
{
    CTarvoApp* app = TarvoApp();
    return app ? app->MainFrame() : nullptr;
}

CReportDoc* ReportDocOf(QWidget* frame)
{
    auto* docFrame = dynamic_cast<CFrameWnd*>(frame);
    return docFrame ? dynamic_cast<CReportDoc*>(docFrame->GetActiveDocument()) : nullptr;
}

void Activate(QWidget* frame)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

// A menu entry's own text, without its accelerator.
QString MenuText(unsigned id)
{
    const CommandInfo* info = FindCommandInfo(id);
    QString text = info ? QString::fromUtf8(info->text) : QString();
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

QKeySequence MenuShortcut(unsigned id)
{
    const CommandInfo* info = FindCommandInfo(id);
    const QString text = info ? QString::fromUtf8(info->text) : QString();
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QKeySequence() : QKeySequence::fromString(text.mid(tab + 1));
}
} // namespace

QString ReportsFolder()
{
    CTarvoApp* app = TarvoApp();
    return ReportTemplates::FindFolder(app ? app->m_strStartDir : QDir::currentPath() + QLatin1Char('/'),
                                       app ? app->ProgramFolder() : GetProgramFolder());
}

QMenu* ReportMenu()
{
    CMainFrame* frame = MainFrame();
    return frame ? frame->ReportMenu() : nullptr;
}

CDocTemplate* ReportTemplate()
{
    if (CTarvoApp* app = TarvoApp(); app && app->m_pReportTemplate)
        return app->m_pReportTemplate;
    for (const auto& tmpl : CDocManager::Instance().Templates())
        if (tmpl->GetResourceId() == IDR_REPORTTYPE)
            return tmpl.get();
    return nullptr;
}

void WriteReportMenu(QMenu& menu, int n, const ReportTemplates::TemplateNames& names)
{
    const QList<QAction*> entries = menu.actions();
    for (int k = 0; k < ReportTemplates::kMaxTemplates; ++k) {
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

void BuildFilterReportMenu(CTarvoDoc& doc)
{
    if (doc.m_bReportMenuBuilt)
        return;
    QMenu* menu = ReportMenu();
    if (!menu)
        return;
    ReportTemplates::TemplateNames names;
    doc.m_nReports = ReportTemplates::List(ReportsFolder(), names);
    for (int k = 0; k < ReportTemplates::kMaxTemplates; ++k)
        doc.m_astrReports[static_cast<size_t>(k)] = names[static_cast<size_t>(k)];
    WriteReportMenu(*menu, doc.m_nReports, names);
    doc.m_bReportMenuBuilt = true;
}

void UpdateFilterSwitch(CTarvoDoc& doc, CCmdUI& ui)
{
    BuildFilterReportMenu(doc);
    ui.Enable(doc.m_nReports != 0);
}

void FilterSwitch(CTarvoDoc& doc)
{
    if (doc.m_pReportFrame) {
        SwitchFilterReport();
        return;
    }
    CMainFrame* frame = MainFrame();
    QToolBar* bar = frame ? frame->ToolBar() : nullptr;
    QAction* action = frame ? frame->CommandAction(ID_SWITCH_FILTER_REPORT) : nullptr;
    QWidget* button = bar && action ? bar->widgetForAction(action) : nullptr;
    QMenu* menu = ReportMenu();
    if (!button || !menu)
        return;
    BuildFilterReportMenu(doc);
    // The chosen report command makes the report.
    TrackPopupMenu(*menu, button->mapToGlobal(button->rect().center()));
}

void FilterReportCommand(CTarvoDoc& doc, int k)
{
    BuildFilterReportMenu(doc);
    if (k < 0 || k >= doc.m_nReports)
        return;
    doc.m_strReportTemplate = ReportTemplates::PathOf(ReportsFolder(), doc.m_astrReports[static_cast<size_t>(k)]);
    SwitchFilterReport();
}

bool CloseFilterReport(CTarvoDoc& doc)
{
    QWidget* report = doc.m_pReportFrame;
    if (!report)
        return true;
    Activate(report);
    report->close();
    return doc.m_pReportFrame == nullptr;
}

void SwitchFilterReport()
{
    CMainFrame* frame = MainFrame();
    CFrameWnd* child = frame ? frame->ActiveChildFrame() : nullptr;
    CDocument* active = child ? child->GetActiveDocument() : nullptr;
    if (auto* filter = dynamic_cast<CTarvoDoc*>(active)) {
        auto* filterFrame = dynamic_cast<QMdiSubWindow*>(child);
        // A window that cannot give a report's source would get an empty one.
        if (!dynamic_cast<IFilterReportWindow*>(child))
            return;
        if (!filter->m_pReportFrame) {
            CDocTemplate* tmpl = ReportTemplate();
            auto* report = dynamic_cast<CReportDoc*>(tmpl ? tmpl->OpenDocumentFile(QString(), true) : nullptr);
            if (!report)
                return;
            report->AttachToFilter(*filter, filterFrame);
            report->InitReport(filterFrame);
        } else if (CReportDoc* report = ReportDocOf(filter->m_pReportFrame)) {
            QWidget* reportFrame = filter->m_pReportFrame;
            report->InitReport(filterFrame);
            // Built just now (or its template was reported): the activation
            // does not build it again.
            filter->m_bReportOutdated = false;
            Activate(reportFrame);
        }
    } else if (auto* report = dynamic_cast<CReportDoc*>(active)) {
        if (report->m_pFilterDoc)
            report->m_pFilterDoc->m_strReportTemplate = report->m_strTemplatePath;
        report->InitReport(report->m_pFilterFrame);
    }
}

void NotifyReportOfResult(CDocument* activeDoc, bool rebuild)
{
    auto* filter = dynamic_cast<CTarvoDoc*>(activeDoc);
    if (filter && filter->m_pReportFrame)
        SendProgramMessage(filter->m_pReportFrame, rebuild ? UM_RESULTCHANGED : UM_RESULTREORDERED);
}

void ApplyReportMenuTexts(CMainFrame& frame, bool reportActive)
{
    if (QAction* saveAs = frame.CommandAction(ID_FILE_SAVE_AS)) {
        saveAs->setText(reportActive ? QStringLiteral("Save the Report &As...") : MenuText(ID_FILE_SAVE_AS));
        saveAs->setShortcut(reportActive ? QKeySequence(Qt::CTRL | Qt::Key_A) : MenuShortcut(ID_FILE_SAVE_AS));
    }
    if (QAction* close = frame.CommandAction(ID_FILE_CLOSE))
        close->setText(reportActive ? QStringLiteral("&Close the Report") : MenuText(ID_FILE_CLOSE));
}

} // namespace ReportSwitch
