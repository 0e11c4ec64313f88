#pragma once

#include "app/FilterDocument.h"
#include "filter/ElementEntryArray.h"
#include "filter/FilterCriteria.h"
#include "filter/TarvoViews.h"
#include "platform/Document.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CDaoDatabase;
class CDaoRecordset;
class CResultModel;
class ILinesContext;
class QWidget;

// A filter: its criteria, its elements with their own wavelength windows,
// the result table's column layout and, after a search, the result set over
// temporary tables of the filters database.
class CTarvoDoc : public CDocument, public IFilterDocument {
    Q_OBJECT
public:
    static constexpr int kColumns = 30;
    static constexpr int kMaxReports = 10;

    // Takes the databases from the context and loads the light sources.
    explicit CTarvoDoc(ILinesContext& context);
    ~CTarvoDoc() override;

    ILinesContext& Context() const { return m_context; }
    // The found lines as the result table shows them.
    CResultModel& ResultModel() const { return *m_pResultModel; }

    virtual void Serialize(CArchive& ar);

    // --- the filter's data ---
    void AddElement(const QString& symbol, const QString& name, int z);
    int FindElement(const QString& symbol) const;
    bool IsElementChecked(const QString& symbol) const;
    // Null text when i is out of range.
    QString GetElementSymbol(int i) const;
    void FormatSource(QString& text) const;
    // Writes the stored form into bytes, or reads it from them. Returns the
    // number of bytes; -1 when reading met a damaged form, which has been
    // reported and left the document unchanged.
    qint64 SerializeToBytes(QByteArray& bytes, bool storing);

    // --- document and views ---
    bool UpdateFromViews();
    void UpdateViewsFromDoc();
    FilterCriteria GetCriteria() const;
    void SetCriteria(const FilterCriteria& criteria);
    // The element list's current element: its tick is taken from the list,
    // and when mark is set and the graph takes input, the graph shows the
    // element's lines in red.
    void SetCurrentElement(int i, bool mark);
    // The result table's current line: the graph's marker goes there (-1, -1
    // removes it) and is drawn at once while the graph shows lines; a symbol
    // makes that element the element list's current one.
    void SetCurrentLine(double wave, double intensity, const QString& symbol = QString());

    // --- query builder ---
    bool BuildElementQuery(QString& statement, const QString& symbol) const;
    QString SelectList() const;
    QString IonisationClause() const;
    QString WaveClause() const;
    QString LocalWaveClause(const QString& symbol) const;
    QString ElementClause(const QString& symbol) const;
    QString SourceClause() const;
    QString ArcClause() const;
    QString SparkClause() const;
    QString ExcitationClause() const;
    QString OverlapQuery() const;
    QString NonOverlapQuery() const;

    // --- search and result set ---
    bool ApplyFilter();
    bool RunSearch(QString& statement);
    bool BuildMainTable();
    bool BuildOverlapTable();
    bool BuildNonOverlapTable();
    bool CreateTempTable(CDaoRecordset& model);
    bool AppendRows(CDaoRecordset& source, const QString& table);
    bool CopyToNewTempTable(CDaoRecordset& source);
    bool DropTempTables();
    bool DropTempTable(const QString& name);
    void EnsureOneElementTicked();
    void ClearResultViews(bool dropColumns);
    bool ShowResult(bool rebuildColumns);
    void SetLinesCountText(int count);
    void FillGraph();
    void LocateLine(double wave, double intensity);
    // Closes the result set and drops the temporary tables; run when the
    // document closes.
    void ReleaseResult();

    // --- what the filter window and the main window ask (TarvoDocWindow.cpp) ---
    // The result model's cells and the result table's window follow the state.
    void EnableResultTable(bool enable);
    void SyncWithGroup() override;
    int CurrentElement() const override { return m_nCurElement; }
    // The found lines changed or were reordered: a report of the filter no
    // longer shows them as they are.
    void OnResultChanged(bool rebuild) override;

    // --- members, in the order of the filter's data model ---
    bool m_bReportMenuBuilt = false;
    bool m_bReportOutdated = false;
    QString m_strReportTemplate = QStringLiteral("e:\\Document10.wri");
    QWidget* m_pReportFrame = nullptr;
    bool m_bRebuildColumns = true;
    std::array<int32_t, kColumns> m_anColumnOrder{};
    std::array<int32_t, kColumns> m_anColumnWidth{};
    float m_fUnitFactor = 1.0f;
    bool m_bNewFilter = false;
    bool m_bInclusive = true;
    CElementEntryArray m_aFilterElements;
    float m_fWaveMax = 0;
    float m_fWaveMin = 0;
    float m_fExcitationMax = 0;
    float m_fExcitationMin = 0;
    int32_t m_nIonisationMax = 0;
    int32_t m_nIonisationMin = 0;
    int32_t m_nArcMin = 0;
    int32_t m_nArcMax = 0;
    int32_t m_nSparkMin = 0;
    int32_t m_nSparkMax = 0;
    int32_t m_nSource = 0;
    float m_fDelta = 0;
    bool m_bNanometres = false;
    bool m_bByWavelengths = true;
    bool m_bLinesExtension = false;
    bool m_bOverlapping = true;
    bool m_bResultByWavelengths = true;
    int32_t m_nCurElement = 0;
    int32_t m_nReports = 0;
    std::array<QString, kMaxReports> m_astrReports;
    QString m_strGroupName;
    QStringList m_astrTempTables;
    CDaoDatabase* m_pLinesDB = nullptr;
    CDaoDatabase* m_pFiltersDB = nullptr;
    std::unique_ptr<CDaoRecordset> m_pResultSet;
    int32_t m_nGroupID = 0;
    QMap<QString, QString> m_mapSources;

private:
    ILinesContext& m_context;
    std::unique_ptr<CResultModel> m_pResultModel;

    void LoadSources();
    // The graph's picture commands work from every pane of the filter window.
    void RouteGraphCommands();
    // The views of the filter window by their interfaces (null when absent).
    IElementListView* ElementList() const;
    ICriteriaView* Criteria() const;
    IResultTableView* ResultTable() const;
    IGraphView* Graph() const;
    QString SourceItemText(int index) const;
    bool IndexWaveColumn(const QString& table);
    // The search's column names, joined by ", ".
    QString ResultFieldNames() const;

    // The rows of table Source as the criteria form lists them ("%s - %s"),
    // in the form's order, for a document shown without its form.
    QStringList m_astrSourceItems;
};
