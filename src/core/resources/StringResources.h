#pragma once

// The raw string table: the text of a string resource, or null when the
// table has no such number. Callers use LoadResString (platform/ResourceString.h).
const char* FindResourceString(unsigned id);
