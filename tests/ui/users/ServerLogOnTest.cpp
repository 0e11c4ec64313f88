// The log-on on a database server and the program in the system there: the
// filters on the server, the search here, the status pane, the lines
// database's version, new users and the changes made elsewhere.
#include "AppTestFolder.h"
#include "Dao.h"
#include "FakeViews.h"
#include "PgConnection.h"
#include "PgTestServer.h"
#include "app/InformationDlg.h"
#include "app/MainFrame.h"
#include "data/LogOnPlace.h"
#include "data/ServerSchema.h"
#include "filter/FilterDialogs.h"
#include "filter/OpenFilterDlg.h"
#include "filter/TarvoDoc.h"
#include "groups/GroupTreeCtrl.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/MdiChildWnd.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"
#include "users/NewUserDlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>

namespace {
// A filter document made without the creation dialog: the test sets its
// group and title.
class PlainFilterDoc : public CTarvoDoc {
public:
    using CTarvoDoc::CTarvoDoc;
    bool OnNewDocument() override { return true; }
};

class ServerLogOn : public AppTestFolder {
protected:
    void SetUp() override
    {
        TARVO_NEED_SERVER();
        AppTestFolder::SetUp();
        m_server = std::make_unique<pgtest::ServerDatabase>();
        m_strAdmin = m_server->NewUser(QStringLiteral("chief"), QStringLiteral("chief-pw"), true);
        m_strAnna = m_server->NewUser(QStringLiteral("anna"), QStringLiteral("anna-pw"));
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->LoadFrame(128));
        app->m_pMainWnd = frame.get();
    }
    void TearDown() override
    {
        if (app) {
            CDocManager::Instance().CloseAllDocuments();
            CDocManager::Instance().RemoveAllTemplates();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            app->CloseDatabases();
            app->m_pMainWnd = nullptr;
        }
        frame.reset();
        AppTestFolder::TearDown();
        m_server.reset();
    }

    // Scripts the dialog to choose the server (or the given address) and
    // try each name and password in turn.
    void ScriptServerLogOn(std::vector<std::pair<QString, QString>> attempts,
                           std::optional<dao::ServerAddress> address = std::nullopt)
    {
        failedAttempts = 0;
        const dao::ServerAddress server = address.value_or(m_server->Address());
        SetModalScript([this, attempts, server](QDialog& d) {
            auto* dlg = dynamic_cast<CLogOnDlg*>(&d);
            if (!dlg)
                return static_cast<int>(QDialog::Rejected);
            dlg->EnsureInitialized();
            dlg->Control<QRadioButton>(IDC_LOGON_SERVER)->click();
            dlg->Control<QLineEdit>(IDC_SERVER_HOST)->setText(server.host);
            dlg->Control<QLineEdit>(IDC_SERVER_PORT)->setText(QString::number(server.port));
            dlg->Control<QLineEdit>(IDC_SERVER_DATABASE)->setText(server.database);
            for (const auto& [user, password] : attempts) {
                dlg->Control<QLineEdit>(IDC_USER_NAME)->setText(user);
                dlg->Control<QLineEdit>(IDC_PASSWORD)->setText(password);
                dlg->OnOK();
                if (dlg->result() == QDialog::Accepted)
                    return static_cast<int>(QDialog::Accepted);
                ++failedAttempts;
            }
            return static_cast<int>(QDialog::Rejected);
        });
    }
    bool LogOnToServer(const QString& user, const QString& password)
    {
        ScriptServerLogOn({{user, password}});
        app->OnLogOn();
        SetModalScript(nullptr);
        return app->m_bInSystem;
    }

