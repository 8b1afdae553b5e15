/*
 * Plays sounds through SDL_mixer: a looping sound becomes the one music track, any other a decoded
 * effect on one of a fixed set of channels. Both kinds take their ids from one counter, and later
 * stop and volume calls find the sound by comparing the id with the music's and with each
 * channel's owner. Opened sounds stay cached by full path until the engine ends. They are mixed at
 * a reduced share of their level, which a hook on the finished mix restores. open() has to succeed
 * before anything is played; after end() requests do nothing or report failure.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "backend/sdl/master_limiter.h"
#include "backend/sdl/sdl_mixer_library.h"
#include "engine/desktop_audio.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "resources/ogg_stream_check.h"

namespace engine {

namespace {

constexpr int kSampleRate = 44100;   // Hz
constexpr int kBufferSamples = 1024; // per channel: ~23 ms, short enough for effects
// Also the length of channelOwner_ and the bound of the channel loops, so the mixer must be given
// the same number in open().
constexpr int kEffectChannels = 32;  // effects that may sound at once

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * sdl::kMixHeadroom * MIX_MAX_VOLUME));
}

// The mixer calls this on its audio thread with the finished mix, which is changed in place. The
// length comes in bytes and covers both channels interleaved, so 4096 bytes are 2048 samples.
void limitMixedStream(void*, Uint8* stream, int bytes) {
    sdl::limitMix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

class MixerAudioEngine : public AudioEngine {
public:
    explicit MixerAudioEngine(const sdl::MixerLibrary& mix) : mix_(&mix), channelOwner_(kEffectChannels, kInvalidId) {}
    ~MixerAudioEngine() override { end(); }
    MixerAudioEngine(const MixerAudioEngine&) = delete;
    MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;

    // Each flag is set as soon as its stage is up, so that end() undoes just the stages that were
    // reached. After a failure the engine is not usable again.
    bool open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystem_ = true;
        mix_->init(MIX_INIT_OGG);
        mixInit_ = true;
        if (mix_->openAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
            error = SDL_GetError();
            // Shutting the audio subsystem down now would wait up to 100 ms
            // for its device-watching thread; SDL_Quit ends it at exit.
            subsystem_ = false;
            end();
            return false;
        }
        deviceOpen_ = true;
        mix_->allocateChannels(kEffectChannels);
        // The limiter reads 16-bit samples; a device that took another format
        // plays the sounds at their mixed share, quieter but unclipped.
        Uint16 format = 0;
        int frequency = 0, channels = 0;
        // querySpec returns how often the device has been opened, so 1 means this engine's open is
        // the only one.
        if (mix_->querySpec(&frequency, &format, &channels) == 1 && format == AUDIO_S16SYS) {
            mix_->setPostMix(limitMixedStream, nullptr);
        }
        return true;
    }

    int play(const std::string& file, bool loop, float volume) override {
        if (ended_) return kInvalidId;
        return loop ? playMusic(file, volume) : playEffect(file, volume);
    }

    // An effect's id stays with its channel after the sound has finished, until another effect
    // starts there. Stopping a finished effect therefore halts an idle channel at most, and an id
    // whose channel has a new owner matches nothing.
    void stop(int id) override {
        if (ended_ || id == kInvalidId) return;
        if (id == musicId_) {
            mix_->haltMusic();
            musicId_ = kInvalidId;
            return;
        }
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            if (channelOwner_[static_cast<std::size_t>(channel)] != id) continue;
            mix_->haltChannel(channel);
            channelOwner_[static_cast<std::size_t>(channel)] = kInvalidId;
        }
    }

    void setVolume(int id, float volume) override {
        if (ended_ || id == kInvalidId) return;
        if (id == musicId_) {
            mix_->volumeMusic(mixerVolume(volume));
            return;
        }
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            if (channelOwner_[static_cast<std::size_t>(channel)] == id) mix_->volume(channel, mixerVolume(volume));
        }
    }

    void stopAll() override {
        if (ended_) return;
        // Channel -1 stands for all effect channels; music is separate and needs its own call.
        mix_->haltChannel(-1);
        mix_->haltMusic();
        musicId_ = kInvalidId;
        std::fill(channelOwner_.begin(), channelOwner_.end(), kInvalidId);
    }

    // The callback runs before this returns, and with false once the engine has ended. A file
    // already loaded as an effect counts as ready without being opened as music too.
    void preload(const std::string& file, std::function<void(bool ok)> done) override {
        bool ok = false;
        if (!ended_) {
            const std::string path = locate(file);
            // A preloaded file is most often music; opening the stream checks
            // that it decodes without decoding it all.
            ok = !path.empty() && (effects_.count(path) != 0 || music(file, path) != nullptr);
        }
        if (done) done(ok);
    }

    void pauseAll() override {
        if (ended_) return;
        mix_->pause(-1);
        mix_->pauseMusic();
    }

    void resumeAll() override {
        if (ended_) return;
        mix_->resume(-1);
        mix_->resumeMusic();
    }

    void end() override {
        if (ended_) return;
        // Set first, so a second call, such as the destructor's after an explicit end(), returns
        // at once.
        ended_ = true;
        if (deviceOpen_) {
            mix_->haltChannel(-1);
            mix_->haltMusic();
        }
        // Playback is halted before this point because the mixer must not be reading a sound while
        // it is freed; the device closes only after the caches are empty.
        for (auto& entry : effects_) mix_->freeEffect(entry.second);
        for (auto& entry : music_) mix_->freeMusic(entry.second);
        effects_.clear();
        music_.clear();
        if (deviceOpen_) mix_->closeAudio();
        if (mixInit_) mix_->quit();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen_ = mixInit_ = subsystem_ = false;
    }

private:
    std::string locate(const std::string& file) {
        const std::string path = FileAccess::instance().fullPath(file);
        if (path.empty()) report(file, "sound file not found");
        return path;
    }

    void report(const std::string& file, const std::string& problem) {
        // insert() reports true only for a name not seen before, so a file that is requested again
        // and again logs its first problem once.
        if (reported_.insert(file).second) logResourceWarning(file + ": " + problem);
    }

    // The mixer plays a cut-short or damaged Ogg file as far as it goes
    // without a word; the player hears a track stop short, so say why.
    void checkStream(const std::string& file, const std::string& path) {
        std::string bytes, error;
        if (!readWholeFile(path, bytes, error)) return;  // the mixer reports it
        // Other formats are left unchecked; a file shorter than four bytes compares unequal and
        // leaves here too.
        if (bytes.compare(0, 4, "OggS") != 0) return;
        const std::string problem = oggStreamProblem(bytes);
        if (!problem.empty()) report(file, problem + "; it plays only as far as it goes");
    }

    // Failures are not cached, so a later request tries the file again. The stream check reads the
    // whole file, which is why it runs only when a file is first opened.
    Mix_Music* music(const std::string& file, const std::string& path) {
        auto found = music_.find(path);
        if (found != music_.end()) return found->second;
        Mix_Music* opened = mix_->loadMusic(path.c_str());
        if (!opened) {
            report(file, std::string("cannot be decoded (") + SDL_GetError() + ")");
            return nullptr;
        }
        checkStream(file, path);
        music_[path] = opened;
        return opened;
    }

    Mix_Chunk* effect(const std::string& file, const std::string& path) {
        auto found = effects_.find(path);
        if (found != effects_.end()) return found->second;
        Mix_Chunk* loaded = mix_->loadEffect(path.c_str());
        if (!loaded) {
            report(file, std::string("cannot be decoded (") + SDL_GetError() + ")");
            return nullptr;
        }
        checkStream(file, path);
        effects_[path] = loaded;
        return loaded;
    }

    int playMusic(const std::string& file, float volume) {
        const std::string path = locate(file);
        Mix_Music* m = path.empty() ? nullptr : music(file, path);
        if (!m) return kInvalidId;
        mix_->volumeMusic(mixerVolume(volume));
        // -1 repeats the track without end. The mixer has one music track, so this replaces the
        // one playing.
        if (mix_->playMusic(m, -1) != 0) {
            report(file, std::string("cannot be played (") + SDL_GetError() + ")");
            return kInvalidId;
        }
        // A fresh id for each start: the id of the replaced track no longer matches, so a late
        // stop() with it leaves the new music alone.
        musicId_ = nextId_++;
        return musicId_;
    }

    // Returns the lowest idle channel, or -1. Paused channels still count as playing, so a paused
    // effect keeps its place.
    int freeChannel() const {
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            if (!mix_->playing(channel)) return channel;
        }
        return -1;
    }

    int playEffect(const std::string& file, float volume) {
        const std::string path = locate(file);
        Mix_Chunk* chunk = path.empty() ? nullptr : effect(file, path);
        if (!chunk) return kInvalidId;
        // The channel's volume is set before the sound starts on it: the
        // mixing thread may otherwise play its first buffer at the volume the
        // channel's last sound had.
        const int channel = freeChannel();
        // -1 must not go further: to the mixer's volume call it would mean every channel. The new
        // sound is dropped rather than cutting off one already playing.
        if (channel < 0) return kInvalidId;  // every channel busy
        mix_->volume(channel, mixerVolume(volume));
        if (mix_->playChannel(channel, chunk, 0) != channel) return kInvalidId;
        const int id = nextId_++;
        channelOwner_[static_cast<std::size_t>(channel)] = id;
        return id;
    }

    const sdl::MixerLibrary* mix_;
    bool subsystem_ = false, mixInit_ = false, deviceOpen_ = false, ended_ = false;
    int nextId_ = 1;
    int musicId_ = kInvalidId;
    std::vector<int> channelOwner_;  // id of the effect last started on each channel
    std::map<std::string, Mix_Chunk*> effects_;  // by full path
    std::map<std::string, Mix_Music*> music_;
    std::set<std::string> reported_;
};

}  // namespace

// Returns null when the library cannot be had or the device does not open. The engine keeps only a
// pointer to the library, which therefore has to outlive it.
std::unique_ptr<AudioEngine> createDesktopAudioEngine(std::string& error) {
    const sdl::MixerLibrary* mix = sdl::mixerLibrary(error);
    if (!mix) return nullptr;
    auto engine = std::make_unique<MixerAudioEngine>(*mix);
    if (!engine->open(error)) return nullptr;
    return engine;
}

}  // namespace engine
