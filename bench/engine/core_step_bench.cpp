// One frame step of a scene of 2,000 sprites, each with running actions
// (moves, rotations, scale pulses, frame animations) and a per-frame update
// on every tenth sprite. Goal: under 0.5 ms per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/engine.h"

// Counts heap allocations so the benchmark can report them per frame
// (the frame step should make none).
std::atomic<long> g_allocations{0};

// Replaces the global operator new, so allocations made anywhere in the program through it are
// counted, the engine's included. The deletes below must use free to match the malloc here.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, which would look like a failure, so at least one byte
    // is asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that operator new above uses malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

constexpr int kSprites = 2000;

class Ticker : public Sprite {
public:
    // The height is the ticker's own and starts at 0, apart from the row that buildScene sets.
    void update(float dt) override { setPositionY(positionY_ += dt); }

private:
    float positionY_ = 0.f;
};

void buildScene(std::vector<SpriteFrame*>& frames) {
    Texture* texture = Texture::create(256, 32);
    // Eight frames of 32 pixels fill the 256 pixel wide texture exactly.
    for (int i = 0; i < 8; ++i) frames.push_back(SpriteFrame::create(texture, Rect(32.f * i, 0, 32, 32)));
    FrameAnimation* animation = FrameAnimation::create(frames, 0.1f, 1);

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = nullptr;
        // Makes 200 of the 2,000 sprites tickers. Their indexes are even, so in the switch below
        // they get only moves or scale pulses.
        if (i % 10 == 0) {
            auto* t = makeAutoreleased<Ticker>();
            t->setFrame(frames[0]);
            t->scheduleUpdate();
            s = t;
        } else {
            s = Sprite::createWithFrame(frames[static_cast<std::size_t>(i % 8)]);
        }
        // Fifty columns by forty rows: the last sprite, 1999, lands in column 49 and row 39, at
        // (1078, 585), inside the 1136 x 640 screen.
        s->setPosition(static_cast<float>(i % 50) * 22.f, static_cast<float>(i / 50) * 15.f);
        switch (i % 4) {
            case 0: {
                Action* go = MoveAction::by(1.0f, Vec2(40, 0));
                // Each move is followed by its reverse, so repeating it forever does not carry the
                // sprite away.
                s->runAction(RepeatAction::forever(ActionSequence::create({go, go->reverse()})));
                break;
            }
            case 1: s->runAction(RepeatAction::forever(RotateAction::by(2.0f, 360.f))); break;
            case 2: {
                ScaleAction* pulse = ScaleAction::by(0.5f, 1.05f, 1.05f);
                s->runAction(RepeatAction::forever(ActionSequence::create({pulse, pulse->reverse()})));
                break;
            }
            default: s->runAction(RepeatAction::forever(FrameAnimate::create(animation))); break;
        }
        layer->addChild(s, i % 3);
    }
    SceneDirector::instance()->runScene(scene);
}

void stepScene(benchmark::State& state, Renderer* renderer) {
    HeadlessDriver driver(Size(1136, 640), renderer);
    std::vector<SpriteFrame*> frames;
    buildScene(frames);
    // Two frames run before the counter is read, which keeps scene building and first-frame work
    // out of the allocation figure.
    driver.run(2);
    const long before = g_allocations.load();
    for (auto _ : state) SceneDirector::instance()->stepFrame();
    state.SetItemsProcessed(state.iterations() * kSprites);
    // An average over the timed frames: 3,000 allocations in 1,000 frames would show as 3.
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_Step2000SpritesNoDrawing(benchmark::State& state) { stepScene(state, nullptr); }

void BM_Step2000SpritesWithDrawing(benchmark::State& state) {
    // The renderer is declared here so that it outlives the driver in stepScene, which is given
    // its address.
    NullRenderer renderer;
    stepScene(state, &renderer);
}

BENCHMARK(BM_Step2000SpritesNoDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step2000SpritesWithDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
