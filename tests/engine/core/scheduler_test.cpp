/*
 * Runs a scene frame by frame and checks when the callbacks scheduled on its nodes are called. The
 * tests put nodes on a started scene, let callbacks record what ran in local variables, run a
 * fixed number of frames and compare the record with the expected one. A frame lasts 1/60 s, so
 * intervals in seconds become exact frame numbers. Callbacks borrow the locals by pointer or
 * reference, so frames may run only while those are in scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

using Schedules = CoreTest;

// Writes its name to a shared log on update, so the entries of several nodes show the order in
// which they were reached. The log is borrowed, not owned.
class Counter : public Node {
public:
    static Counter* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = makeAutoreleased<Counter>();
        n->log_ = log;
        n->name_ = name;
        return n;
    }
    void update(float dt) override {
        EXPECT_FLOAT_EQ(dt, 1.f / 60.f);
        log_->push_back(name_);
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// The order given to addChild must not matter: it would yield a (-10), c, b (10), while the
// scheduleUpdate calls yield b, c, a. The named callback of c was added last, so it follows a
// instead of joining c's update.
TEST_F(Schedules, UpdatesRunInTheOrderTheyWereScheduled) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    Counter* a = Counter::create(&log, "a");
    Counter* b = Counter::create(&log, "b");
    Counter* c = Counter::create(&log, "c");
    scene->addChild(c);
    scene->addChild(a, -10);
    scene->addChild(b, 10);
    b->scheduleUpdate();
    c->scheduleUpdate();
    a->scheduleUpdate();
    c->schedule([&](float) { log.push_back("c2"); }, "second");
    b->scheduleUpdate();  // again: keeps its place
    driver().run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a", "c2", "b", "c", "a", "c2"}));
}

TEST_F(Schedules, IntervalsAndOneShotsCountFrames) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    const uint64_t start = driver().frame();
    std::vector<uint64_t> ticks, once;
    std::vector<float> dts;
    node->schedule(
        [&](float dt) {
            // During a callback frameNumber() still counts only finished frames, so the running
            // frame is one more: the 60th frame after start sees start + 59 and stores 60.
            ticks.push_back(director().frameNumber() + 1 - start);
            dts.push_back(dt);
        },
        1.0f, "tick");
    node->scheduleOnce([&](float) { once.push_back(director().frameNumber() + 1 - start); }, 2.0f, "once");
    driver().run(200);
    EXPECT_EQ(ticks, (std::vector<uint64_t>{60, 120, 180}));
    // An interval callback receives the whole interval as dt, not the 1/60 s of the frame it ran
    // in.
    EXPECT_FLOAT_EQ(dts[0], 1.0f);
    EXPECT_EQ(once, (std::vector<uint64_t>{120}));
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(Schedules, ChangesDuringTheUpdateStepAreSafe) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::string> log;
    node->schedule(
        [&](float) {
            log.push_back("first");
            node->unschedule("second");  // not reached yet: does not run
            node->schedule([&](float) { log.push_back("added"); }, "added");  // runs from the next frame
            node->unschedule("first");    // itself
        },
        "first");
    node->schedule([&](float) { log.push_back("second"); }, "second");
    driver().run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added", "added"}));
}

// Without a stage no time may build up: 100 frames hold three intervals of 30, yet none is called
// then or made up for later. The RefPtr keeps the node alive while it has no parent.
TEST_F(Schedules, TimeStandsStillOffStage) {
    Scene* scene = startScene();
    RefPtr<Node> node = Node::create();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.5f, "half");
    driver().run(100);
    EXPECT_EQ(calls, 0);
    scene->addChild(node.get());
    driver().run(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(Schedules, ANodeMayRemoveItselfFromItsOwnUpdate) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->schedule([node](float) { node->removeFromParent(); }, "suicide");
    driver().run(2);
    EXPECT_EQ(scene->children().size(), 0u);
}

// Slow motion: below 100 % only that share of the frames steps (updates,
// actions, input); the others only count, and the input given in them waits,
// in order, for the next frame that steps.
TEST_F(Schedules, AStepShareStepsThatShareOfTheFramesAndInputWaitsForTheNextStep) {
    Scene* scene = startScene();
    std::vector<std::string> log;
    Counter* counter = Counter::create(&log, "step");
    scene->addChild(counter);
    counter->scheduleUpdate();
    std::vector<std::string> keys;
    auto* listener = KeyListener::create();
    listener->onPressed = [&keys, &log](KeyCode k) { keys.push_back(std::string(keyName(k)) + "@" + std::to_string(log.size())); };
    director().inputDispatcher().addListenerWithSceneGraphPriority(listener, scene);
    const struct {
        int share;
        std::string stepping;  // of frames 1 to 10, which stepped
        std::vector<std::string> keys;  // each with the steps run before it
    } cases[] = {
        {50, "-+-+-+-+-+", {"A@1", "B@3"}},
        {70, "-++-++-+++", {"A@1", "B@4"}},
        {100, "++++++++++", {"A@2", "B@6"}},
    };
    // The expected patterns match a running total that gains the share each frame and pays 100 per
    // step: 70 gives 70 (wait), 140 (step, 40 left), 110 (step, 10 left), 80 (wait). Ten frames
    // add up to whole hundreds, so no remainder reaches the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        director().setStepShare(c.share);
        const uint64_t base = driver().frame();
        driver().keyDownAt(base + 3, KeyCode::A);
        driver().keyDownAt(base + 7, KeyCode::B);
        std::string stepping;
        for (int f = 1; f <= 10; ++f) {
            const std::size_t before = log.size();
            driver().run(1);
            stepping += log.size() > before ? '+' : '-';
        }
        EXPECT_EQ(stepping, c.stepping);
        EXPECT_EQ(director().frameNumber(), base + 10) << "every frame counts";
        EXPECT_EQ(keys, c.keys);
        // The number after @ is the log size, so the log must start empty in each case.
        log.clear();
        keys.clear();
    }
}

}  // namespace
}  // namespace engine_test
