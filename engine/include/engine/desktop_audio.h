#pragma once

// The desktop audio engine (SDL2_mixer, OGG Vorbis), part of the SDL backend
// (library engine_sdl). runPlatform installs it; tests and tools may make one
// directly.
//
// Sounds played once are effects: decoded whole on first use and mixed on a
// free channel, so several overlap. A looping sound is the music: streamed
// from its file, one at a time (a new one replaces it, and its id then counts
// as stopped). Output buffer: 1024 samples (about 23 ms at 44.1 kHz), so
// effects are not late.

#include <memory>
#include <string>

#include "engine/resources/audio_engine.h"

namespace engine {

/// Opens the default audio device. Returns null with error set when there is
/// none (the caller falls back to the silent engine).
std::unique_ptr<AudioEngine> createDesktopAudioEngine(std::string& error);

}  // namespace engine
