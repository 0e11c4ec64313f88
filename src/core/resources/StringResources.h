#pragma once

#include <vector>

// The raw string table: the text of a string resource, or null when the
// table has no such number. Callers use LoadResString (platform/ResourceString.h).
const char* FindResourceString(unsigned id);
// Every number of the table in its order, twins included, so that a test can
// tell that no number was given twice (the table keeps only one of them).
std::vector<unsigned> StringResourceNumbers();
