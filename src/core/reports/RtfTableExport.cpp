/*
 * Turns the on-screen result table into a fragment of rich text. One pass over the list's columns
 * picks those to print and builds their tab stops and captions together, so that the two stay in
 * step. A second pass writes the rows, one paragraph each, fetching cells for the same chosen
 * columns. An outdated table returns early, before any column or cell is read.
 */
#include "reports/RtfTableExport.h"

#include "platform/ResourceString.h"
#include "platform/RtfEscape.h"
#include "platform/RtfReader.h"
#include "resources/ResourceIds.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kMaxCaption = 255;
// The layout column whose cells carry the source's name before its description.
constexpr int kSourceColumn = 6;
} // namespace

void BuildRtfDocument(IRtfTableSource& table, QByteArray& rtf, int nColourBase)
{
    rtf = "\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204{\\*\\fname Arial;}Arial CYR;}}";
    if (!table.IsTableEnabled()) {
        rtf += " \\cf" + QByteArray::number(nColourBase + 1) + " \\fs14 ";
        rtf += RtfEscape(LoadResString(IDS_TABLE_OUTDATED));
        rtf += " \\par}";
        return;
    }

    const bool byWavelengths = table.IsResultByWavelengths();
    std::vector<int> columns;
    QByteArray tabs = "\\pard\\nowidctlpar";
    QByteArray head = "\\f0\\fs16 ";
    int x = 60;
    for (int c = 0; c < table.GetColumnCount(); ++c) {
        const QString caption = table.GetColumnCaption(c).left(kMaxCaption).trimmed();
        const int w = ResultColumns::ExportWidth(byWavelengths, table.GetLayoutIndex(c));
        // A skipped column leaves x alone, so the next one closes up without a gap.
        if (table.GetColumnWidth(c) == 0 || w < 1)
            continue;
        columns.push_back(c);
        // The line break also ends the control word before it; a caption "Arc" directly after
        // "\tab" would read as "\tabArc".
        head += "\n" + RtfEscape(caption) + "\\tab";
        x += w;
        tabs += "\\tx" + QByteArray::number(x);
    }
    // Each line starts with the mark of its part of the table.
    const QByteArray heading = CRtfReader::kTableHeadingMark;
    const QByteArray body = CRtfReader::kTableBodyMark;
    // One dash for each 60 units of table width: export widths 600 and 1200 give x = 1860 and 31
    // dashes.
    const QByteArray rule = "\\f0\\fs16" + QByteArray(x / 60, '-') + "\\par";
    rtf += tabs + heading + rule + heading + head + "\\par" + heading + rule;

    const int rows = std::min(table.GetRowCount(), kRtfTableMaxRows);
    for (int r = 0; r < rows; ++r) {
        QByteArray line = body + "\\f0\\fs16";
        for (int c : columns) {
            ResultColumns::CellColour colour = ResultColumns::CellColour::Black;
            QString s = table.GetCellText(r, c, colour);
            if (!byWavelengths && table.GetLayoutIndex(c) == kSourceColumn) {
                // The source's name in brackets and the dash after it; its
                // description stays.
                const QString name = s.left(6);
                if (!name.isEmpty())
                    s.remove(name);
                s.remove(QLatin1Char('-'));
            }
            s.replace(QLatin1String("  "), QLatin1String(" "));
            s = s.trimmed();
            // The blank after the colour number ends the control word; without it, colour 3 and a
            // cell "12" would read as "\cf312".
            line += " \\cf" + QByteArray::number(nColourBase + static_cast<int>(colour)) + " " + RtfEscape(s) + "\\tab";
        }
        line += "\\par";
        rtf += line;
    }
    rtf += body + rule + "\\par}";
}
