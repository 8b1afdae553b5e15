/*
 * Fills a table of SDL_mixer functions once and hands out the same table from then on. In the
 * browser the table takes the addresses of the linked functions; elsewhere the shared library is
 * opened and each function is looked up by name. mixerLibrary() keeps the outcome, good or bad, in
 * static variables, so a failed load is not tried again and later callers get the same message.
 */
#include "backend/sdl/sdl_mixer_library.h"

namespace engine::sdl {

namespace {

#ifdef __EMSCRIPTEN__

bool fill(MixerLibrary& m, std::string&) {
    // The order must match the fields of MixerLibrary. Some neighbours, such as Mix_Pause and
    // Mix_Resume, have the same type, so a swap would still compile.
    m = MixerLibrary{&Mix_Init,        &Mix_Quit,        &Mix_OpenAudio,  &Mix_CloseAudio,   &Mix_AllocateChannels,
                     &Mix_QuerySpec,   &Mix_SetPostMix,  &Mix_LoadMUS,    &Mix_LoadWAV,      &Mix_FreeMusic,
                     &Mix_FreeChunk,   &Mix_PlayMusic,   &Mix_PlayChannel, &Mix_HaltMusic,   &Mix_HaltChannel,
                     &Mix_VolumeMusic, &Mix_Volume,      &Mix_Playing,    &Mix_Pause,        &Mix_Resume,
                     &Mix_PauseMusic,  &Mix_ResumeMusic};
    return true;
}

#else

constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool find(void* library, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    // Only the first missing function is named; later ones leave the message as it is.
    if (!out && error.empty()) error = std::string(kMixerLibrary) + " has no " + name;
    return out != nullptr;
}

bool fill(MixerLibrary& m, std::string& error) {
    void* library = SDL_LoadObject(kMixerLibrary);
    if (!library) {
        error = std::string("cannot load ") + kMixerLibrary + ": " + SDL_GetError();
        return false;
    }
    bool ok = find(library, "Mix_Init", m.init, error);
    // The lookup stands before "&& ok" so that it runs even after an earlier failure.
    ok = find(library, "Mix_Quit", m.quit, error) && ok;
    ok = find(library, "Mix_OpenAudio", m.openAudio, error) && ok;
    ok = find(library, "Mix_CloseAudio", m.closeAudio, error) && ok;
    ok = find(library, "Mix_AllocateChannels", m.allocateChannels, error) && ok;
    ok = find(library, "Mix_QuerySpec", m.querySpec, error) && ok;
    ok = find(library, "Mix_SetPostMix", m.setPostMix, error) && ok;
    ok = find(library, "Mix_LoadMUS", m.loadMusic, error) && ok;
    ok = find(library, "Mix_LoadWAV", m.loadEffect, error) && ok;
    ok = find(library, "Mix_FreeMusic", m.freeMusic, error) && ok;
    ok = find(library, "Mix_FreeChunk", m.freeEffect, error) && ok;
    ok = find(library, "Mix_PlayMusic", m.playMusic, error) && ok;
    ok = find(library, "Mix_PlayChannel", m.playChannel, error) && ok;
    ok = find(library, "Mix_HaltMusic", m.haltMusic, error) && ok;
    ok = find(library, "Mix_HaltChannel", m.haltChannel, error) && ok;
    ok = find(library, "Mix_VolumeMusic", m.volumeMusic, error) && ok;
    ok = find(library, "Mix_Volume", m.volume, error) && ok;
    ok = find(library, "Mix_Playing", m.playing, error) && ok;
    ok = find(library, "Mix_Pause", m.pause, error) && ok;
    ok = find(library, "Mix_Resume", m.resume, error) && ok;
    ok = find(library, "Mix_PauseMusic", m.pauseMusic, error) && ok;
    ok = find(library, "Mix_ResumeMusic", m.resumeMusic, error) && ok;
    // On success the library stays open, because the table points into it.
    if (!ok) SDL_UnloadObject(library);
    return ok;
}

#endif

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
    static MixerLibrary library;
    static bool loaded = false;
    static std::string failure;
    if (!loaded) {
        loaded = true;
        // A failed fill may leave pointers into the unloaded library; clearing them also leaves
        // init null, which marks the failure below.
        if (!fill(library, failure)) library = MixerLibrary();
    }
    if (!library.init) {
        error = failure;
        return nullptr;
    }
    return &library;
}

}  // namespace engine::sdl
