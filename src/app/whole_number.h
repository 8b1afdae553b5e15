#pragma once

#include <string>

// Reads a whole decimal number without sign or blanks, within [low, high];
// false (and out untouched) for anything else. Shared by the command line and
// the scripted input, so both accept numbers the same way.
bool parseWholeNumber(const std::string& text, long low, long high, long& out);
