#pragma once

#include "data/ElementInfo.h"
#include "data/LinesContext.h"
#include "data/LogOnPlace.h"
#include "data/ProgramFiles.h"
#include "platform/CmdTarget.h"
#include "reports/ReportHost.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

class CDaoWorkspace;
class CDaoDatabase;
class QMainWindow;
class QPrinter;
class QWidget;
class CDocTemplate;
class CMainFrame;
class CAppDatabases;
class CFilterDialogRunner;
class QSocketNotifier;
class QTimer;

// The application object: the state the whole program shares while it runs
// (user, workspace and databases, element table, value ranges, open filter
// documents per group) and the application-level commands. It is the context
// (ILinesContext) of the documents and stores it makes, and the host of the
// report windows (IReportHost).
class CTarvoApp : public QObject, public CCmdTarget, public ILinesContext, public IReportHost {
    Q_OBJECT
public:
    // programFolder: where the databases and the workgroup file are; empty
    // means where the layout of the running program puts them.
    explicit CTarvoApp(const QString& programFolder = QString(), QObject* parent = nullptr);
    explicit CTarvoApp(const CProgramFiles& files, QObject* parent = nullptr);
    ~CTarvoApp() override;

    // --- the program's shared state ---
    QMap<int, int> m_mapOpenFilters; // group ID -> open filter documents
    QString m_strStartDir;           // current directory at construction, with a trailing '/'
    ElementSlotTable m_aElements;
    CDaoWorkspace* m_pWorkspace = nullptr;
    CDaoDatabase* m_pLinesDB = nullptr;
    CDaoDatabase* m_pFiltersDB = nullptr;
    QString m_strUser;
    bool m_bInSystem = false;
    LineLimits m_limits;
    QMainWindow* m_pMainWnd = nullptr;
    CDocTemplate* m_pFilterTemplate = nullptr; // template 129
    CDocTemplate* m_pReportTemplate = nullptr; // template 130
    // "What's this?" mode is on: help requests show popups.
    bool m_bHelpMode = false;
    // How long start-up shows the splash window.
    int m_nSplashMs = 1000;

    // --- start-up, log-on and the application's commands ---
    // Splash and library check, settings key, templates, main frame,
    // workgroup file, log-on, then the main window is shown. False ends the
    // program.
    virtual bool InitInstance();
    virtual int ExitInstance();
    // The main window as the program's main frame, or null.
    CMainFrame* MainFrame() const;
    void OnLogOn();
    void OnLogOff();
    // The log-on dialog, the databases, the element table (app/TarvoAppLogOn.cpp).
    bool LogOnAndOpen();
    void OnFileNew();
    void OnOpenFilter();
    void OnAppAbout();
    void OnInformation();
    void OnNewUser();
    void OnFilePrintSetup();
    void OnAppExit();
    // The help of a context: a popup while "What's this?" mode is on.
    virtual void WinHelp(unsigned data, unsigned command);

    // --- element table and ranges ---
    void GetElementTable(std::array<ElementInfo*, kElementSlots>& out);
    bool LoadElements();
    bool LoadLineLimits();

    // --- the context of documents and stores ---
    CDaoDatabase* LinesDatabase() const override { return m_pLinesDB; }
    CDaoDatabase* FiltersDatabase() const override { return m_pFiltersDB; }
    CDaoDatabase* ScratchDatabase() const override;
    const ElementSlotTable& Elements() const override { return m_aElements; }
    const LineLimits& Limits() const override { return m_limits; }
    QString UserName() const override { return m_strUser; }
    QString MakeRandomName(int n) override;
    void DoWaitCursor(int code) override { DoWaitCursorEx(code, false); }
    std::unique_ptr<IProgress> MakeProgress(const QString& caption, int max, int min, int step) override;
    std::unique_ptr<ICancelWatch> WatchForCancel() override;

    // --- the host of the report windows ---
    QStringList ReportsFolders() const override;
    QMenu* ReportMenu() const override;
    QWidget* SwitchButton() const override;
    CFrameWnd* ActiveChildFrame() const override;
    CDocTemplate* ReportTemplate() const override;
    // The printer the program prints on (Printer Settings changes it).
    QPrinter& Printer() override;