    // Runs the event loop until the condition holds, at most five seconds.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return condition();
    }

    // A filter window of the group, in the main window.
    CTarvoDoc* OpenFilter(const QString& name, int groupId, const QString& groupName)
    {
        if (!m_pFilterTemplate)
            m_pFilterTemplate = CDocManager::Instance().AddDocTemplate(std::make_unique<CDocTemplate>(
                129, [this]() -> std::unique_ptr<CDocument> { return std::make_unique<PlainFilterDoc>(*app); },
                [](CDocument* doc) {
                    auto* w = new CMDIChildWnd(doc);
                    auto* view = new QLabel(w);
                    w->setWidget(view);
                    return w;
                }));
        auto* doc = static_cast<CTarvoDoc*>(m_pFilterTemplate->OpenDocumentFile(QString()));
        doc->SetGroupID(groupId);
        QString filterName = name;
        doc->SetFilterTitle(filterName, groupName);
        doc->SetModifiedFlag(false);
        return doc;
    }

    std::unique_ptr<pgtest::ServerDatabase> m_server;
    std::unique_ptr<CMainFrame> frame;
    CDocTemplate* m_pFilterTemplate = nullptr;
    QString m_strAdmin;
    QString m_strAnna;
};
} // namespace

TEST_F(ServerLogOn, TheRightPasswordEntersTheSystemOnTheServer)
{
    MessageBoxRecorder boxes;
    ASSERT_TRUE(LogOnToServer(m_strAnna, QStringLiteral("anna-pw"))) << boxes.LastText().toStdString();
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_TRUE(app->IsServer());
    EXPECT_EQ(app->m_strUser, m_strAnna);
    ASSERT_NE(app->m_pFiltersDB, nullptr);
    EXPECT_TRUE(app->m_pFiltersDB->IsServer());
    EXPECT_FALSE(app->m_pLinesDB->IsServer());
    // The search keeps to this computer.
    ASSERT_NE(app->ScratchDatabase(), nullptr);
    EXPECT_NE(app->ScratchDatabase(), app->m_pFiltersDB);
    EXPECT_FALSE(app->ScratchDatabase()->IsServer());
    // The status bar names the server and says the socket is not encrypted.
    const QString pane = LoadResString(IDS_CONNECTION_NO_TLS).arg(m_server->Address().Display());
    EXPECT_EQ(app->PaneText(CMainFrame::kServerPane), pane);
    EXPECT_EQ(frame->Pane(CMainFrame::kServerPane)->text(), pane);
    EXPECT_TRUE(frame->Pane(CMainFrame::kServerPane)->isVisibleTo(frame.get()));
    EXPECT_EQ(app->PaneText(1), QStringLiteral(" ") + m_strAnna);

    // Remembered: the user and the server, and no password anywhere in the
    // settings.
    const LogOnPlace place = LogOnPlaces::Read();
    EXPECT_TRUE(place.bServer);
    EXPECT_EQ(place.server, m_server->Address());
    EXPECT_EQ(TarvoSettings::GetProfileString(QStringLiteral("LastUser")), m_strAnna);
    QSettings settings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin"));
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("anna-pw"));

    // The information names the server for the filters and the accounts.
    {
        CInformationDlg info(frame.get());
        info.EnsureInitialized();
        const QString server = m_server->Address().Display();
        EXPECT_TRUE(info.FileText(QStringLiteral("FiltersDatabase")).startsWith(server));
        EXPECT_TRUE(info.FileText(QStringLiteral("WorkgroupFile")).startsWith(server));
        EXPECT_EQ(info.FileText(QStringLiteral("LinesDatabase")), app->LinesDbPath());
    }

    // Leaving the system closes the server's connection and the pane goes.
    const QString scratch = app->ScratchDatabase()->GetName();
    app->OnLogOff();
    EXPECT_FALSE(app->m_bInSystem);
    EXPECT_EQ(app->PaneText(CMainFrame::kServerPane), QString());
    EXPECT_FALSE(frame->Pane(CMainFrame::kServerPane)->isVisibleTo(frame.get()));
    EXPECT_FALSE(QFile::exists(scratch)) << "the scratch database goes with the log-on";
}

