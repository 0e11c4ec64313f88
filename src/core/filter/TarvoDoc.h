#pragma once

#include "filter/ElementEntryArray.h"
#include "filter/FilterCriteria.h"
#include "filter/FilterQuery.h"
#include "filter/FilterReportState.h"
#include "filter/FilterSearch.h"
#include "filter/TarvoViews.h"
#include "groups/GroupItemData.h"
#include "platform/Document.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class CArchive;
class CDaoDatabase;
class CDaoRecordset;
class CResultModel;
class IFilterDialogs;
class ILinesContext;

// The result table's column layout as a filter stores it: the logical column
// at each visual position and each column's width (-2 fits its header).
struct ResultColumnLayout {
    static constexpr int kColumns = 30;
    std::array<int32_t, kColumns> m_anColumnOrder{};
    std::array<int32_t, kColumns> m_anColumnWidth{};
    // The layout the order and widths were taken from (true: that of lines
    // by wavelength), not stored: a filter read from its stored form takes
    // its table choice. Another layout's widths would give the columns of
    // lines of elements the widths of lines by wavelength.
    bool m_bOfWavelengths = true;
};

// A filter: its criteria, its elements with their own wavelength windows,
// the result table's column layout and, after a search, the result set over
// the search's temporary tables in the filters database. It owns its query
// builder and its search; the views of its filter window reach each other
// through it.
class CTarvoDoc : public CDocument {
    Q_OBJECT
public:
    static constexpr int kColumns = ResultColumnLayout::kColumns;
    static constexpr int kMaxReports = FilterReportState::kMaxReports;

    // Takes the databases from the context and loads the light sources.
    explicit CTarvoDoc(ILinesContext& context);
    ~CTarvoDoc() override;

    ILinesContext& Context() const { return m_context; }
    CDaoDatabase* LinesDatabase() const { return m_pLinesDB; }
    CDaoDatabase* FiltersDatabase() const { return m_pFiltersDB; }
    // Where the search's tables and the result set are (ILinesContext).
    CDaoDatabase* ScratchDatabase() const { return m_pScratchDB; }
    // The found lines as the result table shows them.
    CResultModel& ResultModel() const { return *m_pResultModel; }
    // The result set of the last search (closed before the first).
    CDaoRecordset& ResultSet() const { return *m_pResultSet; }
    const CFilterQuery& Query() const { return m_query; }
    CFilterSearch& Search() { return m_search; }
    const CFilterSearch& Search() const { return m_search; }

    virtual void Serialize(CArchive& ar);

    // --- the filter's data ---
    // The criteria as the form last gave them (or a stored filter held them).
    const FilterCriteria& Criteria() const { return m_criteria; }
    FilterCriteria& Criteria() { return m_criteria; }
    void SetCriteria(const FilterCriteria& criteria) { m_criteria = criteria; }
    // 1.0 while wavelengths are shown in angstroms, 0.1 in nanometres.
    float UnitFactor() const { return m_criteria.m_bNanometres ? 0.1f : 1.0f; }
    bool IsInclusive() const { return m_bInclusive; }
    void SetInclusive(bool inclusive) { m_bInclusive = inclusive; }
    // Made from a group and not stored yet.
    bool IsNewFilter() const { return m_bNewFilter; }
    void SetNewFilter(bool isNew) { m_bNewFilter = isNew; }
    CElementEntryArray& FilterElements() { return m_aFilterElements; }
    const CElementEntryArray& FilterElements() const { return m_aFilterElements; }
    int GroupID() const { return m_nGroupID; }
    void SetGroupID(int id) { m_nGroupID = id; }
    QString GroupName() const { return m_strGroupName; }
    // The element list's current element; -1 once the filter's group has gone.
    int CurrentElementIndex() const { return m_nCurElement; }
    // The table the present result came from: it can differ from the
    // criteria's once the form switched tables after a search.
    bool ResultByWavelengths() const { return m_bResultByWavelengths; }
    void SetResultByWavelengths(bool byWavelengths) { m_bResultByWavelengths = byWavelengths; }
    // The unit the present result's wavelengths are in: that of the search,
    // which a unit switch afterwards does not change.
    bool ResultNanometres() const { return m_bResultNanometres; }
    ResultColumnLayout& ColumnLayout() { return m_columns; }
    const ResultColumnLayout& ColumnLayout() const { return m_columns; }
    // The next search sets the result table's columns up anew (the table
    // or the layout changed).
    bool RebuildsColumns() const { return m_bRebuildColumns; }
    void SetRebuildColumns(bool rebuild) { m_bRebuildColumns = rebuild; }
    FilterReportState& Report() { return m_report; }
    const FilterReportState& Report() const { return m_report; }

