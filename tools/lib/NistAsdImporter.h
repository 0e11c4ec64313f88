#pragma once

#include "LineRecord.h"

#include <QString>
#include <QStringList>

// Reads the text output of the NIST ASD lines form ("ASCII" output, one or
// more spectra per file): header blocks whose "|" marks give the column
// positions, then fixed-width rows. The columns are found by their headings
// ("Wavelength ... Air (nm)", "Rel. Int.", "Ei", "Ek", "Line Refs"), so the
// optional columns of the form may be on or off. Every header block states
// the medium and unit of the wavelengths below it.
class CNistAsdImporter {
public:
    // Imports one file; adds what it read and did to report.
    void ImportFile(const QString& path, const LineSink& sink, ImportReport& report);
    // Imports every *.txt file of a folder, in name order. Raises MkDbError
    // when the folder does not exist or holds no such file.
    void ImportFolder(const QString& folder, const LineSink& sink, ImportReport& report);
    // The same on text already in memory (fileName only names it in reports).
    void ImportText(const QString& text, const QString& fileName, const LineSink& sink, ImportReport& report);

private:
    struct Column {
        int begin = 0;
        int end = 0;
        QString heading;
    };
    void ReadHeader(const QStringList& lines);
    void ParseRow(const QString& row, const QString& fileName, long long lineNo, const LineSink& sink,
                  ImportReport& report);
    QString Field(const QString& row, int column) const;

    std::vector<Column> m_columns;
    int m_nSpectrum = -1, m_nWave = -1, m_nRitz = -1, m_nIntensity = -1, m_nLower = -1, m_nUpper = -1, m_nRefs = -1;
    double m_fWaveFactor = 10.0;  // to Å
    bool m_bWavenumber = false;   // the column holds cm-1
    double m_fEnergyFactor = 1.0; // to eV
    int m_nMedium = -1;           // -1 by the ASD convention, else AirVacuum::Medium
    QString m_strHeaderSpectrum;
};
