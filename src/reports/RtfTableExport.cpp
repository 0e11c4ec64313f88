#include "reports/RtfTableExport.h"

#include "platform/ResourceString.h"
#include "platform/RtfEscape.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {
constexpr int kMaxRows = 100;
constexpr int kMaxCaption = 255;

// 0 black, 1 red, 2 dark green, 3 blue; any other colour is written black.
int ColourIndex(const QColor& c)
{
    const QRgb rgb = c.rgb() & 0xFFFFFF;
    switch (rgb) {
    case 0xFF0000:
        return 1;
    case 0x006E00:
        return 2;
    case 0x0000FF:
        return 3;
    default:
        return 0;
    }
}
} // namespace

int ExportWidth(IRtfTableSource::Layout layout, int column)
{
    static constexpr int kByWavelengths[] = {1200, 1800, 1700, 1600, 1600, 1600, 0};
    static constexpr int kByElements[] = {900, 1300, 1170, 2600, 1000, 0, 2710, 0};
    if (column < 0)
        return 0;
    if (layout == IRtfTableSource::LayoutByWavelengths)
        return column < static_cast<int>(std::size(kByWavelengths)) ? kByWavelengths[column] : 0;
    return column < static_cast<int>(std::size(kByElements)) ? kByElements[column] : 0;
}

void BuildRtfDocument(IRtfTableSource& table, QByteArray& rtf, int nColourBase)
{
    rtf = "\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204{\\*\\fname Arial;}Arial CYR;}}";
    if (!table.IsTableEnabled()) {
        rtf += " \\cf" + QByteArray::number(nColourBase + 1) + " \\fs14 ";
        rtf += RtfEscape(LoadResString(61287));
        rtf += " \\par}";
        return;
    }

    const IRtfTableSource::Layout layout = table.GetLayout();
    std::vector<int> columns;
    QByteArray tabs = "\\pard\\nowidctlpar";
    QByteArray head = " \\f0\\fs16 ";
    int x = 60;
    for (int c = 0; c < table.GetColumnCount(); ++c) {
        const QString caption = table.GetColumnCaption(c).left(kMaxCaption).trimmed();
        const int w = ExportWidth(layout, c);
        if (table.GetColumnWidth(c) == 0 || w < 1)
            continue;
        columns.push_back(c);
        head += "\n" + RtfEscape(caption) + "\\tab";
        x += w;
        tabs += "\\tx" + QByteArray::number(x);
    }
    const QByteArray rule = "\\f0\\fs16" + QByteArray(x / 60, '-') + "\\par";
    rtf += tabs + rule + head + "\\par" + rule;

    const int rows = std::min(table.GetRowCount(), kMaxRows);
    for (int r = 0; r < rows; ++r) {
        QByteArray line = "\\f0\\fs16";
        for (int c : columns) {
            QColor colour(Qt::black);
            QString s = table.GetCellText(r, c, colour);
            if (layout == IRtfTableSource::LayoutByElements && c == 6) {
                // The source's name in brackets and the dash after it; its
                // description stays.
                const QString name = s.left(6);
                if (!name.isEmpty())
                    s.remove(name);
                s.remove(QLatin1Char('-'));
            }
            s.replace(QLatin1String("  "), QLatin1String(" "));
            s = s.trimmed();
            line += " \\cf" + QByteArray::number(nColourBase + ColourIndex(colour)) + " " + RtfEscape(s) + "\\tab";
        }
        line += "\\par";
        rtf += line;
    }
    rtf += rule + "\\par}";
}
