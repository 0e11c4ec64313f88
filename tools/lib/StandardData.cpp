#include "StandardData.h"

#include <cstring>
#include <strings.h>

namespace {
constexpr std::array<StandardElement, kStandardElementCount> kElements = {{
    {1, "H", "Hydrogen", 1, 1, -1},      {2, "He", "Helium", 18, 1, -1},        {3, "Li", "Lithium", 1, 2, 1},
    {4, "Be", "Beryllium", 2, 2, 1},     {5, "B", "Boron", 13, 2, 0},           {6, "C", "Carbon", 14, 2, -1},
    {7, "N", "Nitrogen", 15, 2, -1},     {8, "O", "Oxygen", 16, 2, -1},         {9, "F", "Fluorine", 17, 2, -1},
    {10, "Ne", "Neon", 18, 2, -1},       {11, "Na", "Sodium", 1, 3, 1},         {12, "Mg", "Magnesium", 2, 3, 1},
    {13, "Al", "Aluminium", 13, 3, 1},   {14, "Si", "Silicon", 14, 3, 0},       {15, "P", "Phosphorus", 15, 3, -1},
    {16, "S", "Sulfur", 16, 3, -1},      {17, "Cl", "Chlorine", 17, 3, -1},     {18, "Ar", "Argon", 18, 3, -1},
    {19, "K", "Potassium", 1, 4, 1},     {20, "Ca", "Calcium", 2, 4, 1},        {21, "Sc", "Scandium", 3, 4, 1},
    {22, "Ti", "Titanium", 4, 4, 1},     {23, "V", "Vanadium", 5, 4, 1},        {24, "Cr", "Chromium", 6, 4, 1},
    {25, "Mn", "Manganese", 7, 4, 1},    {26, "Fe", "Iron", 8, 4, 1},           {27, "Co", "Cobalt", 9, 4, 1},
    {28, "Ni", "Nickel", 10, 4, 1},      {29, "Cu", "Copper", 11, 4, 1},        {30, "Zn", "Zinc", 12, 4, 1},
    {31, "Ga", "Gallium", 13, 4, 1},     {32, "Ge", "Germanium", 14, 4, 0},     {33, "As", "Arsenic", 15, 4, 0},
    {34, "Se", "Selenium", 16, 4, -1},   {35, "Br", "Bromine", 17, 4, -1},      {36, "Kr", "Krypton", 18, 4, -1},
    {37, "Rb", "Rubidium", 1, 5, 1},     {38, "Sr", "Strontium", 2, 5, 1},      {39, "Y", "Yttrium", 3, 5, 1},
    {40, "Zr", "Zirconium", 4, 5, 1},    {41, "Nb", "Niobium", 5, 5, 1},        {42, "Mo", "Molybdenum", 6, 5, 1},
    {43, "Tc", "Technetium", 7, 5, 1},   {44, "Ru", "Ruthenium", 8, 5, 1},      {45, "Rh", "Rhodium", 9, 5, 1},
    {46, "Pd", "Palladium", 10, 5, 1},   {47, "Ag", "Silver", 11, 5, 1},        {48, "Cd", "Cadmium", 12, 5, 1},
    {49, "In", "Indium", 13, 5, 1},      {50, "Sn", "Tin", 14, 5, 1},           {51, "Sb", "Antimony", 15, 5, 0},
    {52, "Te", "Tellurium", 16, 5, 0},   {53, "I", "Iodine", 17, 5, -1},        {54, "Xe", "Xenon", 18, 5, -1},
    {55, "Cs", "Caesium", 1, 6, 1},      {56, "Ba", "Barium", 2, 6, 1},         {57, "La", "Lanthanum", 3, 6, 1},
    {58, "Ce", "Cerium", 3, 6, 1},       {59, "Pr", "Praseodymium", 3, 6, 1},   {60, "Nd", "Neodymium", 3, 6, 1},
    {61, "Pm", "Promethium", 3, 6, 1},   {62, "Sm", "Samarium", 3, 6, 1},       {63, "Eu", "Europium", 3, 6, 1},
    {64, "Gd", "Gadolinium", 3, 6, 1},   {65, "Tb", "Terbium", 3, 6, 1},        {66, "Dy", "Dysprosium", 3, 6, 1},
    {67, "Ho", "Holmium", 3, 6, 1},      {68, "Er", "Erbium", 3, 6, 1},         {69, "Tm", "Thulium", 3, 6, 1},
    {70, "Yb", "Ytterbium", 3, 6, 1},    {71, "Lu", "Lutetium", 3, 6, 1},       {72, "Hf", "Hafnium", 4, 6, 1},
    {73, "Ta", "Tantalum", 5, 6, 1},     {74, "W", "Tungsten", 6, 6, 1},        {75, "Re", "Rhenium", 7, 6, 1},
    {76, "Os", "Osmium", 8, 6, 1},       {77, "Ir", "Iridium", 9, 6, 1},        {78, "Pt", "Platinum", 10, 6, 1},
    {79, "Au", "Gold", 11, 6, 1},        {80, "Hg", "Mercury", 12, 6, 1},       {81, "Tl", "Thallium", 13, 6, 1},
    {82, "Pb", "Lead", 14, 6, 1},        {83, "Bi", "Bismuth", 15, 6, 1},       {84, "Po", "Polonium", 16, 6, 0},
    {85, "At", "Astatine", 17, 6, -1},   {86, "Rn", "Radon", 18, 6, -1},        {87, "Fr", "Francium", 1, 7, 1},
    {88, "Ra", "Radium", 2, 7, 1},       {89, "Ac", "Actinium", 3, 7, 1},       {90, "Th", "Thorium", 3, 7, 1},
    {91, "Pa", "Protactinium", 3, 7, 1}, {92, "U", "Uranium", 3, 7, 1},         {93, "Np", "Neptunium", 3, 7, 1},
    {94, "Pu", "Plutonium", 3, 7, 1},    {95, "Am", "Americium", 3, 7, 1},      {96, "Cm", "Curium", 3, 7, 1},
    {97, "Bk", "Berkelium", 3, 7, 1},    {98, "Cf", "Californium", 3, 7, 1},    {99, "Es", "Einsteinium", 3, 7, 1},
    {100, "Fm", "Fermium", 3, 7, 1},     {101, "Md", "Mendelevium", 3, 7, 1},   {102, "No", "Nobelium", 3, 7, 1},
    {103, "Lr", "Lawrencium", 3, 7, 1},  {104, "Rf", "Rutherfordium", 4, 7, 1}, {105, "Db", "Dubnium", 5, 7, 1},
    {106, "Sg", "Seaborgium", 6, 7, 1},  {107, "Bh", "Bohrium", 7, 7, 1},       {108, "Hs", "Hassium", 8, 7, 1},
    {109, "Mt", "Meitnerium", 9, 7, 1},  {110, "Ds", "Darmstadtium", 10, 7, 1},
}};

constexpr std::array<StandardCaption, 11> kCaptions = {{
    {"Element", "Element"},
    {"Wave", "Wavelength"},
    {"Ionisation", "Ionisation"},
    {"Excitation", "Excitation, eV"},
    {"Bright", "Brightness"},
    {"E1", "Lower Level, eV"},
    {"Source", "Light Source"},
    {"Snoska", "Reference"},
    {"Arc", "Arc"},
    {"Spark", "Spark"},
    {"Gas", "Gas"},
}};
} // namespace

const std::array<StandardCaption, 11>& StandardCaptions()
{
    return kCaptions;
}

const std::array<StandardElement, kStandardElementCount>& StandardElements()
{
    return kElements;
}

const StandardElement* FindStandardElement(const char* symbol)
{
    for (const StandardElement& e : kElements)
        if (std::strcmp(e.symbol, symbol) == 0)
            return &e;
    return nullptr;
}

const StandardElement* FindStandardElementNoCase(const char* symbol)
{
    for (const StandardElement& e : kElements)
        if (strcasecmp(e.symbol, symbol) == 0)
            return &e;
    return nullptr;
}