    void AddElement(const QString& symbol, const QString& name, int z);
    int FindElement(const QString& symbol) const;
    bool IsElementChecked(const QString& symbol) const;
    // Null text when i is out of range.
    QString GetElementSymbol(int i) const;
    void FormatSource(QString& text) const;
    // The text of item index of the criteria form's Source list; without a
    // form, the rows of table Source as the form would list them.
    QString SourceItemText(int index) const;
    // Writes the stored form into bytes, or reads it from them. Returns the
    // number of bytes; -1 when reading met a damaged form, which has been
    // reported and left the document unchanged.
    qint64 SerializeToBytes(QByteArray& bytes, bool storing);

    // --- document and views ---
    bool UpdateFromViews();
    void UpdateViewsFromDoc();
    // The element list's current element: its tick is taken from the list,
    // and when mark is set and the graph takes input, the graph shows the
    // element's lines in red.
    void SetCurrentElement(int i, bool mark);
    // The result table's current line: the graph's marker goes there (-1, -1
    // removes it) and is drawn at once while the graph shows lines; a symbol
    // makes that element the element list's current one.
    void SetCurrentLine(double wave, double intensity, const QString& symbol = QString());

    // --- the criteria form, the element list and the local windows ---
    // The criteria form's ranges for a newly chosen table: the wavelength
    // window and the stage window become the table's whole range.
    void OnTableSwitched(bool byWavelengths);
    // Converts the form's wavelength window and Delta and every local window
    // into the other unit (factor 0.1 to nanometres, 10 to angstroms).
    void OnUnitSwitched(float factor, bool nanometres);
    // Command "Set up initial values": asks, then returns the criteria, the
    // ticks and the local windows to those of a new filter.
    void SetUpInitialValues();
    // Every element ticked and without local windows.
    void ResetElementEntries();
    // The current element, or null.
    ElementEntry* CurrentElement() const;
    // Each ticked element's local windows: Cu=([3247.50;3247.60]); Fe=(...).
    QString LocalWindowsText() const;
    // A local window bound as stored: every digit of the value, with at least
    // 3 decimals in nanometres and 2 in angstroms ("2500.00", "2040.5497").
    static QString FormatLocalLimit(double value, bool nanometres);
    // A stored bound in the other unit, its digits moved: ("2040.5497", to
    // nanometres) gives "204.05497", ("250.000", to angstroms) "2500.00".
    static QString ConvertLocalLimit(const QString& cell, bool toNanometres);
    // The criteria of a new filter: the whole range of WaveLengths, Delta 0.1,
    // all sources, angstroms, no lines extension.
    static FilterCriteria InitialCriteria(const LineLimits& limits);

    // --- search and result set ---
    // The whole search: the criteria from the views (a rejected one keeps
    // the present result), then the tables, the result set and the views.
    bool ApplyFilter();
    // Builds all temporary tables from the criteria taken and returns the
    // result set's statement; false when a step failed or the user
    // cancelled it (Search().WasCancelled()).
    bool RunSearch(QString& statement);
    void EnsureOneElementTicked();
    void ClearResultViews(bool dropColumns);
    bool ShowResult(bool rebuildColumns);
    void SetLinesCountText(int count);
    void FillGraph();
    void LocateLine(double wave, double intensity);
    // Closes the result set and drops the temporary tables; run when the
    // document closes.
    void ReleaseResult();
    // The result model's cells and the result table's window follow the state.
    void EnableResultTable(bool enable);
    // The found lines changed (a search, the columns shown) or were only
    // reordered: whoever shows them elsewhere, such as the filter's report,
    // is told through resultChanged.
    void NotifyResultChanged(bool rebuild) { emit resultChanged(rebuild); }

    // --- filter store, lifecycle and commands (TarvoDocStore.cpp, TarvoDocLifecycle.cpp) ---
    // Writes the filter's row of table Filters: a new filter under name (it
    // must not be taken by another filter of the user), a stored one under
    // the name of its title, which name then holds. False when the criteria
    // form rejects its input, the name is taken or cannot be stored, the
    // group has gone, another running copy saved the filter since this one
    // read it (the user may then reload it) or the database fails; the user
    // has been told why, and the filter stays modified.
    bool StoreFilter(QString& name);
    // Reads the stored form of the user's filter of this name and group.
    bool LoadFilter(const QString& name, int groupID);
    // A stored filter takes its stored form again, as it is now in the
    // store, and the views show it; the result on show no longer matches.
    bool ReloadFilter();
    // The revision of the filter's row as this document read or wrote it.
    int StoredRevision() const { return m_nRevision; }
    // The title and the elements follow the group's present name and
    // members; the current element is -1 afterwards when the group has gone.
    void SyncWithGroup();
    // The members of the group become the filter's elements, ticked;
    // false (with message 61250) for a group without members.
    bool LoadElementsFromGroup(const GroupState& states);

