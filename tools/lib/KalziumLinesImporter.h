#pragma once

#include "LineRecord.h"

#include <QString>

// Reads the NIST strong lines that kalzium-data ships as spectra.xml: one
// <spectrum id="eZ"> per element of atomic number Z, each <peak> with the
// relative intensity in xValue and the wavelength in yValue (yUnits
// "units:ang" or "units:nm"). The list keeps the NIST convention, vacuum below
// 2000 Å and air above, and gives no ionisation stage.
class CKalziumLinesImporter {
public:
    void ImportFile(const QString& path, const LineSink& sink, ImportReport& report);
    void ImportText(const QByteArray& xml, const QString& fileName, const LineSink& sink, ImportReport& report);
};
