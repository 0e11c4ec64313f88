#pragma once

#include "FakeRtfTable.h"
#include "filter/ElementEntryArray.h"
#include "reports/ReportSource.h"

#include <QMap>
#include <QString>
#include <memory>

// A filter window as the report engine sees it, set up by the test. It starts
// as a typical report's filter: lines by wavelength from 2000 to 2100
// angstroms, Cu and Fe ticked, no lines extension, no local windows.
class FakeReportSource : public IReportSource {
public:
    FakeReportSource()
    {
        // Control texts are kept as a window would return them: numbers as strings, captions with
        // the & of their keyboard shortcut.
        controls = {{1010, QStringLiteral("2000")},
                    {1011, QStringLiteral("2100")},
                    {1014, QStringLiteral("0.00")},
                    {1015, QStringLiteral("12.50")},
                    {1016, QStringLiteral("I")},
                    {1017, QStringLiteral("<III>")},
                    {1018, QStringLiteral("<All sources>")},
                    {1019, QStringLiteral("0.05")},
                    {1020, QStringLiteral("&Nanometers")},
                    {1021, QStringLiteral("An&gstroms")},
                    {1022, QStringLiteral("10")},
                    {1023, QStringLiteral("9000")},
                    {1024, QStringLiteral("0")},
                    {1025, QStringLiteral("5000")},
                    {1041, QStringLiteral("&Overlapping Lines Search")},
                    {1042, QStringLiteral("&Nonoverlapping Lines Search")}};
        AddElement(QStringLiteral("Cu"), true);
        AddElement(QStringLiteral("Fe"), true);
        // Listed but not ticked, so a report that ignores the tick names one element too many.
        AddElement(QStringLiteral("Zn"), false);
        // This replaces the whole table, so it has to come before the rows are added.
        table = FakeRtfTable::WithColumns(true);
        // The cells keep their padding spaces and some have a colour, so the engine meets text
        // that is not trimmed.
        table.AddRow({{QStringLiteral("Cu")},
                      {QStringLiteral("  3247.54          "), FakeRtfTable::Colour::Blue},
                      {QStringLiteral("        I")},
                      {QStringLiteral(" 5000 "), FakeRtfTable::Colour::Red},
                      {QStringLiteral(" 2000 ")}});
        // The symbol carries an asterisk here, so the cell differs from the plain Fe in the
        // element list.
        table.AddRow({{QStringLiteral("Fe*")},
                      {QStringLiteral("  3719.93          ")},
                      {QStringLiteral("        I")},
                      {QStringLiteral(" 1000 ")},
                      {QStringLiteral(" 700 ")}});
    }

    // Tests can call this for further elements; the array takes ownership of the entry. The result
    // table is not changed.
    void AddElement(const QString& symbol, bool checked)
    {
        auto e = std::make_unique<ElementEntry>();
        e->m_strSymbol = symbol;
        e->m_bChecked = checked;
        elements.Add(std::move(e));
    }

    QString GetFilterTitle() const override { return title; }
    QString GetReportTemplatePath() const override { return templatePath; }
    void ClearReportOutdated() override { reportOutdated = false; }
    bool IsInclusive() const override { return inclusive; }
    bool IsByWavelengths() const override { return byWavelengths; }
    bool IsResultByWavelengths() const override { return resultByWavelengths; }
    bool IsLinesExtension() const override { return linesExtension; }
    bool IsOverlapping() const override { return overlapping; }
    bool IsNanometres() const override { return nanometres; }
    const CElementEntryArray& GetFilterElements() const override { return elements; }
    QString GetUserName() const override { return user; }
    // An id that is not in the map gives an empty text.
    QString GetCriteriaControlText(int id) const override { return controls.value(id); }
    QString GetLocalWindowsText() const override { return localWindows; }
    IRtfTableSource& GetResultTable() override { return table; }

    QString title = QStringLiteral("Filter1");
    QString templatePath;
    // Starts as true, so that a call of ClearReportOutdated can be seen.
    bool reportOutdated = true;
    bool inclusive = true;
    bool byWavelengths = true;
    // Separate from byWavelengths, so search order and result order can be set independently.
    bool resultByWavelengths = true;
    bool linesExtension = false;
    bool overlapping = true;
    bool nanometres = false;
    CElementEntryArray elements;
    QString user = QStringLiteral("Admin");
    QMap<int, QString> controls;
    QString localWindows;
    FakeRtfTable table;
};
