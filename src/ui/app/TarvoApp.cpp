#include "app/TarvoApp.h"

#include "Dao.h"
#include "app/CancelWatch.h"
#include "app/FilterDialogRunner.h"
#include "app/MainFrame.h"
#include "app/StatusProgressCtrl.h"
#include "data/AppDatabases.h"
#include "data/LinesInfo.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxWindow.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"
#include "resources/ResourceIds.h"
#include "widgets/WidgetHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPrinter>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <ctime>

namespace {
CTarvoApp* g_pApp = nullptr;
}

CTarvoApp* TarvoApp()
{
    return g_pApp;
}

CTarvoApp::CTarvoApp(const QString& programFolder, QObject* parent)
    : CTarvoApp(programFolder.isEmpty()
                    ? CProgramFiles::OfRunningProgram()
                    : CProgramFiles::Portable(programFolder, programFolder + QStringLiteral("/tarvo")),
                parent)
{
}

CTarvoApp::CTarvoApp(const CProgramFiles& files, QObject* parent) : QObject(parent), m_files(files)
{
    g_pApp = this;
    InstallMessageBoxWindow();
    m_pDatabases = std::make_unique<CAppDatabases>(m_files);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_strStartDir = QDir::currentPath() + QLatin1Char('/');
    BuildMessageMap();
}

CTarvoApp::~CTarvoApp()
{
    // Documents go before the databases they use, the window after them.
    CDocManager::Instance().CloseAllDocuments();
    CloseDatabases();
    m_pMainWnd = nullptr;
    m_pMainFrame.reset();
    CDocManager::Instance().RemoveAllTemplates();
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CTarvoApp::GetElementTable(std::array<ElementInfo*, kElementSlots>& out)
{
    for (int i = 0; i < kElementSlots; ++i)
        out[i] = &m_aElements[i];
}

bool CTarvoApp::LoadElements()
{
    ShowStatusMessage(IDS_ELEMENTS_LOADING);
    if (!m_pLinesDB || !LoadElementTable(*m_pLinesDB, m_aElements))
        return false;
    ShowStatusMessage(IDS_DONE);
    return true;
}

bool CTarvoApp::LoadLineLimits()
{
    m_limits = LineLimits{};
    ShowStatusMessage(IDS_FIELD_BORDERS_LOADING);
    if (!m_pLinesDB || !::LoadLineLimits(*m_pLinesDB, m_limits))
        return false;
    ShowStatusMessage(IDS_DONE);
    return true;
}

QString CTarvoApp::MakeRandomName(int n)
{
    return ::MakeRandomName(n);
}

std::unique_ptr<IProgress> CTarvoApp::MakeProgress(const QString& caption, int max, int min, int step)
{
    return std::make_unique<CStatusProgressCtrl>(caption, max, min, step);
}

std::unique_ptr<ICancelWatch> CTarvoApp::WatchForCancel()
{
    return std::make_unique<CCancelWatch>();
}

QStringList CTarvoApp::ReportsFolders() const
{
    return m_files.ReportsFolders(m_strStartDir);
}

QMenu* CTarvoApp::ReportMenu() const
{
    CMainFrame* frame = MainFrame();
    return frame ? frame->ReportMenu() : nullptr;
}

QWidget* CTarvoApp::SwitchButton() const
{
    CMainFrame* frame = MainFrame();
    QToolBar* bar = frame ? frame->ToolBar() : nullptr;
    QAction* action = frame ? frame->CommandAction(ID_SWITCH_FILTER_REPORT) : nullptr;
    return bar && action ? bar->widgetForAction(action) : nullptr;
}

CFrameWnd* CTarvoApp::ActiveChildFrame() const
{
    CMainFrame* frame = MainFrame();
    return frame ? frame->ActiveChildFrame() : nullptr;
}

CDocTemplate* CTarvoApp::ReportTemplate() const
{
    if (m_pReportTemplate)
        return m_pReportTemplate;
    for (const auto& tmpl : CDocManager::Instance().Templates())
        if (tmpl->GetResourceId() == IDR_REPORTTYPE)
            return tmpl.get();
    return nullptr;
}

void CTarvoApp::DoWaitCursorEx(int nCode, bool bAppStarting)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (nCode > 0) {
        ++m_nWaitCursorCount;
        QApplication::setOverrideCursor(bAppStarting ? Qt::BusyCursor : Qt::WaitCursor);
    } else if (nCode < 0 && m_nWaitCursorCount > 0) {
        --m_nWaitCursorCount;
        QApplication::restoreOverrideCursor();
    }
}

void CTarvoApp::BeginBusy()
{
    DoWaitCursorEx(1, false);
    if (m_pMainWnd)
        ShowStatusMessage(IDS_PROCESSING);
}

void CTarvoApp::EndBusy()
{
    DoWaitCursorEx(-1, false);
    if (m_pMainWnd)
        ShowStatusMessage(IDS_DONE);
}

void CTarvoApp::ShowStatusMessage(unsigned stringId)
{
    SetPaneText(0, LoadResString(stringId));
}

