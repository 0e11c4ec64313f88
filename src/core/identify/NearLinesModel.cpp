/*
 * Turns a list of found lines into the cells, headings, tool tips and copied text of a table view.
 * SetLines replaces the lines, the kind of table and the unit together, and everything shown is
 * worked out from these three on request. The first four columns are the same for both kinds of
 * table; beyond them a column number has a meaning only together with the kind. CellText is the
 * one source of cell contents, so copied rows read the same as the view.
 */
#include "identify/NearLinesModel.h"

#include "identify/LinePrecision.h"
#include "platform/Helpers.h"

#include <QStringList>
#include <algorithm>

namespace {
// Each list ends with its number of columns: 7 here, 8 for the other table.
enum WaveColumn { kElement, kStage, kWave, kDistance, kArc, kSpark, kWaveReference, kWaveColumns };
// Starts at 4 to follow the four shared columns. Numbers from there on overlap: 5 is Spark in one
// table and brightness in the other, so the code must look at the table first.
enum ElementColumn { kExcitation = 4, kBright, kSource, kElementReference, kElementColumns };

// A dash marks a value that is not given, as distinct from a stored 0.
QString Optional(const std::optional<long long>& v)
{
    return v ? QString::number(*v) : QStringLiteral("-");
}

QString Optional(const std::optional<double>& v, int decimals)
{
    return v ? QString::number(*v, 'f', decimals) : QStringLiteral("-");
}

QString StageText(const NearLine& l)
{
    QString text = RomanNumeral(l.stage);
    if (l.stageDoubtful)
        text += QLatin1Char('*');
    // Further stages follow after commas: a doubtful first stage with a second gives "I*, II". If
    // the first has no numeral, a dash holds its place, as in "-, II", so that the second is not
    // read as the first.
    for (int more : {l.stage2, l.stage3})
        if (more > 0)
            text += (text.isEmpty() ? QStringLiteral("-, ") : QStringLiteral(", ")) + RomanNumeral(more);
    return text;
}
} // namespace

CNearLinesModel::CNearLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

void CNearLinesModel::SetLines(std::vector<NearLine> lines, LineTable table, bool nanometres)
{
    // The table decides the number of columns and the unit appears in the headings, so all three
    // fields change inside one reset. A view then drops its old indexes and asks for everything
    // again.
    beginResetModel();
    m_lines = std::move(lines);
    m_table = table;
    m_bNanometres = nanometres;
    endResetModel();
}

int CNearLinesModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows; a cell has no children, as Qt expects of a flat table.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int CNearLinesModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_table == LineTable::WaveLengths ? int(kWaveColumns) : int(kElementColumns);
}

QString CNearLinesModel::CellText(int row, int column) const
{
    if (row < 0 || row >= int(m_lines.size()))
        return QString();
    const NearLine& l = m_lines[size_t(row)];
    switch (column) {
    case kElement:
        return l.element;
    case kStage:
        return StageText(l);
    case kWave:
        return LinePrecision::WaveText(l.wave, l.decimals, m_bNanometres);
    case kDistance:
        return LinePrecision::DistanceText(l.distance, m_bNanometres);
    default:
        break;
    }
    // The shared columns have returned by now, so the number left is read by the kind of table. A
    // number neither list knows gives an empty text.
    if (m_table == LineTable::WaveLengths) {
        switch (column) {
        case kArc:
            return Optional(l.arc);
        case kSpark:
            return Optional(l.spark);
        case kWaveReference:
            return l.snoska;
        default:
            return QString();
        }
    }
    switch (column) {
    case kExcitation:
        return Optional(l.excitation, 2);
    case kBright:
        // Up to 12 significant digits without trailing zeros: 150 shows as "150" and 0.5 as "0.5".
        return l.bright ? QString::number(*l.bright, 'g', 12) : QStringLiteral("-");
    case kSource:
        return l.source;
    case kElementReference:
        return l.snoska;
    default:
        return QString();
    }
}

QString CNearLinesModel::RowsText(std::vector<int> rows) const
{
    // The sort has to come first, as unique removes only equal neighbours: 3, 1, 3 becomes 1, 3, 3
    // and then 1, 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QString text;
    for (int row : rows) {
        // A row outside the list is left out altogether; CellText would return empty cells for it,
        // and the text would gain a line of bare tabs.
        if (row < 0 || row >= int(m_lines.size()))
            continue;
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << CellText(row, c);
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QVariant CNearLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    // Columns 2 to 5 hold numbers in both tables and go to the right. Column 6 is text in either,
    // the reference or the light source, and column 7 exists only for Lines of Elements, where it
    // is text as well.
    if (role == Qt::TextAlignmentRole && index.column() >= kWave && index.column() != kWaveReference &&
        !(m_table == LineTable::ElementLines && index.column() >= kSource))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The tolerance is taken from the row because it can differ from line to line when each is
    // matched by its own precision.
    if (role == Qt::ToolTipRole && index.column() == kDistance)
        return QStringLiteral("Within \u00b1%1 %2")
            .arg(LinePrecision::WaveText(m_lines[size_t(index.row())].tolerance, 0, m_bNanometres),
                 m_bNanometres ? QStringLiteral("nm") : QStringLiteral("\u00c5"));
    return QVariant();
}

QVariant CNearLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings and other roles are left to Qt, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString unit = m_bNanometres ? QStringLiteral("nm") : QStringLiteral("\u00c5");
    switch (section) {
    case kElement:
        return QStringLiteral("Element");
    case kStage:
        return QStringLiteral("Stage");
    case kWave:
        return QStringLiteral("Wavelength, %1").arg(unit);
    case kDistance:
        return QStringLiteral("Distance, %1").arg(unit);
    default:
        break;
    }
    // As in CellText, the table has to be known before a number from 4 on can be named; both
    // places must follow a change to the column lists.
    if (m_table == LineTable::WaveLengths) {
        switch (section) {
        case kArc:
            return QStringLiteral("Arc");
        case kSpark:
            return QStringLiteral("Spark");
        case kWaveReference:
            return QStringLiteral("Reference");
        default:
            return QVariant();
        }
    }
    switch (section) {
    case kExcitation:
        return QStringLiteral("Excitation, eV");
    case kBright:
        return QStringLiteral("Brightness");
    case kSource:
        return QStringLiteral("Light Source");
    case kElementReference:
        return QStringLiteral("Reference");
    default:
        return QVariant();
    }
}
