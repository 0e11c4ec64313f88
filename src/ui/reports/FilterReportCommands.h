#pragma once

#include "platform/CmdTarget.h"

class CTarvoDoc;
class IReportHost;

// The report commands of a filter window: the switch command 32828 (its
// update builds the Report submenu once per filter document and enables it
// while there are templates) and the ten report commands. The filter window
// passes commands to it along its route (OnCmdMsg) ahead of the main window.
class CFilterReportCommands : public CCmdTarget {
public:
    CFilterReportCommands(CTarvoDoc& doc, IReportHost& host);

private:
    CTarvoDoc& m_doc;
    IReportHost& m_host;
};