TEST_F(ServerLogOn, AWrongPasswordAndAMissingServerKeepTheDialogOpen)
{
    MessageBoxRecorder boxes;
    ScriptServerLogOn({{m_strAnna, QStringLiteral("wrong")}});
    app->OnLogOn();
    EXPECT_FALSE(app->m_bInSystem);
    EXPECT_EQ(failedAttempts, 1);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61282));

    dao::ServerAddress nowhere = m_server->Address();
    nowhere.host = QStringLiteral("/nonexistent/socket/folder");
    boxes.Clear();
    ScriptServerLogOn({{m_strAnna, QStringLiteral("anna-pw")}}, nowhere);
    app->OnLogOn();
    EXPECT_FALSE(app->m_bInSystem);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_NE(boxes.LastText(), LoadResString(61282));
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("/nonexistent/socket/folder"))) << "names the server";
    EXPECT_FALSE(LogOnPlaces::Read().bServer) << "a failed log-on remembers nothing";
}

TEST_F(ServerLogOn, ALinesDatabaseOtherThanTheServersIsToldOfAtLogOn)
{
    {
        auto owner = m_server->LogOn(m_server->OwnerName(), m_server->OwnerPassword(), true);
        CDaoDatabase db(owner.get());
        db.Open(m_server->Uri());
        SetServerLinesVersion(db, QStringLiteral("Lines 3.1"));
    }
    MessageBoxRecorder boxes;
    ASSERT_TRUE(LogOnToServer(m_strAnna, QStringLiteral("anna-pw")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(),
              LoadResString(IDS_LINES_VERSION_DIFFERS).arg(QStringLiteral("Lines 3.2"), QStringLiteral("Lines 3.1")));
    app->OnLogOff();

    {
        auto owner = m_server->LogOn(m_server->OwnerName(), m_server->OwnerPassword(), true);
        CDaoDatabase db(owner.get());
        db.Open(m_server->Uri());
        SetServerLinesVersion(db, QStringLiteral("Lines 3.2"));
    }
    boxes.Clear();
    ASSERT_TRUE(LogOnToServer(m_strAnna, QStringLiteral("anna-pw")));
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    for (const auto& c : boxes.Calls())
        ADD_FAILURE() << c.text.toStdString();
}

TEST_F(ServerLogOn, AnAdministratorRegistersANewUserWhoCanLogOn)
{
    ASSERT_TRUE(LogOnToServer(m_strAdmin, QStringLiteral("chief-pw")));
    const QString name = m_server->UniqueName(QStringLiteral("bo"));
    m_server->NoteRole(name);
    const auto script = [](const QString& user, const QString& password) {
        SetModalScript([user, password](QDialog& d) {
            auto* dlg = dynamic_cast<CNewUserDlg*>(&d);
            if (!dlg)
                return static_cast<int>(QDialog::Rejected);
            dlg->Control<QLineEdit>(IDC_NEW_USER_NAME)->setText(user);
            dlg->Control<QLineEdit>(IDC_NEW_PASSWORD)->setText(password);
            dlg->Control<QLineEdit>(IDC_CONFIRM_PASSWORD)->setText(password);
            dlg->OnOK();
            return dlg->result();
        });
    };
    MessageBoxRecorder boxes;
    script(name, QStringLiteral("bo-pw"));
    app->OnNewUser();
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    // The same name again is refused.
    script(name, QStringLiteral("bo-pw"));
    app->OnNewUser();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61283));
    app->OnLogOff();

    boxes.Clear();
    ASSERT_TRUE(LogOnToServer(name, QStringLiteral("bo-pw"))) << boxes.LastText().toStdString();
    EXPECT_EQ(app->m_strUser, name);
    // A user who is no administrator may not register anyone.
    script(m_server->UniqueName(QStringLiteral("cy")), QStringLiteral("cy-pw"));
    app->OnNewUser();
    SetModalScript(nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadResString(61252));
}

