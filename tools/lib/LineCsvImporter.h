#pragma once

#include "LineRecord.h"

#include <QString>
#include <QStringList>

// Reads CSV line lists of the NIST ASD as others exported them:
//   element,wavelength,intensity,acc,state,source,reference,unit
// with an optional header line (also commented, "#element,..."), fields in
// double quotes where they hold commas. Wavelengths are in vacuum, in the
// unit of the last field ("A" or "nm"); state is the ionisation stage.
// The export turned unknown intensities into 0, so 0 is read as unknown.
class CLineCsvImporter {
public:
    void ImportFile(const QString& path, const LineSink& sink, ImportReport& report);
    // Every *.csv file of a folder in name order; MkDbError when there is none.
    void ImportFolder(const QString& folder, const LineSink& sink, ImportReport& report);
    void ImportText(const QString& text, const QString& fileName, const LineSink& sink, ImportReport& report);

    // Splits one CSV record into its fields; false on an unclosed quote.
    static bool SplitRecord(const QString& line, QStringList& fields);
};
