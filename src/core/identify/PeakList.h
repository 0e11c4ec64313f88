#pragma once

#include "data/AirVacuum.h"

#include <QString>
#include <optional>
#include <vector>

// The unit of typed and listed wavelengths, as the program's unit switch.
enum class WaveUnit { Angstrom, Nanometre };

inline double AngstromsPerUnit(WaveUnit unit)
{
    return unit == WaveUnit::Nanometre ? 10.0 : 1.0;
}
// "Å" or "nm".
QString WaveUnitName(WaveUnit unit);

// How a peak list gives its wavelengths.
struct PeakListFormat {
    WaveUnit unit = WaveUnit::Angstrom;
    AirVacuum::Medium medium = AirVacuum::Medium::Air;
};

// One measured peak.
struct Peak {
    int lineNo = 0;                  // its line in the file or text, from 1
    double given = 0;                // as written, in the list's unit and medium
    std::optional<double> intensity; // as written, when given
    double angstrom = 0;             // in Å by the database's convention: air above 2000 Å, vacuum below
};

// A row that was left out, with why.
struct BadRow {
    int lineNo = 0;
    QString text;   // the row as written, trimmed (cut to 60 characters)
    QString reason; // "\"3247,5\" is not a number"
};

// A list of measured peaks read from a file or from text (the clipboard).
//
// One peak per line: a wavelength and, optionally, an intensity, separated by
// a comma (CSV), a semicolon, a tab or blanks; the separator is taken from
// the first data row. Fields may be quoted; empty fields at the end of a row
// are ignored. Blank lines and lines starting with "#" are skipped, and so
// are header lines (text starting with a letter) before the first data row.
// Numbers are written with a decimal point, optionally with an exponent.
// Every other row is a bad row: reported with its line number and why, and
// left out, never guessed. A wavelength in vacuum is converted as the
// importers convert the line lists (Peck and Reeder), so that a peak and the
// lines it is compared with follow the same convention.
class CPeakList {
public:
    CPeakList() = default;

    // Reads the text; its peaks and bad rows replace what the list held.
    void Parse(const QString& text, const PeakListFormat& format);
    // Reads a file. False, with the message naming the file, when it cannot
    // be read, is not text, or holds no peak (its bad rows are kept then).
    bool ReadFile(const QString& path, const PeakListFormat& format, QString* error);
    // The message for a list without peaks, naming where it came from.
    QString EmptyMessage() const;

    const std::vector<Peak>& Peaks() const { return m_peaks; }
    const std::vector<BadRow>& BadRows() const { return m_badRows; }
    const PeakListFormat& Format() const { return m_format; }
    int HeaderLines() const { return m_nHeaderLines; }
    // The file the list was read from, or "the clipboard".
    const QString& SourceName() const { return m_strSource; }
    void SetSourceName(const QString& name) { m_strSource = name; }

    // "Line 7: "3247,5" is not a number; the row is left out."
    static QString BadRowMessage(const BadRow& row);
    // The peaks' wavelengths in Å by the database's convention, in list order.
    std::vector<double> Angstroms() const;

    // A number as the list writes it: digits with an optional decimal point,
    // sign and exponent; nothing else (no decimal comma, no "nan").
    static std::optional<double> ReadNumber(const QString& field);

private:
    void ReadRow(int lineNo, const QString& row, QChar separator);

    PeakListFormat m_format;
    std::vector<Peak> m_peaks;
    std::vector<BadRow> m_badRows;
    int m_nHeaderLines = 0;
    QString m_strSource;
};
