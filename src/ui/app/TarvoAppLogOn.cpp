// The log-on sequence of the application object.
#include "app/TarvoApp.h"

#include "DaoWorkspace.h"
#include "data/NetworkShare.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/Settings.h"
#include "users/LogOnDlg.h"

#include <QMainWindow>

bool CTarvoApp::LogOnAndOpen()
{
    m_bInSystem = false;
    AllocWorkspace();

    CLogOnDlg dlg([this](const QString& user, const QString& password,
                         const LogOnPlace& place) { return CreateUserWorkspace(user, password, place); },
                  m_pMainWnd);
    if (RunModal(dlg) != QDialog::Accepted) {
        FreeWorkspace();
        return false;
    }
    // Files on a network share are shared unsafely: the user hears it once
    // per file, before it is opened.
    if (!dlg.m_place.bServer)
        if (const QString warning = NetworkShare::TakeWarning(FiltersDbPath()); !warning.isEmpty())
            AfxMessageBox(warning, MB_ICONEXCLAMATION);
    if (!OpenDatabases())
        return false;

    // The account's registered spelling is the user name the program keeps
    // (and writes into the User columns); the setting keeps what was typed.
    const QString registered = m_pWorkspace ? m_pWorkspace->GetUserName() : QString();
    m_strUser = registered.isEmpty() ? dlg.m_strUserName : registered;
    TarvoSettings::WriteProfileString(QStringLiteral("LastUser"), dlg.m_strUserName);
    LogOnPlaces::Write(dlg.m_place);
    SetUserPane(m_strUser);
    if (m_pMainWnd)
        m_pMainWnd->repaint();

    LoadElements();
    LoadLineLimits();
    EndBusy();
    AfterLogOn();
    return true;
}
