/*
 * Runs the groups dialog over the main frame, connected before it opens so that no change is
 * missed.
 */
#include "app/GroupsCommand.h"

#include "app/MainFrame.h"
#include "groups/GroupsDlg.h"
#include "platform/ModalRun.h"

void RunGroupsCommand(CMainFrame& frame, ILinesContext& context)
{
    CGroupsDlg dialog(context, &frame);
    QObject::connect(&dialog, &CGroupsDlg::groupsChanged, &frame, &CMainFrame::OnGroupsChanged, Qt::QueuedConnection);
    RunModal(dialog);
}
