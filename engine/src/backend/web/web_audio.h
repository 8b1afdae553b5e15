#pragma once

// Audio in the page: the desktop audio engine, except that a sound still on
// its way (the music follows the page in the background) is preloaded once
// it has arrived instead of failing, so its done callback runs late rather
// than with false. Plays of a sound not yet there fail as they do on the
// desktop; the game preloads its music before playing it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/audio_engine.h"

namespace engine::web {

class WebAudioEngine : public AudioEngine {
public:
    /// contentPending: whether files are still on their way to the page.
    WebAudioEngine(std::unique_ptr<AudioEngine> inner, std::function<bool()> contentPending);

    int play(const std::string& file, bool loop, float volume) override { return inner_->play(file, loop, volume); }
    void stop(int id) override { inner_->stop(id); }
    void setVolume(int id, float volume) override { inner_->setVolume(id, volume); }
    void stopAll() override { inner_->stopAll(); }
    void preload(const std::string& file, std::function<void(bool ok)> done) override;
    void pauseAll() override { inner_->pauseAll(); }
    void resumeAll() override { inner_->resumeAll(); }
    void end() override;

    /// The files on their way have arrived (or will not): the preloads that
    /// waited for them run now.
    void contentArrived();

private:
    struct Waiting {
        std::string file;
        std::function<void(bool ok)> done;
    };

    std::unique_ptr<AudioEngine> inner_;
    std::function<bool()> contentPending_;
    std::vector<Waiting> waiting_;
};

}  // namespace engine::web
