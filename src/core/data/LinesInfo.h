#pragma once

#include "data/ElementInfo.h"

class CDaoDatabase;

// What the program reads of the lines database at log-on. Each shows a
// database error's description (exclamation icon) and answers false.

// The element table from table Elements in ascending atomic number; false
// also when the table is empty.
bool LoadElementTable(CDaoDatabase& linesDb, ElementSlotTable& elements);
// The value ranges of ElementLines and WaveLengths.
bool LoadLineLimits(CDaoDatabase& linesDb, LineLimits& limits);
