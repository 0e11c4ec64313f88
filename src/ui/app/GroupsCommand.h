#pragma once

class CMainFrame;
class ILinesContext;

// Command 32771: the Groups of Elements dialog for the context's user, run
// modally over the main frame. The frame's filter windows follow saved
// changes through its event queue, once the code that saved them returned.
void RunGroupsCommand(CMainFrame& frame, ILinesContext& context);
