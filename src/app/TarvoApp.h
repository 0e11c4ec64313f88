#pragma once

#include "app/ElementInfo.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

class CDaoWorkspace;
class CDaoDatabase;
class QMainWindow;
class QWidget;

// The application object: the state the whole program shares while it runs
// (user, workspace and databases, element table, value ranges, open filter
// documents per group) and the application-level commands.
class CTarvoApp : public QObject {
    Q_OBJECT
public:
    // programFolder: where the databases and the workgroup file are; empty
    // means the folder of the running program.
    explicit CTarvoApp(const QString& programFolder = QString(), QObject* parent = nullptr);
    ~CTarvoApp() override;

    // --- shared state (Part names kept) ---
    QMap<int, int> m_mapOpenFilters; // group ID -> open filter documents
    QString m_strStartDir;            // current directory at construction, with a trailing '/'
    std::array<ElementInfo, kElementSlots> m_aElements;
    CDaoWorkspace* m_pWorkspace = nullptr;
    CDaoDatabase* m_pLinesDB = nullptr;
    CDaoDatabase* m_pFiltersDB = nullptr;
    QString m_strUser;
    bool m_bInSystem = false;
    LineLimits m_limits;
    QMainWindow* m_pMainWnd = nullptr;

    // --- element table and ranges ---
    void GetElementTable(std::array<ElementInfo*, kElementSlots>& out);
    bool LoadElements();
    bool LoadLineLimits();

    // --- busy and status ---
    void BeginBusy();
    void EndBusy();
    void ShowStatusMessage(unsigned stringId);
    void SetUserPane(const QString& text);
    // Text of a status-bar pane (0 prompts and progress, 1 user, 2 lines found).
    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    // The label of a status-bar pane of a main window (objectName
    // "StatusPane<n>"), or null when the window has none.
    static QWidget* StatusPane(QMainWindow* frame, int pane);
    virtual void DoWaitCursorEx(int nCode, bool bAppStarting);
    int WaitCursorDepth() const { return m_nWaitCursorCount; }

    // --- open filter documents per group ---
    void AddOpenFilter(int groupId);
    void ReleaseOpenFilter(int groupId);
    int GetOpenFilterCount(int groupId) const;

    // --- databases (data/AppDatabases.cpp) ---
    QString ProgramFolder() const { return m_strProgramFolder; }
    QString LinesDbPath() const;
    QString FiltersDbPath() const;
    QString FiltersScratchPath() const;
    QString GetWorkgroupFilePath() const;
    void SetWorkgroupFile(const QString& path);
    bool CreateUserWorkspace(const QString& user, const QString& password);
    bool OpenDatabases();
    void CloseDatabases();
    void GrantCreateTables();

    // The workspace object of a log-on attempt, owned by the application
    // until CloseDatabases frees it (or FreeWorkspace after a cancelled log-on).
    CDaoWorkspace* AllocWorkspace();
    void FreeWorkspace();
    // The program file the workgroup file's name is derived from.
    QString ProgramFile() const { return m_strProgramFile; }
    void SetProgramFile(const QString& path) { m_strProgramFile = path; }

    // --- settings replacing built-in values ---
    QString LinesDbPassword() const;
    QString UsersGroupPid() const;

private:
    std::unique_ptr<CDaoWorkspace> m_workspace;
    std::unique_ptr<CDaoDatabase> m_linesDb;
    std::unique_ptr<CDaoDatabase> m_filtersDb;
    QString m_strProgramFolder;
    QString m_strProgramFile;
    QString m_astrPanes[3];
    int m_nWaitCursorCount = 0;
};

// The application object, as the framework's current-application pointer.
CTarvoApp* TarvoApp();
