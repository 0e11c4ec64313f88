/*
 * Carries out the three commands for identifying lines and looks after the windows they open in
 * the main frame. Each handler tests InSystem() itself, besides the update handlers that disable
 * the commands, because it is public and can be called directly. A new peak list and a saved
 * identification both end in ShowResult, which puts the result into an MDI subwindow. The
 * calculation and the graph get their lines through the same m_cache, and LeaveSystem empties it
 * only after every result window has agreed to close.
 */
#include "app/IdentifyCommands.h"

#include "app/MainFrame.h"
#include "data/ContextBusy.h"
#include "data/LinesContext.h"
#include "identify/IdentifyResultWnd.h"
#include "identify/IdentifyStore.h"
#include "identify/LinesNearWnd.h"
#include "identify/OpenIdentificationDlg.h"
#include "identify/PeakIdentifier.h"
#include "identify/PeakListDlg.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

CIdentifyCommands::CIdentifyCommands(CMainFrame& frame, ILinesContext* context) : m_frame(frame), m_pContext(context)
{
    OnCommand(ID_LINES_NEAR, [this] { OnLinesNear(); });
    OnCommand(ID_IDENTIFY_PEAKS, [this] { OnIdentifyPeaks(); });
    OnCommand(ID_OPEN_IDENTIFICATION, [this] { OnOpenIdentification(); });
    for (unsigned id : {ID_LINES_NEAR, ID_IDENTIFY_PEAKS, ID_OPEN_IDENTIFICATION})
        OnUpdateCommandUI(id, [this](CCmdUI& ui) { ui.Enable(InSystem()); });
}

CIdentifyCommands::~CIdentifyCommands() = default;

bool CIdentifyCommands::InSystem() const
{
    // The context is tested first because it may be null; then both databases must be there.
    return m_pContext && m_pContext->LinesDatabase() && m_pContext->FiltersDatabase();
}

void CIdentifyCommands::OnLinesNear()
{
    if (!InSystem())
        return;
    // The dock is made at the first use and kept. Both members are QPointers, so they turn null if
    // the dock is destroyed, and the next call makes a new one.
    if (!m_pDock) {
        m_pDock = new QDockWidget(QStringLiteral("Lines Near a Wavelength"), &m_frame);
        // QMainWindow::saveState and restoreState recognise a dock by its object name.
        m_pDock->setObjectName(QStringLiteral("LinesNearDock"));
        m_pDock->setAllowedAreas(Qt::AllDockWidgetAreas);
        m_pNear = new CLinesNearWnd(*m_pContext, m_pDock);
        connect(m_pNear, &CLinesNearWnd::groupsChanged, &m_frame, &CMainFrame::OnGroupsChanged, Qt::QueuedConnection);
        m_pDock->setWidget(m_pNear);
        m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_pDock);
    }
    // Done at each call, not just for a new dock, since the groups may have changed in the
    // meantime.
    m_pNear->ReloadGroups();
    m_pDock->show();
    m_pDock->raise();
    // Comes after show(), because a hidden widget cannot take the keyboard focus.
    m_pNear->FocusWavelength();
}

void CIdentifyCommands::OnIdentifyPeaks()
{
    if (!InSystem())
        return;
    CPeakListDlg dlg(*m_pContext, &m_frame);
    connect(&dlg, &CPeakListDlg::groupsChanged, &m_frame, &CMainFrame::OnGroupsChanged, Qt::QueuedConnection);
    if (RunModal(dlg) != QDialog::Accepted)
        return;
    QString error;
    // The shared pointer keeps the lines alive during the calculation, whatever happens to the
    // cache.
    const std::shared_ptr<const CLineStore> lines =
        m_cache.Get(*m_pContext, dlg.Params().table, dlg.Params().minIntensity, &error);
    if (!lines) {
        TarvoMessageBox(error, QString(), MB_ICONEXCLAMATION, &m_frame);
        return;
    }
    IdentifyResult result;
    {
        // The inner block ends the busy state before the result window is made.
        CContextBusy busy(*m_pContext);
        result = CPeakIdentifier(lines).Identify(dlg.List().Angstroms(), dlg.Params());
    }
    ShowResult(CIdentification(dlg.List(), std::move(result)));
}