TEST_F(ServerLogOn, TheSearchLeavesNoTableOnTheServer)
{
    ASSERT_TRUE(LogOnToServer(m_strAnna, QStringLiteral("anna-pw")));
    MessageBoxRecorder boxes;
    CTarvoDoc doc(*app);
    doc.SetInclusive(true);
    for (const ElementInfo& e : app->m_aElements)
        if (e.symbol == QLatin1String("Fe") || e.symbol == QLatin1String("Cu"))
            doc.AddElement(e.symbol, e.name, e.z);
    doc.SetCriteria(FilterCriteria::WholeWaveLengths(app->m_limits));
    doc.SetResultByWavelengths(true);
    FakeViews views;
    views.Attach(doc);
    ASSERT_TRUE(doc.ApplyFilter());
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_EQ(doc.ResultModel().rowCount(), 3);
    ASSERT_EQ(doc.Search().TempTables().size(), 1);
    pgtest::RawConnection raw(m_server->Conninfo(m_strAnna, QStringLiteral("anna-pw")));
    ASSERT_TRUE(raw.IsOk()) << raw.Error().toStdString();
    EXPECT_EQ(raw.Column(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname ILIKE 'tmp\\_%'")),
              QStringList{QStringLiteral("0")});
}

TEST_F(ServerLogOn, AGroupChangedOnAnotherComputerIsFollowedOnceTheProgramIsIdle)
{
    frame->show();
    ASSERT_TRUE(LogOnToServer(m_strAnna, QStringLiteral("anna-pw")));
    app->m_nChangeRetryMs = 20;
    // Another computer of the same user.
    auto other = m_server->LogOn(m_strAnna, QStringLiteral("anna-pw"));
    CDaoDatabase elsewhere(other.get());
    elsewhere.Open(m_server->Uri());
    elsewhere.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) VALUES ('Metals', 0, '%1', "
                                     "'%2')")
                          .arg(m_strAnna, fixture::StateText({25, 28})));
    const long long id = elsewhere.GetLastInsertId();
    ASSERT_GT(id, 0);
    MessageBoxRecorder boxes;
    CTarvoDoc* filter = OpenFilter(QStringLiteral("Iron"), static_cast<int>(id), QStringLiteral("Metals"));
    QSignalSpy announced(app.get(), &CTarvoApp::filtersChangedElsewhere);

    elsewhere.Execute(QStringLiteral("UPDATE GroupElem SET Name='Ores' WHERE ID=%1").arg(id));
    EXPECT_TRUE(WaitFor([&] { return filter->GetTitle() == QStringLiteral("Iron [Ores - Inclusive]"); }))
        << filter->GetTitle().toStdString();
    EXPECT_EQ(announced.count(), 1);

    // During a long operation the windows wait for its end.
    app->BeginBusy();
    elsewhere.Execute(QStringLiteral("UPDATE GroupElem SET Name='Rocks' WHERE ID=%1").arg(id));
    WaitFor([] { return false; }); // the announcement arrives meanwhile
    EXPECT_EQ(filter->GetTitle(), QStringLiteral("Iron [Ores - Inclusive]"));
    app->EndBusy();
    EXPECT_TRUE(WaitFor([&] { return filter->GetTitle() == QStringLiteral("Iron [Rocks - Inclusive]"); }));

    // Under a modal window the filter windows wait for it to close.
    {
        QDialog modal(frame.get());
        modal.open();
        QCoreApplication::processEvents();
        elsewhere.Execute(QStringLiteral("UPDATE GroupElem SET Name='Stones' WHERE ID=%1").arg(id));
        WaitFor([] { return false; });
        EXPECT_EQ(filter->GetTitle(), QStringLiteral("Iron [Rocks - Inclusive]"));
        modal.done(QDialog::Rejected);
    }
    EXPECT_TRUE(WaitFor([&] { return filter->GetTitle() == QStringLiteral("Iron [Stones - Inclusive]"); }));

    // The group deleted elsewhere: the unchanged filter closes.
    QPointer<CDocument> watched(filter);
    elsewhere.Execute(QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(id));
    EXPECT_TRUE(WaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watched.isNull();
    }));
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    for (const auto& c : boxes.Calls())
        ADD_FAILURE() << c.text.toStdString();
}

