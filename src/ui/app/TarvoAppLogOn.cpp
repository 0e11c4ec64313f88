// The log-on sequence of the application object.
#include "app/TarvoApp.h"

#include "DaoWorkspace.h"
#include "platform/ModalRun.h"
#include "platform/Settings.h"
#include "users/LogOnDlg.h"

#include <QMainWindow>

bool CTarvoApp::LogOnAndOpen()
{
    m_bInSystem = false;
    AllocWorkspace();

    CLogOnDlg dlg([this](const QString& user, const QString& password) { return CreateUserWorkspace(user, password); },
                  m_pMainWnd);
    if (RunModal(dlg) != QDialog::Accepted) {
        FreeWorkspace();
        return false;
    }
    if (!OpenDatabases())
        return false;

    // The account's registered spelling is the user name the program keeps
    // (and writes into the User columns); the setting keeps what was typed.
    const QString registered = m_pWorkspace ? m_pWorkspace->GetUserName() : QString();
    m_strUser = registered.isEmpty() ? dlg.m_strUserName : registered;
    TarvoSettings::WriteProfileString(QStringLiteral("LastUser"), dlg.m_strUserName);
    SetUserPane(m_strUser);
    if (m_pMainWnd)
        m_pMainWnd->repaint();

    LoadElements();
    LoadLineLimits();
    EndBusy();
    return true;
}
