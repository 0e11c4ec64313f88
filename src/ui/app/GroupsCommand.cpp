#include "app/GroupsCommand.h"

#include "groups/GroupsDlg.h"

void RunGroupsCommand(QWidget* parent)
{
    RunGroupsDialog(parent);
}
