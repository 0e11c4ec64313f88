#pragma once

#include <QString>

class CTarvoDoc;

// The statements of a search, built from a filter document's criteria,
// elements and type at the time of the call: one SELECT over the chosen line
// table per searched element, and the statements of the lines extension over
// the search's temporary tables.
class CFilterQuery {
public:
    explicit CFilterQuery(const CTarvoDoc& doc);

    // An element is searched when it is ticked in an Inclusive filter and
    // when it is not in an Exclusive one.
    bool IsSearched(const QString& symbol) const;
    // The element's statement keeps to the global window (WaveClause): an
    // Exclusive filter's elements and those without windows of their own.
    bool KeepsToGlobalWindow(const QString& symbol) const;
    // The statement of the elements of the first limit + 1 lines in the
    // global window, over the table the criteria name, each with the number
    // of those lines it has: more lines than limit in all tell a window of
    // more lines.
    QString ElementsInWindowQuery(int limit) const;
    bool BuildElementQuery(QString& statement, const QString& symbol) const;
    // The same statement with the element's symbol as the parameter "?1"
    // instead of a literal, so that the statements of elements that differ
    // only in it are one.
    bool BuildElementQueryWithSymbolParameter(QString& statement, const QString& symbol) const;
    // With waveWrapper, the wavelength's expression stands for %1 in it.
    QString SelectList(const QString& waveWrapper = QString()) const;
    QString IonisationClause() const;
    QString WaveClause() const;
    QString LocalWaveClause(const QString& symbol, bool symbolParameter = false) const;
    QString ElementClause(const QString& symbol, bool symbolParameter = false) const;
    QString SourceClause() const;
    QString ArcClause() const;
    QString SparkClause() const;
    QString ExcitationClause() const;
    // The lines of table within Delta of another line of it (of another
    // wavelength), by a sweep over its distinct wavelengths in order.
    QString OverlapQuery(const QString& table) const;
    // The lines of all that are not in overlapping.
    QString NonOverlapQuery(const QString& all, const QString& overlapping) const;

private:
    bool BuildElementQuery(QString& statement, const QString& symbol, bool symbolParameter) const;
    const CTarvoDoc& m_doc;
};
