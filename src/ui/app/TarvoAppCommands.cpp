// Start-up, log-on and log-off, and the application's commands.
#include "app/TarvoApp.h"

#include "DaoException.h"
#include "app/AboutDlg.h"
#include "app/DocTemplates.h"
#include "app/IdentifyCommands.h"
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
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_INFORMATION, [this] { OnInformation(); });
    OnCommand(ID_LOG_ON, [this] { OnLogOn(); });
    OnCommand(ID_LOG_OFF, [this] { OnLogOff(); });
    OnCommand(ID_NEW_USER, [this] { OnNewUser(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnOpenFilter(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });

    const auto inSystem = [this](CCmdUI& ui) { ui.Enable(m_bInSystem); };
    for (unsigned id : {ID_INFORMATION, ID_LOG_OFF, ID_NEW_USER, ID_FILE_NEW, ID_FILE_OPEN, ID_GROUPS})
        OnUpdateCommandUI(id, inSystem);
    OnUpdateCommandUI(ID_LOG_ON, [this](CCmdUI& ui) { ui.Enable(!m_bInSystem); });
}

void CTarvoApp::RegisterDocTemplates()
{
    CDocManager& manager = CDocManager::Instance();
    manager.RemoveAllTemplates();
    if (auto filter = MakeFilterTemplate(*this, *this))
        m_pFilterTemplate = manager.AddDocTemplate(std::move(filter));
    if (auto report = MakeReportTemplate(*this))
        m_pReportTemplate = manager.AddDocTemplate(std::move(report));
}

bool CTarvoApp::CreateMainFrame()
{
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame(IDR_MAINFRAME))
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

    // An installed program makes the user's files on its first start.
    if (const QString problem = m_files.PrepareDataFolder(); !problem.isEmpty())
        AfxMessageBox(problem, MB_ICONEXCLAMATION);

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
        frame->ReplaceMenuCommand(0, ID_LOG_ON, ID_LOG_OFF, LoadResString(IDS_EXIT_SYSTEM));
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
    // The identification windows too: an unsaved one asks first.
    if (CMainFrame* frame = MainFrame(); frame && frame->Identify() && !frame->Identify()->LeaveSystem())
        return;
    manager.CloseAllDocuments();

    SetUserPane(LoadResString(IDS_OUTSIDE_SYSTEM));
    m_bInSystem = false;
    CloseDatabases();
    if (CMainFrame* frame = MainFrame())
        frame->ReplaceMenuCommand(0, ID_LOG_OFF, ID_LOG_ON, LoadResString(IDS_LOG_ON_SYSTEM));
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
    CNewUserDlg dlg(m_pWorkspace, m_pMainWnd);
    RunModal(dlg);
}

QPrinter& CTarvoApp::Printer()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

void CTarvoApp::OnFilePrintSetup()
{
    QPageSetupDialog dlg(&Printer(), m_pMainWnd);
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
