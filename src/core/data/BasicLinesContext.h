#pragma once

#include "data/LinesContext.h"

#include <QMap>
#include <QStringList>
#include <functional>

// A context without windows, over databases its owner opened: for tools,
// benchmarks and tests. Busy and status calls are counted and recorded;
// progress bars keep their position only.
class CBasicLinesContext : public ILinesContext {
public:
    CBasicLinesContext() = default;
    CBasicLinesContext(CDaoDatabase* linesDb, CDaoDatabase* filtersDb, const QString& user);

    // Reads the element table and the value ranges from the lines database.
    bool Load();

    CDaoDatabase* LinesDatabase() const override { return m_pLinesDB; }
    CDaoDatabase* FiltersDatabase() const override { return m_pFiltersDB; }
    CDaoDatabase* ScratchDatabase() const override { return m_pScratchDB ? m_pScratchDB : m_pFiltersDB; }
    const ElementSlotTable& Elements() const override { return m_aElements; }
    const LineLimits& Limits() const override { return m_limits; }
    QString UserName() const override { return m_strUser; }
    QString MakeRandomName(int n) override;
    void GrantCreateTables() override;
    void BeginBusy() override { ++m_nBusy; }
    void EndBusy() override { --m_nBusy; }
    void DoWaitCursor(int code) override { m_nWaitCursor += code > 0 ? 1 : (code < 0 ? -1 : 0); }
    void SetPaneText(int pane, const QString& text) override;
    std::unique_ptr<IProgress> MakeProgress(const QString& caption, int max, int min, int step) override;
    // Counts the watch's questions; answers "cancel" from question
    // m_nCancelAtQuestion on (never while it is 0).
    std::unique_ptr<ICancelWatch> WatchForCancel() override;
    void AddOpenFilter(int groupId) override { ++m_mapOpenFilters[groupId]; }
    void ReleaseOpenFilter(int groupId) override;
    int GetOpenFilterCount(int groupId) const override { return m_mapOpenFilters.value(groupId, 0); }
    IFilterDialogs* FilterDialogs() override { return m_pFilterDialogs; }

    CDaoDatabase* m_pLinesDB = nullptr;
    CDaoDatabase* m_pFiltersDB = nullptr;
    // The search's own database; null: the filters database.
    CDaoDatabase* m_pScratchDB = nullptr;
    ElementSlotTable m_aElements;
    LineLimits m_limits;
    QString m_strUser;
    QMap<int, int> m_mapOpenFilters;
    // Not owned; null by default.
    IFilterDialogs* m_pFilterDialogs = nullptr;

    QString PaneText(int pane) const { return pane >= 0 && pane < 3 ? m_astrPanes[pane] : QString(); }
    // Busy states and wait cursors still shown.
    int WaitCursorDepth() const { return m_nBusy + m_nWaitCursor; }

    // What the operations asked of the program, for tests to look at.
    int m_nBusy = 0;
    int m_nWaitCursor = 0;
    int m_nCancelQuestions = 0;
    int m_nCancelAtQuestion = 0;
    // Run at every question of a watch, before it answers.
    std::function<void()> m_onCancelQuestion;
    int m_nGrants = 0;
    QString m_astrPanes[3];
    QStringList m_astrProgress; // "caption max min step", "Show", "Hide", "Step" in order
    // Names MakeRandomName gives before it draws random ones, first to last.
    QStringList m_astrRandomNames;
};
