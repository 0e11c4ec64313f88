#pragma once

#include "DaoTableDef.h"

#include <QString>
#include <QStringList>
#include <vector>

class CDaoDatabase;
class CDaoRecordset;
class CFilterQuery;
class ILinesContext;

// The search of a filter document in the scratch database (the filters
// database when that is a local file, see ILinesContext): the temporary
// tables "Tmp_" plus five random characters that it fills from the lines
// database, the tables of the lines extension derived from them, and the
// statement of the result set over the last one. The document owns it; its
// tables live until the next search or the document's end. Every failure has
// been shown to the user when a call answers false.
class CFilterSearch {
public:
    CFilterSearch(ILinesContext& context, const CFilterQuery& query);
    CFilterSearch(const CFilterSearch&) = delete;
    CFilterSearch& operator=(const CFilterSearch&) = delete;

    // The first table: the result's columns, no rows.
    bool CreateMainTable();
    // Each searched element's lines, copied into the first table inside the
    // engine, one statement per element, with the progress bar stepping
    // through the element slots. The elements are taken in the order of
    // their symbols and each one's lines in the order of their wavelengths,
    // so that the rows stand in the result's order as they are written.
    // Esc cancels between two elements: false then, with nothing shown, and
    // WasCancelled() tells it from a failure. byWavelengths names the table
    // searched. With gatherPoints, the graph's points of the lines are
    // gathered as they are copied (ResultPoints()).
    bool FillMainTable(bool byWavelengths, bool gatherPoints = false);
    bool WasCancelled() const { return m_bCancelled; }
    // The overlapping lines of the first table into a second one, in the
    // first one's order.
    bool BuildOverlapTable();
    // The lines of the first table that are not in the second into a third,
    // in the first one's order.
    bool BuildNonOverlapTable();
    // The statement of the result set: every row of the last table.
    QString ResultStatement() const;
    // The order to open the result set in: the rows' own order ("rowid")
    // when they were written in the result's order (element, then
    // wavelength), which needs no sort, else "Element, Wave".
    QString ResultOrder() const;
    // The elements of the result's lines in the result's order, each with
    // the number of its lines, which follow one another: known when the
    // result is the first table and its rows were written in that order;
    // empty otherwise.
    struct ElementRun {
        QString symbol;
        long lines;
    };
    const std::vector<ElementRun>& ResultRuns() const;
    // The graph's point of each of the result's lines, in the result's
    // order: the wavelength (NaN for a line by wavelength without one) and
    // the intensity the graph shows it at (the arc intensity, else the
    // spark intensity, else 0; the brightness of a line of elements).
    // Gathered while the lines were copied; known with ResultRuns() when
    // FillMainTable was asked for them, none otherwise. They are kept in
    // chunks, so that they grow without being copied and can be handed on
    // chunk by chunk, each one's memory going back once it is taken.
    struct GraphPoint {
        double wave;
        double intensity;
    };
    size_t ResultPointCount() const;
    // Moves the next chunk of points, in order, into chunk; false when none
    // is left.
    bool TakeResultPoints(std::vector<GraphPoint>& chunk);
    // The points are not needed again: their memory goes back.
    void ReleaseResultPoints();
    // The statement of the graph's points: the wavelength and the
    // intensities of every line of the last table, in the result's order,
    // and its element unless ResultRuns() tells the elements.
    QString PointsStatement(bool byWavelengths) const;

    // A new temporary table with the columns of model's fields, or with
    // fields; a name that is taken is drawn again.
    bool CreateTempTable(CDaoRecordset& model);
    bool CreateTempTable(const std::vector<CDaoFieldInfo>& fields);
    void AddPoint(const GraphPoint& point);
    // Every row of source appended to table, in one transaction.
    bool AppendRows(CDaoRecordset& source, const QString& table);
    bool CopyToNewTempTable(CDaoRecordset& source);
    // A new temporary table with the first one's columns, filled inside the
    // engine with the rows of select, in its order.
    bool InsertIntoNewTempTable(const QString& select);
    bool DropTempTables();
    // Gives the memory that dropped tables left in the temporary store back,
    // as far as the tables made since have not taken it again.
    void ReturnFreedMemory();
    bool DropTempTable(const QString& name);
    // Drops the table made last and forgets it, so that the next step can be
    // built again over the tables before it.
    bool DropLastTempTable();
    // Drops the tables and gives their memory back, when the scratch
    // connection is still open, and forgets them either way: a closed
    // connection took them with it.
    void Release();

    // The tables went with a connection that was closed: nothing is left to
    // drop.
    void ForgetTempTables() { m_astrTempTables.clear(); }
    // The tables made so far, first to last.
    const QStringList& TempTables() const { return m_astrTempTables; }

private:
    ILinesContext& m_context;
    const CFilterQuery& m_query;
    // The databases of the context when the search was made.
    CDaoDatabase* m_pLinesDB;
    CDaoDatabase* m_pScratchDB;
    QStringList m_astrTempTables;
    // The first table's columns, as the lines database gave them for the
    // statement of their names, in the file of that database: the searches
    // that follow with the same columns ask for them no more.
    std::vector<CDaoFieldInfo> m_mainFields;
    QString m_strMainFieldsStatement;
    QString m_strMainFieldsFile;
    // The first table's rows were written in the result's order, each
    // element's after the other.
    bool m_bInResultOrder = false;
    std::vector<ElementRun> m_runs;
    std::vector<std::vector<GraphPoint>> m_pointChunks;
    size_t m_nPoints = 0;
    size_t m_nChunksTaken = 0;
    bool m_bCancelled = false;
};
