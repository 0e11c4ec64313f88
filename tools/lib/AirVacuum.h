// The importers convert between air and vacuum with the formula the core
// holds, so that the program converts a peak list exactly as they convert
// the line lists.
#pragma once

#include "data/AirVacuum.h"
