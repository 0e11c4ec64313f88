#pragma once

#include "reports/RtfTableSource.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// A result table as the report sees it, filled by the test.
class FakeRtfTable : public IRtfTableSource {
public:
    struct Cell {
        QString text;
        QColor colour = Qt::black;
    };

    bool enabled = true;
    Layout layout = LayoutByWavelengths;
    QStringList captions;
    std::vector<int> widths;
    std::vector<std::vector<Cell>> rows;

    // The seven columns of lines by wavelength or the eight of lines of
    // elements, captioned as the lines database stores them, all visible.
    static FakeRtfTable WithColumns(Layout layout)
    {
        FakeRtfTable t;
        t.layout = layout;
        if (layout == LayoutByWavelengths)
            t.captions = {"  Element  ", "  Wave  ", "  Ionisation  ", "  Arc  ", "  Spark  ", "  Gas  ", "  Snoska  "};
        else
            t.captions = {"  Element  ", "  Wave  ", "  Ionisation  ", "  Excitation  ",
                          "  Bright  ",  "  E1  ",   "  Source  ",     "  Snoska  "};
        t.widths.assign(static_cast<size_t>(t.captions.size()), 80);
        return t;
    }

    void AddRow(std::vector<Cell> cells) { rows.push_back(std::move(cells)); }

    bool IsTableEnabled() const override { return enabled; }
    Layout GetLayout() const override { return layout; }
    int GetColumnCount() const override { return static_cast<int>(captions.size()); }
    QString GetColumnCaption(int column) const override { return captions.value(column); }
    int GetColumnWidth(int column) const override { return widths.at(static_cast<size_t>(column)); }
    int GetRowCount() const override { return static_cast<int>(rows.size()); }
    QString GetCellText(int row, int column, QColor& textColour) override
    {
        const auto& r = rows.at(static_cast<size_t>(row));
        if (column >= static_cast<int>(r.size())) {
            textColour = Qt::black;
            return QStringLiteral(" ");
        }
        textColour = r[static_cast<size_t>(column)].colour;
        return r[static_cast<size_t>(column)].text;
    }
};
