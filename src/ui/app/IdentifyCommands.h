#pragma once

#include "identify/LineStoreCache.h"
#include "identify/LinesNearWnd.h"
#include "platform/CmdTarget.h"

#include <QDockWidget>
#include <QObject>
#include <QPointer>

class CIdentification;
class CIdentifyResultWnd;
class CMainFrame;
class ILinesContext;
class QMdiSubWindow;

// The commands of identifying lines, on the main frame's route: "Lines Near
// a Wavelength" (a window docked beside the filter windows, which stays and
// keeps its values), "Identify a Peak List" (the dialog, then a result
// window in the MDI area) and "Saved Identifications". They are enabled in
// the system. The lines of the last identification stay in memory for the
// next one of the same table.
class CIdentifyCommands : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    // context: the running program's; null leaves every command disabled.
    CIdentifyCommands(CMainFrame& frame, ILinesContext* context);
    ~CIdentifyCommands() override;

    void OnLinesNear();
    void OnIdentifyPeaks();
    void OnOpenIdentification();
    // A result window for the identification in the MDI area.
    CIdentifyResultWnd* ShowResult(CIdentification identification);
    // At the exit from the system: every result window closes (unsaved ones
    // ask first; false when the user chose to stay) and the lines window
    // forgets its lines.
    bool LeaveSystem();

    CLinesNearWnd* LinesNearWindow() const { return m_pNear; }
    QDockWidget* LinesNearDock() const { return m_pDock; }
    std::vector<QMdiSubWindow*> ResultWindows() const;

private:
    bool InSystem() const;

    CMainFrame& m_frame;
    ILinesContext* m_pContext;
    QPointer<QDockWidget> m_pDock;
    QPointer<CLinesNearWnd> m_pNear;
    CLineStoreCache m_cache;
};
