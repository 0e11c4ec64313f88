/*
 * Stands in for a result table by answering the IRtfTableSource calls from plain public members
 * that a test sets directly. WithColumns prepares captions, layout indexes and widths, AddRow
 * appends the data, and the overrides only read these members. The number of captions is the
 * column count, so layoutIndex and widths need an entry for each caption.
 */
#pragma once

#include "reports/RtfTableSource.h"

#include <QString>
#include <QStringList>
#include <vector>

// A result table as the report sees it, filled by the test.
class FakeRtfTable : public IRtfTableSource {
public:
    using Colour = ResultColumns::CellColour;
    struct Cell {
        QString text;
        Colour colour = Colour::Black;
    };

    bool enabled = true;
    bool byWavelengths = true;
    QStringList captions;
    // The layout column of each list column; by default the same index.
    std::vector<int> layoutIndex;
    std::vector<int> widths;
    std::vector<std::vector<Cell>> rows;

    // The seven columns of lines by wavelength or the eight of lines of
    // elements, captioned as the lines database stores them, all visible.
    static FakeRtfTable WithColumns(bool byWavelengths)
    {
        FakeRtfTable t;
        t.byWavelengths = byWavelengths;
        if (byWavelengths)
            t.captions = {QStringLiteral("  Element  "), QStringLiteral("  Wave  "),  QStringLiteral("  Ionisation  "),
                          QStringLiteral("  Arc  "),     QStringLiteral("  Spark  "), QStringLiteral("  Gas  "),
                          QStringLiteral("  Snoska  ")};
        else
            t.captions = {QStringLiteral("  Element  "),    QStringLiteral("  Wave  "),
                          QStringLiteral("  Ionisation  "), QStringLiteral("  Excitation  "),
                          QStringLiteral("  Bright  "),     QStringLiteral("  E1  "),
                          QStringLiteral("  Source  "),     QStringLiteral("  Snoska  ")};
        // Identity mapping: with seven captions the indexes run from 0 to 6.
        for (int c = 0; c < t.captions.size(); ++c)
            t.layoutIndex.push_back(c);
        t.widths.assign(static_cast<size_t>(t.captions.size()), 80);
        return t;
    }

    void AddRow(std::vector<Cell> cells) { rows.push_back(std::move(cells)); }

    bool IsTableEnabled() const override { return enabled; }
    bool IsResultByWavelengths() const override { return byWavelengths; }
    int GetColumnCount() const override { return static_cast<int>(captions.size()); }
    int GetLayoutIndex(int column) const override { return layoutIndex.at(static_cast<size_t>(column)); }
    // An index out of range gives an empty caption here, while the layout index and width getters
    // throw through at().
    QString GetColumnCaption(int column) const override { return captions.value(column); }
    int GetColumnWidth(int column) const override { return widths.at(static_cast<size_t>(column)); }
    int GetRowCount() const override { return static_cast<int>(rows.size()); }
    QString GetCellText(int row, int column, Colour& colour) override
    {
        const auto& r = rows.at(static_cast<size_t>(row));
        // A row may hold fewer cells than there are columns. With two cells given, column 2 and
        // those after it read as one black blank, so a test can fill just the columns it looks at.
        if (column >= static_cast<int>(r.size())) {
            colour = Colour::Black;
            return QStringLiteral(" ");
        }
        // The colour goes out through the reference and has to be set on both paths, or the caller
        // would keep the previous cell's colour.
        colour = r[static_cast<size_t>(column)].colour;
        return r[static_cast<size_t>(column)].text;
    }
};