void CTarvoApp::SetUserPane(const QString& text)
{
    const QString shown = QStringLiteral(" ") + text;
    SetPaneText(1, shown);
    // The pane is as wide as its text.
    if (QWidget* pane = StatusPane(m_pMainWnd, 1)) {
        auto* label = qobject_cast<QLabel*>(pane);
        const int margins = label ? 2 * label->frameWidth() + label->margin() * 2 + 6 : 6;
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(shown) + margins);
    }
}

void CTarvoApp::SetPaneText(int pane, const QString& text)
{
    if (pane < 0 || pane >= 4)
        return;
    m_astrPanes[pane] = text;
    if (auto* label = qobject_cast<QLabel*>(StatusPane(m_pMainWnd, pane)))
        CMainFrame::ShowPaneText(*label, text);
}

QWidget* CTarvoApp::StatusPane(QMainWindow* frame, int pane)
{
    if (!frame)
        return nullptr;
    return frame->findChild<QWidget*>(QStringLiteral("StatusPane%1").arg(pane));
}

QString CTarvoApp::PaneText(int pane) const
{
    return pane >= 0 && pane < 4 ? m_astrPanes[pane] : QString();
}

void CTarvoApp::AddOpenFilter(int groupId)
{
    ++m_mapOpenFilters[groupId];
}

void CTarvoApp::ReleaseOpenFilter(int groupId)
{
    auto it = m_mapOpenFilters.find(groupId);
    if (it != m_mapOpenFilters.end())
        --it.value();
}

int CTarvoApp::GetOpenFilterCount(int groupId) const
{
    return m_mapOpenFilters.value(groupId, 0);
}

IFilterDialogs* CTarvoApp::FilterDialogs()
{
    if (m_pFilterDialogsOverride)
        return m_pFilterDialogsOverride;
    if (!m_pFilterDialogs)
        m_pFilterDialogs = std::make_unique<CFilterDialogRunner>(
            *this, [this] { return MainFrame(); }, this);
    return m_pFilterDialogs.get();
}

QString CTarvoApp::LinesDbPassword() const
{
    return TarvoSettings::LinesDbPassword();
}

// --- databases: the application's pointers follow the objects of m_pDatabases ---

QString CTarvoApp::LinesDbPath() const
{
    return m_pDatabases->LinesDbPath();
}
QString CTarvoApp::FiltersDbPath() const
{
    return m_pDatabases->FiltersDbPath();
}
QString CTarvoApp::FiltersScratchPath() const
{
    return m_pDatabases->FiltersScratchPath();
}
QString CTarvoApp::GetWorkgroupFilePath() const
{
    return m_pDatabases->WorkgroupFilePath();
}

void CTarvoApp::SetProgramFile(const QString& path)
{
    m_files.SetProgramFile(path);
    m_pDatabases->SetProgramFile(path);
}

void CTarvoApp::SetWorkgroupFile(const QString& path)
{
    CAppDatabases::SetWorkgroupFile(path);
}

CDaoWorkspace* CTarvoApp::AllocWorkspace()
{
    m_pWorkspace = m_pDatabases->AllocWorkspace();
    return m_pWorkspace;
}

void CTarvoApp::FreeWorkspace()
{
    m_pDatabases->FreeWorkspace();
    m_pWorkspace = nullptr;
}

CDaoDatabase* CTarvoApp::ScratchDatabase() const
{
    // Databases a caller set itself are files: the search keeps to them.
    if (m_pFiltersDB != m_pDatabases->FiltersDb())
        return m_pFiltersDB;
    return m_pDatabases->ScratchDb();
}

bool CTarvoApp::IsServer() const
{
    return m_pDatabases->IsServer() && m_pFiltersDB && m_pFiltersDB == m_pDatabases->FiltersDb();
}

bool CTarvoApp::CreateUserWorkspace(const QString& user, const QString& password, const LogOnPlace& place)
{
    m_pDatabases->SetPlace(place);
    return CreateUserWorkspace(user, password);
}

bool CTarvoApp::CreateUserWorkspace(const QString& user, const QString& password)
{
    const bool ok = m_pDatabases->CreateUserWorkspace(user, password);
    m_pWorkspace = m_pDatabases->Workspace();
    return ok;
}

bool CTarvoApp::OpenDatabases()
{
    BeginBusy();
    const bool ok = m_pDatabases->Open(LinesDbPassword());
    m_pWorkspace = m_pDatabases->Workspace();
    m_pLinesDB = m_pDatabases->LinesDb();
    m_pFiltersDB = m_pDatabases->FiltersDb();
    m_bInSystem = ok;
    if (!ok)
        EndBusy();
    return ok;
}

void CTarvoApp::CloseDatabases()
{
    StopWatchingServer();
    SetPaneText(CMainFrame::kServerPane, QString());
    // The pointers may name databases a caller set itself: those are closed
    // too, as the application's own are.
    if (m_pLinesDB && m_pLinesDB->IsOpen())
        m_pLinesDB->Close();
    if (m_pFiltersDB && m_pFiltersDB->IsOpen())
        m_pFiltersDB->Close();
    m_pDatabases->Close();
    m_pLinesDB = nullptr;
    m_pFiltersDB = nullptr;
    m_pWorkspace = nullptr;
}

void CTarvoApp::GrantCreateTables()
{
    // The server's roles give the rights there.
    if (m_pFiltersDB && !IsServer())
        GrantCreateTablesRight(*m_pFiltersDB);
}