TEST_F(ServerLogOn, AnOpenFilterDialogOnTopListsAGroupMadeElsewhere)
{
    frame->show();
    ASSERT_TRUE(LogOnToServer(m_strAnna, QStringLiteral("anna-pw")));
    app->m_nChangeRetryMs = 20;
    auto other = m_server->LogOn(m_strAnna, QStringLiteral("anna-pw"));
    CDaoDatabase elsewhere(other.get());
    elsewhere.Open(m_server->Uri());
    const auto groupNames = [](COpenFilterDlg& dlg) {
        QStringList names;
        CGroupTreeCtrl* tree = dlg.m_tree;
        for (const auto& child : tree->GetRootItem()->children)
            names << child->text;
        return names;
    };
    QStringList before, after;
    SetModalScript([&](QDialog& d) {
        auto* dlg = dynamic_cast<COpenFilterDlg*>(&d);
        if (!dlg)
            return static_cast<int>(QDialog::Rejected);
        dlg->open(); // on top, as the user has it
        QCoreApplication::processEvents();
        before = groupNames(*dlg);
        elsewhere.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) VALUES ('Metals', 0, "
                                         "'%1', '%2')")
                              .arg(m_strAnna, fixture::StateText({25})));
        WaitFor([&] { return groupNames(*dlg).contains(QStringLiteral("Metals")); });
        after = groupNames(*dlg);
        dlg->done(QDialog::Rejected);
        return static_cast<int>(QDialog::Rejected);
    });
    MessageBoxRecorder boxes;
    OpenFilterChoice choice;
    EXPECT_FALSE(app->FilterDialogs()->RunOpenFilter(choice));
    SetModalScript(nullptr);
    EXPECT_TRUE(before.isEmpty());
    EXPECT_EQ(after, QStringList{QStringLiteral("Metals")});
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
}

TEST_F(ServerLogOn, TheWatchFollowsAConnectionMadeAgain)
{
    frame->show();
    app->m_nServerPollMs = 50;
    app->m_nChangeRetryMs = 20;
    ASSERT_TRUE(LogOnToServer(m_strAnna, QStringLiteral("anna-pw")));
    auto other = m_server->LogOn(m_strAnna, QStringLiteral("anna-pw"));
    CDaoDatabase elsewhere(other.get());
    elsewhere.Open(m_server->Uri());
    elsewhere.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) VALUES ('Metals', 0, '%1', "
                                     "'%2')")
                          .arg(m_strAnna, fixture::StateText({25, 28})));
    const long long id = elsewhere.GetLastInsertId();
    MessageBoxRecorder boxes;
    CTarvoDoc* filter = OpenFilter(QStringLiteral("Iron"), static_cast<int>(id), QStringLiteral("Metals"));

    // The server ends the program's session (as a restart of the server
    // would); the program notices it at its next statement and connects again.
    QString pid;
    {
        CDaoRecordset rs(app->m_pFiltersDB);
        rs.Open(dbOpenSnapshot, QStringLiteral("SELECT pg_backend_pid()"));
        pid = rs.GetFieldValue(0).toString();
    }
    pgtest::RawConnection super(m_server->SuperuserConninfoOfDatabase());
    ASSERT_TRUE(super.Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
    WaitFor([] { return false; }); // the broken connection's socket reads its end
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            CDaoRecordset rs(app->m_pFiltersDB);
            rs.Open(dbOpenSnapshot, QStringLiteral("SELECT 1"));
            break;
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), DaoError::ServerConnectionLost) << e.GetDescription().toStdString();
        }
    }
    EXPECT_EQ(app->m_pFiltersDB->ServerConnection().Reconnects(), 1);

    elsewhere.Execute(QStringLiteral("UPDATE GroupElem SET Name='Ores' WHERE ID=%1").arg(id));
    EXPECT_TRUE(WaitFor([&] { return filter->GetTitle() == QStringLiteral("Iron [Ores - Inclusive]"); }))
        << filter->GetTitle().toStdString();
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
}
