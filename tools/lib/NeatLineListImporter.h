#pragma once

#include "LineRecord.h"

#include <QString>

// Reads neat's complete_line_list: rows "wavelength & species & multiplet &
// lower term & upper term & g1 & g2". Species are written "O II", "[O III]"
// (forbidden), "C III]" (semi-forbidden), "N I ?" (doubtful identification),
// a trailing "b" marks a blended feature and names such as "BalmerCont" a
// continuum edge; blends and edges are left out. Wavelengths are in Å, in
// vacuum below 2000 Å and in air above, except the mid-infrared
// fine-structure lines at the head of the list, which neat gives in
// micrometres (values below 1000) and which are vacuum wavelengths.
class CNeatLineListImporter {
public:
    void ImportFile(const QString& path, const LineSink& sink, ImportReport& report);
    void ImportText(const QString& text, const QString& fileName, const LineSink& sink, ImportReport& report);
};
