#pragma once

#include <array>

// The 110 elements of atomic numbers 1 to 110 as the periodic table places
// them: IUPAC group 1..18 and period; the lanthanides after lanthanum and the
// actinides after actinium carry group 3, so the periodic table draws them in
// its two extra rows. The metal class follows the element families of the
// Blue Obelisk element repository (bodr): metalloids B, Si, Ge, As, Sb, Te,
// Po; non-metals H, C, N, O, P, S, Se, the halogens and the noble gases.
struct StandardElement {
    int z;
    const char* symbol;
    const char* name;
    int group;
    int period;
    int metal; // 1 metal, 0 metalloid, -1 non-metal
};

constexpr int kStandardElementCount = 110;
const std::array<StandardElement, kStandardElementCount>& StandardElements();
// The element of a symbol (exact spelling, "Fe"), or null.
const StandardElement* FindStandardElement(const char* symbol);
// The element of a symbol in any letter case ("FE", "fe"), or null.
const StandardElement* FindStandardElementNoCase(const char* symbol);

// The English captions of the result columns, by TableHeader key, for the
// eleven keys the result table asks for.
struct StandardCaption {
    const char* key;
    const char* english;
};
const std::array<StandardCaption, 11>& StandardCaptions();
