#include "filter/FilterDialogRunner.h"

#include "app/MainFrame.h"
#include "filter/FilterCreationDlg.h"
#include "filter/FilterSavingDlg.h"
#include "filter/OpenFilterDlg.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {
// The report commands by position in the template list.
constexpr unsigned kReportCommands[] = {ID_REPORT_1, ID_REPORT_2, ID_REPORT_3, ID_REPORT_4, ID_REPORT_5,
                                        ID_REPORT_6, ID_REPORT_7, ID_REPORT_8, ID_REPORT_9, ID_REPORT_10};
} // namespace

CFilterDialogRunner::CFilterDialogRunner(ILinesContext& context, std::function<CMainFrame*()> mainFrame,
                                         QString reportsFolder)
    : m_context(context), m_mainFrame(std::move(mainFrame)), m_strReportsFolder(std::move(reportsFolder))
{
}

QWidget* CFilterDialogRunner::Owner() const
{
    return m_mainFrame ? m_mainFrame() : nullptr;
}

bool CFilterDialogRunner::RunFilterCreation(FilterCreationChoice& choice)
{
    CFilterCreationDlg dlg(m_context, Owner());
    if (RunModal(dlg) != IDOK)
        return false;
    choice.m_nGroupID = dlg.m_nGroupID;
    choice.m_strGroupName = dlg.m_strGroupName;
    choice.m_groupState = dlg.m_groupState;
    choice.m_bInclusive = dlg.m_nType == 0;
    return true;
}

bool CFilterDialogRunner::RunOpenFilter(OpenFilterChoice& choice)
{
    COpenFilterDlg dlg(m_context, Owner());
    if (RunModal(dlg) != IDOK)
        return false;
    choice.m_nGroupID = dlg.m_nGroupID;
    choice.m_strGroupName = dlg.m_strGroupName;
    choice.m_groupState = dlg.m_groupState;
    choice.m_strFilterName = dlg.m_strFilterName;
    return true;
}

bool CFilterDialogRunner::RunFilterSaving(QString& name)
{
    CFilterSavingDlg dlg(name, Owner());
    if (RunModal(dlg) != IDOK)
        return false;
    name = dlg.m_strName;
    return true;
}

bool CFilterDialogRunner::ActivateFilterWindow(const QString& title, const CDocument* asking)
{
    CMainFrame* frame = m_mainFrame ? m_mainFrame() : nullptr;
    return frame && frame->ActivateFilterWindow(title, asking);
}

void CFilterDialogRunner::CloseReportWindow(QWidget* reportFrame)
{
    if (reportFrame)
        reportFrame->close();
}

void CFilterDialogRunner::SwitchToReport(CDocument&)
{
    // The report window's switch handler belongs to the report side; a
    // filter gets a report window only from there.
}

void CFilterDialogRunner::PopUpReportMenu()
{
    CMainFrame* frame = m_mainFrame ? m_mainFrame() : nullptr;
    QMenu* menu = frame ? frame->ReportMenu() : nullptr;
    QToolBar* bar = frame ? frame->ToolBar() : nullptr;
    QAction* action = frame ? frame->CommandAction(ID_SWITCH_FILTER_REPORT) : nullptr;
    QWidget* button = bar && action ? bar->widgetForAction(action) : nullptr;
    if (!menu || !button)
        return;
    menu->popup(button->mapToGlobal(button->rect().center()));
}

bool CFilterDialogRunner::ShowReportTemplates(const QStringList& names)
{
    CMainFrame* frame = m_mainFrame ? m_mainFrame() : nullptr;
    QMenu* menu = frame ? frame->ReportMenu() : nullptr;
    if (!menu)
        return false;
    for (int k = 0; k < static_cast<int>(std::size(kReportCommands)); ++k) {
        QAction* action = frame->CommandAction(kReportCommands[k]);
        if (!action)
            continue;
        if (k < names.size())
            action->setText(QString(names[k]).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setVisible(k < names.size());
    }
    menu->menuAction()->setEnabled(!names.isEmpty());
    return true;
}
