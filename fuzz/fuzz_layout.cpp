// UI layouts: the reader, then the node tree built by the loader (pictures
// and fonts from the shipped content) and its timeline played through.

#include <cstdint>
#include <string>

#include "engine/ref.h"
#include "engine/resources/layout_data.h"
#include "engine/resources/layout_loader.h"
#include "engine/node.h"
#include "fuzz_support.h"

namespace {

// Timelines longer than this are played from near their end as well.
constexpr int kLongestPlayedFrames = 240;

void playTimeline(engine::LayoutTimeline& timeline, engine::Node& root, int fromFrame) {
    timeline.start(&root);
    timeline.playOnceFrom(fromFrame);
    for (int frame = fromFrame; frame <= timeline.durationFrames() && frame - fromFrame <= kLongestPlayedFrames;
         ++frame) {
        timeline.step();
    }
    timeline.stop();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LayoutData layout;
    std::string error;
    if (!engine::parseLayout(fuzz::asText(data, size), "fuzz.csb", layout, error))
        return fuzz::expectNamed(error, "fuzz.csb");

    const std::string path = fuzz::writeScratchFile("fuzz.csb", data, size);
    engine::LayoutLoader& loader = engine::LayoutLoader::instance();
    loader.clearCache();
    int created = 0;
    engine::RefPtr<engine::Node> root(loader.load(path, [&created](engine::Node*) { ++created; }));
    if (root) {
        if (engine::RefPtr<engine::LayoutTimeline> timeline = loader.loadTimeline(path)) {
            playTimeline(*timeline, *root, 0);
            const int duration = timeline->durationFrames();
            if (duration > kLongestPlayedFrames) playTimeline(*timeline, *root, duration - kLongestPlayedFrames);
        }
    }
    root.reset();
    loader.clearCache();
    engine::ReleasePool::drain();
    return 0;
}
