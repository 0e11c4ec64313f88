#include "app/FilterDialogRunner.h"

#include "app/MainFrame.h"
#include "app/TarvoApp.h"
#include "filter/FilterCreationDlg.h"
#include "filter/FilterSavingDlg.h"
#include "filter/OpenFilterDlg.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "reports/ReportSwitch.h"

#include <QApplication>

CFilterDialogRunner::CFilterDialogRunner(ILinesContext& context, std::function<CMainFrame*()> mainFrame,
                                         IReportHost* reports)
    : m_context(context), m_mainFrame(std::move(mainFrame)), m_reports(reports)
{
}

QWidget* CFilterDialogRunner::Owner() const
{
    return m_mainFrame ? m_mainFrame() : nullptr;
}

template <class Dialog> void CFilterDialogRunner::FollowGroupChanges(Dialog& dlg) const
{
    if (CMainFrame* frame = m_mainFrame ? m_mainFrame() : nullptr)
        QObject::connect(&dlg, &Dialog::groupsChanged, frame, &CMainFrame::OnGroupsChanged, Qt::QueuedConnection);
    // Changes made elsewhere show while the dialog is on top; under its
    // Groups dialog they wait for that one, which loads the tree anew.
    if (auto* app = dynamic_cast<CTarvoApp*>(&m_context))
        QObject::connect(app, &CTarvoApp::filtersChangedElsewhere, &dlg, [&dlg] {
            if (QApplication::activeModalWidget() == &dlg)
                dlg.ReloadGroups();
        });
}

bool CFilterDialogRunner::RunFilterCreation(FilterCreationChoice& choice)
{
    CFilterCreationDlg dlg(m_context, Owner());
    FollowGroupChanges(dlg);
    if (RunModal(dlg) != IDOK)
        return false;
    choice.m_nGroupID = dlg.m_nGroupID;
    choice.m_strGroupName = dlg.m_strGroupName;
    choice.m_groupState = dlg.m_groupState;
    // Type 0 is the inclusive filter; every other value gives false.
    choice.m_bInclusive = dlg.m_nType == 0;
    return true;
}

bool CFilterDialogRunner::RunOpenFilter(OpenFilterChoice& choice)
{
    COpenFilterDlg dlg(m_context, Owner());
    FollowGroupChanges(dlg);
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
    // The name works both ways: the dialog starts from it, and OK replaces it.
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

bool CFilterDialogRunner::CloseReportWindow(const CDocument& filter)
{
    // Without a report host there is no report window to look for, and the answer is true.
    return !m_reports || ReportSwitch::CloseFilterReport(*m_reports, filter);
}
