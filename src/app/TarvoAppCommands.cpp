// Start-up, log-on and log-off, and the application's commands.
#include "app/TarvoApp.h"

#include "app/AboutDlg.h"
#include "app/DocTemplates.h"
#include "app/InformationDlg.h"
#include "app/LibraryCheckDlg.h"
#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "platform/CommandRouter.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"
#include "platform/dao/DaoException.h"
#include "resources/ResourceIds.h"
#include "users/NewUserDlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QThread>
#include <QWhatsThis>

CMainFrame* CTarvoApp::MainFrame() const
{
    return qobject_cast<CMainFrame*>(m_pMainWnd);
}

void CTarvoApp::BuildMessageMap()
{
    OnCommand(57664, [this] { OnAppAbout(); });
    OnCommand(32808, [this] { OnInformation(); });
    OnCommand(32812, [this] { OnLogOn(); });
    OnCommand(32813, [this] { OnLogOff(); });
    OnCommand(32814, [this] { OnNewUser(); });
    OnCommand(57600, [this] { OnFileNew(); });
    OnCommand(57601, [this] { OnOpenFilter(); });
    OnCommand(57606, [this] { OnFilePrintSetup(); });
    OnCommand(57665, [this] { OnAppExit(); });

    const auto inSystem = [this](CCmdUI& ui) { ui.Enable(m_bInSystem); };
    for (unsigned id : {32808u, 32813u, 32814u, 57600u, 57601u, 32771u})
        OnUpdateCommandUI(id, inSystem);
    OnUpdateCommandUI(32812, [this](CCmdUI& ui) { ui.Enable(!m_bInSystem); });
}

void CTarvoApp::RegisterDocTemplates()
{
    CDocManager& manager = CDocManager::Instance();
    manager.RemoveAllTemplates();
    if (auto filter = MakeFilterTemplate())
        m_pFilterTemplate = manager.AddDocTemplate(std::move(filter));
    if (auto report = MakeReportTemplate())
        m_pReportTemplate = manager.AddDocTemplate(std::move(report));
}

bool CTarvoApp::CreateMainFrame()
{
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame(128))
        return false;
    m_pMainFrame = std::move(frame);
    m_pMainWnd = m_pMainFrame.get();
    // Texts set before the window existed.
    SetUserPane(PaneText(1).isEmpty() ? LoadResString(IDS_OUTSIDE_SYSTEM) : PaneText(1).mid(1));
    return true;
}

bool CTarvoApp::InitInstance()
{
    {
        CSplashWnd splash;
        splash.show();
        splash.repaint();
        QElapsedTimer shown;
        shown.start();
        do {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            if (shown.elapsed() < m_nSplashMs)
                QThread::msleep(static_cast<unsigned long>(std::min<qint64>(20, m_nSplashMs - shown.elapsed())));
        } while (shown.elapsed() < m_nSplashMs);

        CLibraryCheckDlg check;
        splash.hide();
        if (check.DoModal() == IDCANCEL)
            return false;
    }

    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QCoreApplication::setApplicationName(LoadResString(IDS_APP_TITLE));

    RegisterDocTemplates();

    if (!CreateMainFrame())
        return false;

    try {
        SetWorkgroupFile(GetWorkgroupFilePath());
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
    }

    OnLogOn();

    if (!m_pMainWnd->isVisible())
        m_pMainWnd->show();
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
    return true;
}

int CTarvoApp::ExitInstance()
{
    CDocManager::Instance().CloseAllDocuments();
    CloseDatabases();
    return 0;
}

void CTarvoApp::OnLogOn()
{
    SetUserPane(LoadResString(IDS_OUTSIDE_SYSTEM));
    CloseDatabases();
    m_bInSystem = LogOnAndOpen();
    if (CMainFrame* frame = MainFrame(); frame && m_bInSystem)
        frame->ReplaceMenuCommand(0, 32812, 32813, LoadResString(IDS_EXIT_SYSTEM));
    RequestCommandRefresh();
}

void CTarvoApp::OnLogOff()
{
    // Every modified document is asked first; Cancel keeps the user in the
    // system with all documents open, so that nothing is closed unsaved
    // against the user's answer.
    CDocManager& manager = CDocManager::Instance();
    if (!manager.SaveAllModified())
        return;
    manager.CloseAllDocuments();

    SetUserPane(LoadResString(IDS_OUTSIDE_SYSTEM));
    m_bInSystem = false;
    CloseDatabases();
    if (CMainFrame* frame = MainFrame())
        frame->ReplaceMenuCommand(0, 32813, 32812, LoadResString(IDS_LOG_ON_SYSTEM));
    RequestCommandRefresh();
}

void CTarvoApp::OnFileNew()
{
    if (!m_bInSystem)
        return;
    for (const auto& tmpl : CDocManager::Instance().Templates()) {
        if (tmpl->IsOfferedForNew()) {
            tmpl->OpenDocumentFile(QString());
            return;
        }
    }
}

void CTarvoApp::OnOpenFilter()
{
    if (!m_bInSystem) {
        AfxMessageBox(IDS_ENTER_DATABASE, MB_ICONEXCLAMATION);
        return;
    }
    if (CDocTemplate* tmpl = CDocManager::Instance().GetFirstDocTemplate())
        tmpl->OpenDocumentFile(QStringLiteral("File_name.tvf"), true);
}

void CTarvoApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd);
    RunModal(dlg);
}

void CTarvoApp::OnInformation()
{
    CInformationDlg dlg(m_pMainWnd);
    RunModal(dlg);
}

void CTarvoApp::OnNewUser()
{
    CNewUserDlg dlg(m_pMainWnd);
    RunModal(dlg);
}

QPrinter* CTarvoApp::Printer()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_pPrinter.get();
}

void CTarvoApp::OnFilePrintSetup()
{
    QPageSetupDialog dlg(Printer(), m_pMainWnd);
    RunModal(dlg);
}

void CTarvoApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}

void CTarvoApp::WinHelp(unsigned data, unsigned command)
{
    if (m_bHelpMode || QWhatsThis::inWhatsThisMode())
        command = HELP_CONTEXTPOPUP;
    ShowHelp(data, command);
}
