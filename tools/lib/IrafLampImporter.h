#pragma once

#include "LineRecord.h"

#include <QString>
#include <vector>

// Reads the comparison-lamp line lists of iraf-noao (noao/lib/linelists).
// Most of them give one line per row, the air wavelength in Å first, then
// the species ("FeI", "ArII", "NeI(3)"; "AI", "AII" in the older argon
// notation) and free comments; rows without a species cannot say which
// element they belong to and are left out, and so are blended features. The
// lists of a lamp of one gas give the wavelength and a relative intensity,
// no species: their lines are that gas's. The lamp is the light source of
// its lines.
class CIrafLampImporter {
public:
    struct Lamp {
        const char* file;
        const char* source;      // Source.Name
        const char* description; // Source.Description
        // The element of every line of a one-gas lamp's list; null for the
        // lists that label each line with its species.
        const char* element = nullptr;
        AirVacuum::Medium medium = AirVacuum::Medium::Air;
    };
    // The lamp lists that say which element each line belongs to.
    static const std::vector<Lamp>& Lamps();

    void ImportFile(const QString& path, const Lamp& lamp, const LineSink& sink, ImportReport& report);
    // A list that labels its lines with their species.
    void ImportText(const QString& text, const QString& fileName, const QString& source, const LineSink& sink,
                    ImportReport& report);
    // A one-gas lamp's list: wavelength and intensity, "B" in place of the
    // intensity for a blend.
    void ImportElementText(const QString& text, const QString& fileName, const QString& source, const QString& element,
                           AirVacuum::Medium medium, const LineSink& sink, ImportReport& report);
};
