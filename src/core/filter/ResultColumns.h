#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CDaoVariant;

// The one table of what a search returns and how the result table shows it:
// the fields of each line table in the order of the search's column list,
// and for each layout its columns with their keys (also their keys in table
// TableHeader), the fields behind each column, its cell format, colours,
// sort fields and rich-text export width.
namespace ResultColumns {

// A field of the search's column list, in order.
struct ResultField {
    const char* name;
    // The SELECT expression when it is not the bare name ("%.3f" takes the
    // unit factor).
    const char* expression;
    // What follows the field in the column list.
    const char* separator;
};

// The fields of the current record, by name.
using FieldReader = std::function<CDaoVariant(const char* field)>;

// What the formats need beyond the record.
struct FormatOptions {
    bool nanometres = false;
    // The document's source text: "(" name ")  -  " description.
    std::function<void(QString&)> formatSource;
};

// Text colours a cell can get, numbered as the rich-text export numbers them.
enum class CellColour { Black = 0, Red = 1, DarkGreen = 2, Blue = 3 };

struct CellStyle {
    CellColour text = CellColour::Black;
    // The row's background: white, or light green for a row marked in Kant.
    bool markedRow = false;
};

struct ResultColumn {
    // The column's name and its key in TableHeader.
    const char* key;
    // The result fields the cell shows.
    QStringList fields;
    // The fields a click on the column sorts by, in order.
    QStringList sortFields;
    // Width in the rich-text export in twips; 0 = never exported.
    int exportWidth;
    QString (*format)(const FieldReader& record, const FormatOptions& options);
    // The cell's colours from its record.
    CellStyle (*style)(const FieldReader& record);
    // The value for other programs (the CSV export): every stored digit of
    // a number, in the display unit for a wavelength, and nothing for a
    // value that is not there (NULL), which the table shows as "-" or 0.
    QString (*exportText)(const FieldReader& record, const FormatOptions& options);
};

// The column list of a search over WaveLengths (byWavelengths) or ElementLines.
const std::vector<ResultField>& Fields(bool byWavelengths);
// The SELECT of a search: "SELECT " + the column list with the unit factor +
// " FROM " + the table "as t1". With waveWrapper, the wavelength's
// expression stands for %1 in it (the column keeps its name).
QString SelectList(bool byWavelengths, double unitFactor, const QString& waveWrapper = QString());

// The columns of LayoutByWavelengths (7) or LayoutByElements (8), by index.
const std::vector<ResultColumn>& Layout(bool byWavelengths);
// The column of a layout; null outside it.
const ResultColumn* Column(bool byWavelengths, int index);
// Export width of a layout column (0 outside the layout).
int ExportWidth(bool byWavelengths, int index);

QColor ColourOf(CellColour colour);
// The background of a row marked in Kant: RGB(230,255,230).
QColor MarkedRowBackground();

// Formats shared with other texts of the result.
// " %-11.3f" in nanometres, " %-12.2f" in Angstroms, every blank doubled.
QString FormatWave(double wave, bool nanometres);
// " %-i ", or " - " for NULL.
QString FormatInteger(const CDaoVariant& value);
// A wavelength of the result (in the display unit) with every digit of the
// stored value: "3217.6407" in angstroms, "321.76407" in nanometres.
QString ExportWave(double wave, bool nanometres);

// The intensity the graph draws a line with: for a line by wavelength its arc
// intensity, or its spark intensity when it has no arc value (the ionised
// stages have spark values only); for a line of elements its brightness
// (pass no spark); 0 when the line has none.
double GraphIntensity(const CDaoVariant& arcOrBright, const CDaoVariant& spark);
// The graph's intensity-axis caption, which says what GraphIntensity draws.
QString GraphIntensityCaption(bool byWavelengths);

} // namespace ResultColumns
