#pragma once

#include "platform/CmdTarget.h"

class CTarvoDoc;

// The report commands of a filter window: the switch command 32828 (its
// update builds the Report submenu once per filter document and enables it
// while there are templates) and the ten report commands. The filter window
// passes commands to it along its route (OnCmdMsg) ahead of the main window.
class CFilterReportCommands : public CCmdTarget {
public:
    explicit CFilterReportCommands(CTarvoDoc& doc);

private:
    CTarvoDoc& m_doc;
};