void CIdentifyCommands::OnOpenIdentification()
{
    if (!InSystem())
        return;
    COpenIdentificationDlg dlg(*m_pContext, &m_frame);
    if (RunModal(dlg) != QDialog::Accepted)
        return;
    // Open already: that window comes forward.
    for (QMdiSubWindow* w : ResultWindows()) {
        // Names are compared with case, so "Sample" and "sample" count as two identifications.
        auto* result = qobject_cast<CIdentifyResultWnd*>(w->widget());
        if (result && result->Identification().m_strName == dlg.m_strName) {
            m_frame.MdiArea()->setActiveSubWindow(w);
            return;
        }
    }
    CIdentifyStore store(*m_pContext);
    QByteArray contents;
    CIdentification identification;
    identification.m_strName = dlg.m_strName;
    // A failed read shows the store's own message, while contents that cannot be parsed are
    // reported as damaged. No window is made in either case.
    if (!store.Read(dlg.m_strName, contents)) {
        TarvoMessageBox(store.LastError(), QString(), MB_ICONEXCLAMATION, &m_frame);
        return;
    }
    if (!identification.FromJson(contents)) {
        TarvoMessageBox(LoadResString(IDS_IDENTIFICATION_DAMAGED), QString(), MB_ICONEXCLAMATION, &m_frame);
        return;
    }
    ShowResult(std::move(identification));
}

CIdentifyResultWnd* CIdentifyCommands::ShowResult(CIdentification identification)
{
    if (!m_pContext || !m_frame.MdiArea())
        return nullptr;
    // The graph shows every line of the elements found, when the lines of
    // that table can be had; else the candidates the identification keeps.
    std::shared_ptr<const CLineStore> lines;
    // No error text is asked for here: lines that cannot be had leave the pointer null and the
    // window opens all the same. This must come before the identification is moved into the
    // window, as its parameters are read here.
    if (m_pContext->LinesDatabase())
        lines = m_cache.Get(*m_pContext, identification.m_result.params.table,
                            identification.m_result.params.minIntensity, nullptr);
    auto* window = new CIdentifyResultWnd(*m_pContext, std::move(identification), lines);
    // Closing the frame closes the window first, which asks about an unsaved result.
    auto* sub = new QMdiSubWindow;
    sub->setWidget(window);
    // Closing only hides a subwindow by default; with this attribute it is deleted, together with
    // the result window it owns.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->Title());
    connect(window, &CIdentifyResultWnd::titleChanged, sub, &QMdiSubWindow::setWindowTitle);
    m_frame.MdiArea()->addSubWindow(sub);
    // Nine tenths of the area, but at least 700 x 500: an area of 1000 x 500 gives 900 x 500,
    // since 450 is below the least height.
    sub->resize(std::max(700, m_frame.MdiArea()->width() * 9 / 10),
                std::max(500, m_frame.MdiArea()->height() * 9 / 10));
    sub->show();
    m_frame.MdiArea()->setActiveSubWindow(sub);
    return window;
}

std::vector<QMdiSubWindow*> CIdentifyCommands::ResultWindows() const
{
    std::vector<QMdiSubWindow*> out;
    if (!m_frame.MdiArea())
        return out;
    // The list returned is a copy, so callers may close windows while they go through it.
    for (QMdiSubWindow* w : m_frame.MdiArea()->subWindowList())
        if (qobject_cast<CIdentifyResultWnd*>(w->widget()))
            out.push_back(w);
    return out;
}

bool CIdentifyCommands::LeaveSystem()
{
    // The first refusal ends the loop. Windows closed before it stay closed, the others stay open,
    // and the cache and the dock are left as they are.
    for (QMdiSubWindow* w : ResultWindows())
        if (!w->close())
            return false;
    m_cache.Clear();
    // The dock is hidden and not deleted, so OnLinesNear shows the same one again.
    if (m_pDock)
        m_pDock->hide();
    return true;
}
