/*
 * Wraps another audio engine and queues preloads of files that have not arrived, handing them on
 * in request order later.
 */
#include "backend/web/web_audio.h"

#include <utility>

#include "engine/resources/file_access.h"

namespace engine::web {

WebAudioEngine::WebAudioEngine(std::unique_ptr<AudioEngine> inner, std::function<bool()> contentPending)
    : inner_(std::move(inner)), contentPending_(std::move(contentPending)) {}

void WebAudioEngine::preload(const std::string& file, std::function<void(bool ok)> done) {
    if (!FileAccess::instance().exists(file) && contentPending_()) {
        waiting_.push_back({file, std::move(done)});
        return;
    }
    inner_->preload(file, std::move(done));
}

void WebAudioEngine::end() {
    // Callbacks still queued are discarded without being called.
    waiting_.clear();
    inner_->end();
}

void WebAudioEngine::contentArrived() {
    // Emptied first, so a callback that preloads again cannot disturb the loop.
    std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    for (Waiting& w : waiting) inner_->preload(w.file, std::move(w.done));
}

}  // namespace engine::web
