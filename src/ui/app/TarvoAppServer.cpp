// The application object on a database server: the status pane, the lines
// database's version and the changes the server announces.
#include "app/TarvoApp.h"

#include "Dao.h"
#include "PgConnection.h"
#include "app/MainFrame.h"
#include "data/AppDatabases.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

QString CTarvoApp::ServerPaneText() const
{
    if (!IsServer() || !m_pWorkspace)
        return QString();
    return LoadResString(m_pWorkspace->UsesTls() ? IDS_CONNECTION_TLS : IDS_CONNECTION_NO_TLS)
        .arg(m_pDatabases->Place().server.Display());
}

void CTarvoApp::AfterLogOn()
{
    if (!IsServer())
        return;
    SetPaneText(CMainFrame::kServerPane, ServerPaneText());
    if (const QString warning = m_pDatabases->LinesVersionWarning(); !warning.isEmpty())
        AfxMessageBox(warning, MB_ICONINFORMATION);
    WatchServerChanges();
}

void CTarvoApp::WatchServerChanges()
{
    StopWatchingServer();
    if (!IsServer())
        return;
    m_pServerPoll = std::make_unique<QTimer>();
    m_pServerPoll->setInterval(m_nServerPollMs);
    connect(m_pServerPoll.get(), &QTimer::timeout, this, [this] { CheckServerWatch(); });
    m_pServerPoll->start();
    CheckServerWatch();
}

void CTarvoApp::CheckServerWatch()
{
    if (!IsServer())
        return;
    int socket = -1;
    int reconnects = 0;
    try {
        socket = m_pFiltersDB->NotificationSocket();
        reconnects = m_pFiltersDB->ServerConnection().Reconnects();
    } catch (const CDaoException&) {
        return; // the next statement tells what became of the connection
    }
    // A connection made again has a socket of its own: the watch moves to it.
    if (!m_pServerNotifier || socket != m_nWatchedSocket || reconnects != m_nWatchedReconnects) {
        m_pServerNotifier.reset();
        m_nWatchedSocket = socket;
        m_nWatchedReconnects = reconnects;
        // The new connection may have agreed on encryption otherwise.
        SetPaneText(CMainFrame::kServerPane, ServerPaneText());
        if (socket >= 0) {
            m_pServerNotifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
            connect(m_pServerNotifier.get(), &QSocketNotifier::activated, this, [this] { OnServerNotification(true); });
        }
    } else if (!m_pServerNotifier->isEnabled()) {
        m_pServerNotifier->setEnabled(true);
    }
    // Announcements that came with the answer to a statement of this program
    // did not make the socket readable: they are asked for here.
    OnServerNotification(false);
}

void CTarvoApp::StopWatchingServer()
{
    m_pServerPoll.reset();
    m_pServerNotifier.reset();
    m_nWatchedSocket = -1;
    m_bDialogsPending = m_bWindowsPending = false;
}

void CTarvoApp::OnServerNotification(bool fromSocket)
{
    if (!IsServer())
        return;
    const QStringList owners = m_pFiltersDB->TakeNotifications();
    // A readable socket without an announcement is the end of a broken
    // connection (or part of a message): the watch rests until the next
    // check rather than wake the program again at once.
    if (owners.isEmpty() && fromSocket && m_pServerNotifier)
        m_pServerNotifier->setEnabled(false);
    // The payload names the owner of the rows that changed; the user sees
    // only their own.
    for (const QString& owner : owners)
        if (owner.isEmpty() || owner.compare(m_strUser, Qt::CaseInsensitive) == 0)
            m_bDialogsPending = m_bWindowsPending = true;
    DeliverServerChanges();
}

void CTarvoApp::DeliverServerChanges()
{
    m_bDeliveryScheduled = false;
    if (!m_bInSystem) {
        m_bDialogsPending = m_bWindowsPending = false;
        return;
    }
    // In the middle of a search or a save nothing follows: what the windows
    // show must not change under an operation. An open filter dialog reloads
    // its tree when it is on top; the filter windows wait until no modal
    // window is open.
    const bool busy = m_nWaitCursorCount > 0;
    if (!busy && m_bDialogsPending) {
        m_bDialogsPending = false;
        emit filtersChangedElsewhere();
    }
    if (!busy && m_bWindowsPending && !QApplication::activeModalWidget()) {
        m_bWindowsPending = false;
        if (CMainFrame* frame = MainFrame())
            frame->FollowChangesElsewhere();
    }
    if ((m_bDialogsPending || m_bWindowsPending) && !m_bDeliveryScheduled) {
        m_bDeliveryScheduled = true;
        QTimer::singleShot(m_nChangeRetryMs, this, [this] { DeliverServerChanges(); });
    }
}
