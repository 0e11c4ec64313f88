#pragma once

#include "LineRecord.h"

#include <QString>
#include <vector>

// Reads the comparison-lamp line lists of iraf-noao (noao/lib/linelists):
// one line per row, the air wavelength in Å first, then the species
// ("FeI", "ArII", "NeI(3)"; "AI", "AII" in the older argon notation) and
// free comments. The lamp is the light source of its lines. Rows without a
// species cannot say which element they belong to and are left out, and so
// are blended features.
class CIrafLampImporter {
public:
    struct Lamp {
        const char* file;
        const char* source;      // Source.Name
        const char* description; // Source.Description
    };
    // The lamp lists that label their lines with species.
    static const std::vector<Lamp>& Lamps();

    void ImportFile(const QString& path, const QString& source, const LineSink& sink, ImportReport& report);
    void ImportText(const QString& text, const QString& fileName, const QString& source, const LineSink& sink,
                    ImportReport& report);
};
