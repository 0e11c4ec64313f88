#pragma once

#include "FakeRtfTable.h"
#include "filter/ElementEntryArray.h"
#include "reports/ReportSource.h"

#include <QMap>
#include <QString>
#include <memory>

// A filter window as the report engine sees it, set up by the test. It starts
// as the worked example of a report: lines by wavelength from 2000 to 2100
// angstroms, Cu and Fe ticked, no lines extension, no local windows.
class FakeReportSource : public IReportSource {
public:
    FakeReportSource()
    {
        controls = {{1010, "2000"},
                    {1011, "2100"},
                    {1014, "0.00"},
                    {1015, "12.50"},
                    {1016, "I"},
                    {1017, "<III>"},
                    {1018, "<All sources>"},
                    {1019, "0.05"},
                    {1020, "&Nanometers"},
                    {1021, "An&gstroms"},
                    {1022, "10"},
                    {1023, "9000"},
                    {1024, "0"},
                    {1025, "5000"},
                    {1041, "&Overlapping Lines Search"},
                    {1042, "&Nonoverlapping Lines Search"}};
        AddElement("Cu", true);
        AddElement("Fe", true);
        AddElement("Zn", false);
        table = FakeRtfTable::WithColumns(true);
        table.AddRow({{"Cu"},
                      {"  3247.54          ", FakeRtfTable::Colour::Blue},
                      {"        I"},
                      {" 5000 ", FakeRtfTable::Colour::Red},
                      {" 2000 "}});
        table.AddRow({{"Fe*"}, {"  3719.93          "}, {"        I"}, {" 1000 "}, {" 700 "}});
    }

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
    QString GetCriteriaControlText(int id) const override { return controls.value(id); }
    QString GetLocalWindowsText() const override { return localWindows; }
    IRtfTableSource& GetResultTable() override { return table; }

    QString title = "Filter1";
    QString templatePath;
    bool reportOutdated = true;
    bool inclusive = true;
    bool byWavelengths = true;
    bool resultByWavelengths = true;
    bool linesExtension = false;
    bool overlapping = true;
    bool nanometres = false;
    CElementEntryArray elements;
    QString user = "Admin";
    QMap<int, QString> controls;
    QString localWindows;
    FakeRtfTable table;
};