    // A filter has no path and never enters a recent-file list.
    void SetPathName(const QString& path) override;
    // A filter from a group chosen in the Filter Creation dialog.
    bool OnNewDocument() override;
    // A stored filter chosen in the Open Filter dialog; fails, having made
    // its window the active one, when the filter is open already.
    bool OnOpenDocument(const QString& path) override;
    // Stores the filter; a new one asks for its name first.
    bool OnSaveDocument(const QString& path) override;
    bool SaveModified() override;
    // Releases the open-filter count, the result set and the temporary tables.
    void OnCloseDocument() override;
    // The filter's report window closes first; while it stays, so does the filter.
    bool CanCloseFrame(IDocFrame* frame) override;
    virtual bool SaveFilter();
    // Saves under a new name as a new row; the filter is new again if that fails.
    virtual bool SaveFilterAs();
    // The title "name [group - type]". An empty group name keeps the group and
    // the bracket of the present title; with a group name, an empty name is
    // made from the present (default) title and handed back.
    virtual void SetFilterTitle(QString& name, const QString& groupName);
    // The local-limits view is enabled for Inclusive filters only.
    void EnableLocalView();
    // The filter's name: its title up to the bracket, without trailing blanks.
    QString FilterNameFromTitle() const;

signals:
    void resultChanged(bool rebuild);

private:
    // Redraws the graph now, or at the end of the search that runs.
    void RedrawGraphView(IGraphView& graph);
    // The graph's points read from the result's table, in the result's order.
    void FillGraphFromResult(IGraphView& graph, unsigned rows);
    void BuildCommandMap();
    IFilterDialogs* Dialogs() const;
    // The application's count of open filters of the group: taken once by
    // a new or opened filter, given back once by closing (or by destruction
    // when the framework discards a document that failed to open).
    void CountOpenFilter();
    void ReleaseOpenFilterCount();
    void LoadSources();
    // Set up initial values and the element's properties.
    void BuildFormCommands();
    // The graph's picture commands and the saving of the found lines work
    // from every pane of the filter window.
    void RouteGraphCommands();
    // Commands first..last go to the own map of the view viewIndex.
    void RouteViewCommands(unsigned first, unsigned last, int viewIndex);
    // The views of the filter window by their interfaces (null when absent).
    IElementListView* ElementList() const;
    ICriteriaView* CriteriaForm() const;
    ILocalLimitsView* LocalLimits() const;
    IResultTableView* ResultTable() const;
    IGraphView* Graph() const;

    // --- the filter's data, in the order of its data model ---
    FilterReportState m_report;
    bool m_bRebuildColumns = true;
    // While a search fills the views, the graph is redrawn once at its end
    // rather than for each step that changes it.
    bool m_bDeferGraphRedraw = false;
    bool m_bGraphRedrawDue = false;
    ResultColumnLayout m_columns;
    bool m_bNewFilter = false;
    bool m_bInclusive = true;
    CElementEntryArray m_aFilterElements;
    FilterCriteria m_criteria;
    bool m_bResultByWavelengths = true;
    bool m_bResultNanometres = false;
    int32_t m_nCurElement = 0;
    QString m_strGroupName;
    CDaoDatabase* m_pLinesDB = nullptr;
    CDaoDatabase* m_pFiltersDB = nullptr;
    CDaoDatabase* m_pScratchDB = nullptr;
    std::unique_ptr<CDaoRecordset> m_pResultSet;
    int32_t m_nGroupID = 0;
    int m_nRevision = 0;
    bool m_bReloadWanted = false; // a save refused as changed elsewhere: reload
    QMap<QString, QString> m_mapSources;
    // The rows of table Source as the criteria form lists them ("%s - %s"),
    // in the form's order, for a document shown without its form.
    QStringList m_astrSourceItems;

    int m_nCountedGroup = 0;
    bool m_bCountedOpen = false;

    ILinesContext& m_context;
    std::unique_ptr<CResultModel> m_pResultModel;
    CFilterQuery m_query;
    CFilterSearch m_search;
};