    // --- busy and status ---
    void BeginBusy() override;
    void EndBusy() override;
    void ShowStatusMessage(unsigned stringId);
    void SetUserPane(const QString& text);
    // Text of a status-bar pane (0 prompts and progress, 1 user, 2 lines
    // found, 3 the database server: hidden while empty).
    void SetPaneText(int pane, const QString& text) override;
    QString PaneText(int pane) const;
    // The label of a status-bar pane of a main window (objectName
    // "StatusPane<n>"), or null when the window has none.
    static QWidget* StatusPane(QMainWindow* frame, int pane);
    virtual void DoWaitCursorEx(int nCode, bool bAppStarting);
    int WaitCursorDepth() const { return m_nWaitCursorCount; }

    // --- open filter documents per group ---
    void AddOpenFilter(int groupId) override;
    void ReleaseOpenFilter(int groupId) override;
    int GetOpenFilterCount(int groupId) const override;
    // The filter dialogs over the main window.
    IFilterDialogs* FilterDialogs() override;
    // The filter dialogs documents use; the real ones unless a test set
    // others (null: the real ones again).
    void SetFilterDialogs(IFilterDialogs* dialogs) { m_pFilterDialogsOverride = dialogs; }

    // --- databases, kept by CAppDatabases (data/AppDatabases.h) ---
    QString ProgramFolder() const { return m_files.ProgramFolder(); }
    // Where the databases, the workgroup file and the templates are.
    const CProgramFiles& Files() const { return m_files; }
    QString LinesDbPath() const;
    QString FiltersDbPath() const;
    QString FiltersScratchPath() const;
    QString GetWorkgroupFilePath() const;
    void SetWorkgroupFile(const QString& path);
    bool CreateUserWorkspace(const QString& user, const QString& password);
    // The log-on at a place: the workspace on this computer or on the server,
    // which the databases then follow.
    bool CreateUserWorkspace(const QString& user, const QString& password, const LogOnPlace& place);
    // The filters database of the user in the system is on a server.
    bool IsServer() const;
    // The status pane of the server: its address and whether the connection
    // is encrypted; empty on this computer.
    QString ServerPaneText() const;
    // How often a change announced by the server waits for the program to
    // be idle before it is looked at again, in milliseconds.
    int m_nChangeRetryMs = 250;
    // How often the watch over the server's announcements checks its
    // connection, in milliseconds.
    int m_nServerPollMs = 1000;
    bool OpenDatabases();
    void CloseDatabases();
    void GrantCreateTables() override;

    // The workspace object of a log-on attempt, owned by the application
    // until CloseDatabases frees it (or FreeWorkspace after a cancelled log-on).
    CDaoWorkspace* AllocWorkspace();
    void FreeWorkspace();
    // The program file the workgroup file's name is derived from.
    QString ProgramFile() const { return m_files.ProgramFile(); }
    void SetProgramFile(const QString& path);

    // --- settings replacing built-in values ---
    QString LinesDbPassword() const;

signals:
    // Another program (or this one) changed the user's groups or filters on
    // the server. Emitted once per announcement, while no long operation runs.
    void filtersChangedElsewhere();

private:
    void BuildMessageMap();
    // Log-on's end on a server: the status pane, the lines database's
    // version, the watch over the server's announcements. On this computer:
    // the warning about a filters database on a network share.
    void AfterLogOn();
    void WatchServerChanges();
    // Follows the connection to its socket and takes what it announced.
    void CheckServerWatch();
    void StopWatchingServer();
    // fromSocket: the socket became readable.
    void OnServerNotification(bool fromSocket);
    // Passes an announced change on to the dialogs and windows as soon as
    // they may follow it.
    void DeliverServerChanges();
    // Makes the main frame (InitInstance step 6); false when it cannot be built.
    bool CreateMainFrame();
    void RegisterDocTemplates();

    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<CAppDatabases> m_pDatabases;
    std::unique_ptr<CFilterDialogRunner> m_pFilterDialogs;
    IFilterDialogs* m_pFilterDialogsOverride = nullptr;
    CProgramFiles m_files;
    QString m_astrPanes[4];
    std::unique_ptr<QSocketNotifier> m_pServerNotifier;
    std::unique_ptr<QTimer> m_pServerPoll;
    int m_nWatchedSocket = -1;
    int m_nWatchedReconnects = 0;
    bool m_bDialogsPending = false; // the filter dialogs have not followed a change yet
    bool m_bWindowsPending = false; // the filter windows have not
    bool m_bDeliveryScheduled = false;
    int m_nWaitCursorCount = 0;
};

// The application object, as the framework's current-application pointer.
CTarvoApp* TarvoApp();
