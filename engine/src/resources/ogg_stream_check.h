#pragma once

// A look at a whole Ogg file's pages, without decoding it: every page is
// complete and carries its own checksum, and the last one ends the stream.
// Decoders play a damaged or cut-short file as far as it goes and say
// nothing; this says what is wrong with it.

#include <string>

namespace engine {

/// "" for a sound file whose pages are all whole and sound; else the problem
/// ("cut short: ...", "damaged at byte N: ..."), to follow the file name.
std::string oggStreamProblem(const std::string& bytes);

}  // namespace engine
