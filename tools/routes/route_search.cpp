#include "route_search.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/resources/settings_store.h"
#include "engine/scene_director.h"
#include "game_run.h"

namespace quarn::routes {
namespace {

// The ways of holding the buttons between two choices: direction and jump.
struct Hold {
    bool right, left, jump;
};
constexpr Hold kChoices[] = {
    {true, false, false}, {true, false, true}, {false, false, false},
    {false, false, true}, {false, true, false}, {false, true, true},
};
constexpr int kChoiceCount = sizeof kChoices / sizeof kChoices[0];

// Continuations after a choice: run right with a full jump or a short hop
// after so many frames, run without jumping, or stand still. The take-offs
// spread over the look-ahead so that some continuation leaves at the edge of
// whatever is ahead.
struct Follow {
    bool run;
    int jumpAfter;  // -1: no jump
    int jumpHold;   // frames the jump button is held
};
constexpr int kFullJumpFrames = 20;  // held long enough for the longest jump
constexpr int kHopFrames = 6;
constexpr Follow kFollows[] = {
    {true, -1, 0},  {true, 0, kFullJumpFrames},  {true, 8, kFullJumpFrames},  {true, 16, kFullJumpFrames},
    {true, 24, kFullJumpFrames}, {true, 32, kFullJumpFrames}, {true, 40, kFullJumpFrames},
    {true, 48, kFullJumpFrames}, {true, 56, kFullJumpFrames}, {true, 64, kFullJumpFrames},
    {true, 72, kFullJumpFrames}, {true, 80, kFullJumpFrames}, {true, 88, kFullJumpFrames},
    {true, 0, kHopFrames},       {true, 8, kHopFrames},       {true, 16, kHopFrames},
    {true, 24, kHopFrames},      {true, 32, kHopFrames},      {false, -1, 0},
};
constexpr int kFollowCount = sizeof kFollows / sizeof kFollows[0];
// The continuations a search with few trials keeps: running on, full jumps
// every 16 frames, two hops and standing (the last entry: the wild ones).
constexpr bool kFewFollows[kFollowCount + 1] = {true,  true,  false, true,  false, true,  false,
                                                true,  false, false, false, false, false, true,
                                                false, true,  false, false, true,  false};

// Held up, the planner also tries wilder continuations: blocks of 8 frames,
// each with a direction and jump drawn from a seeded sequence (the same run
// draws the same ones, so the search stays repeatable).
constexpr int kWildFollows = 30;
constexpr int kWildBlockFrames = 8;
constexpr long kWildAfterFrames = 200;

std::uint32_t mixed(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

constexpr const char* kNoSaveFolder = "/dev/null/quarn-trial";

constexpr double kGateScore = 1e8;
constexpr double kDeathPenalty = 1e6;
// Points of progress a lost hit point is worth: dear while the hero gets on,
// cheap once it has been held up for a while (backing away from an enemy
// that follows only puts the hit beyond the look-ahead).
constexpr double kHitPenalty = 4000;
constexpr double kHitPenaltyWhenHeldUp = 150;
constexpr long kHeldUpFrames = 300;
constexpr double kGemScore = 400;
constexpr double kCoinScore = 15;

bool jumpHeldAt(int t, int start, int hold) { return t > start && t <= start + hold; }

// Half the hero's height and a gem's: distances to a gem are measured
// between their middles, points.
constexpr float kHeroMiddle = 45.f;
constexpr float kGemMiddle = 20.f;

bool seeksGem(const SearchOptions& o) { return o.targetGem >= 1 && o.targetGem <= 3; }

// How far the search has got: the hero's x, or for a gem route the nearer
// the gem the better.
float progressOf(const SearchOptions& o, const Observation& now) {
    if (!seeksGem(o)) return now.x;
    const int g = o.targetGem - 1;
    if (!now.gemThere[g]) return 0.f;
    return -std::hypot(now.gemX[g] - now.x, now.gemY[g] + kGemMiddle - (now.y + kHeroMiddle));
}

bool goalReached(const SearchOptions& o, const Observation& now) {
    return seeksGem(o) ? (now.gemMask & gemBit(o.targetGem)) != 0 : now.atGate;
}

void wantedFor(int choice, const Follow& follow, std::uint32_t wildSeed, int offset, int decisionFrames,
               bool (&wanted)[4]) {
    wanted[int(Button::Fire)] = false;
    if (offset < decisionFrames) {
        const Hold& h = kChoices[choice];
        wanted[int(Button::Left)] = h.left;
        wanted[int(Button::Right)] = h.right;
        wanted[int(Button::Jump)] = h.jump;
        return;
    }
    const int t = offset - decisionFrames;
    if (wildSeed != 0) {
        const std::uint32_t draw = mixed(wildSeed, std::uint32_t(t / kWildBlockFrames));
        const std::uint32_t direction = draw % 10;
        wanted[int(Button::Right)] = direction < 6;
        wanted[int(Button::Left)] = direction >= 8;
        wanted[int(Button::Jump)] = (draw >> 8) % 10 < 4;
        return;
    }
    wanted[int(Button::Left)] = false;
    wanted[int(Button::Right)] = follow.run;
    wanted[int(Button::Jump)] = follow.jumpAfter >= 0 && jumpHeldAt(t, follow.jumpAfter, follow.jumpHold);
}

// The choice that goes on with the presses of the route being mended.
// The choices that go on with the presses of the route being mended, moved
// in time so that they start where that route had the hero at this x, and a
// few frames either side of it.
constexpr int kRejoinChoice = kChoiceCount;
constexpr long kRejoinSpread[] = {0, -2, 2, -5, 5, -10, 10};
constexpr int kRejoinCount = sizeof kRejoinSpread / sizeof kRejoinSpread[0];

// Buttons held at a frame by a list of events: `next` walks the list as the
// frames go by.
struct EventPlayer {
    std::size_t next = 0;
    bool held[4] = {false, false, false, false};

    const bool (&at(const std::vector<RouteEvent>& events, long frame))[4] {
        while (next < events.size() && events[next].frame <= frame) {
            held[int(events[next].button)] = events[next].pressed;
            ++next;
        }
        return held;
    }
};

// One forked copy of the game trying a choice and a continuation.
struct Trial {
    bool active = false;
    int choice = 0;
    Follow follow = kFollows[0];
    std::uint32_t wildSeed = 0;  // not 0: a wild continuation
    long startFrame = 0;
    int writeFd = -1;
    Observation start;
    float bestX = 0.f;
    int hits = 0;
    int lastBlood = 0;
    double hitPenalty = kHitPenalty;
};

struct Planner {
    SearchOptions options;
    Trial trial;
    bool held[4] = {false, false, false, false};
    std::vector<RouteEvent> events;
    std::vector<Checkpoint> checkpoints;
    long nextDecision = 0;
    int chosen = 0;
    bool started = false;
    Observation first;
    int hits = 0;
    int lastBlood = 0;
    float bestX = -1e9f;  // the best progress so far (progressOf)
    long bestXFrame = 0;
    SearchOutcome outcome;
    bool done = false;
    EventPlayer prefix;
    bool rejoined = false;  // playing the mended route's own presses to the gate
    long rejoinShift = 0;   // frames the mended route is ahead of this one
    EventPlayer rejoin;
};

// Before resumeFrame the planner plays the given start of a route (a gem
// route's until the hero nears its gem), and once rejoined the rest of the
// route being mended.
bool playRecorded(Planner& p, long frame, const Observation& now) {
    if (p.rejoined) {
        pressButtons(p.held, p.rejoin.at(p.options.rejoin, frame + p.rejoinShift), frame, &p.events);
        return true;
    }
    if (seeksGem(p.options) && frame < p.options.resumeFrame) {
        const int g = p.options.targetGem - 1;
        const bool near = !now.gemThere[g] || std::fabs(now.gemX[g] - now.x) <= p.options.approachPoints;
        if (near || p.prefix.next >= p.options.prefix.size()) p.options.resumeFrame = frame;
    }
    if (frame >= p.options.resumeFrame) return false;
    pressButtons(p.held, p.prefix.at(p.options.prefix, frame), frame, &p.events);
    p.nextDecision = frame + 1;
    p.bestXFrame = frame;
    return true;
}

double scoreOf(const SearchOptions& o, const Trial& t, const Observation& now, long frame, bool dead) {
    if (goalReached(o, now)) return kGateScore - double(frame);
    // A gem route that runs into the gate without its gem has failed.
    if (now.atGate) return -kGateScore;
    double score = t.bestX + kGemScore * (now.gems - t.start.gems) + kCoinScore * (now.coins - t.start.coins) -
                   t.hitPenalty * t.hits;
    if (dead) score -= kDeathPenalty;
    return score;
}

[[noreturn]] void report(const Trial& t, double score) {
    const ssize_t written = ::write(t.writeFd, &score, sizeof score);
    (void)written;
    ::_exit(0);
}

// A copy going on with the mended route's presses counts only if they take
// it to the gate.
void rejoinFrame(Planner& p, long frame) {
    Trial& t = p.trial;
    const Observation now = observe();
    if (now.atGate) report(t, kGateScore - double(frame));
    if (!now.playing || now.dying || frame > p.options.frameLimit) report(t, -1e18);
    pressButtons(p.held, p.rejoin.at(p.options.rejoin, frame + p.rejoinShift), frame, nullptr);
}

// The forked copy's frame: play the trial's buttons until it ends.
void trialFrame(Planner& p, long frame) {
    Trial& t = p.trial;
    if (t.choice >= kRejoinChoice) return rejoinFrame(p, frame);
    const Observation now = observe();
    if (now.blood < t.lastBlood) t.hits += t.lastBlood - now.blood;
    t.lastBlood = now.blood;
    t.bestX = std::max(t.bestX, progressOf(p.options, now));
    const int offset = int(frame - t.startFrame);
    if (!now.playing || now.dying) report(t, scoreOf(p.options, t, now, frame, true));
    if (now.atGate || goalReached(p.options, now) || offset >= p.options.decisionFrames + p.options.lookaheadFrames) {
        report(t, scoreOf(p.options, t, now, frame, false));
    }
    bool wanted[4];
    wantedFor(t.choice, t.follow, t.wildSeed, offset, p.options.decisionFrames, wanted);
    pressButtons(p.held, wanted, frame, nullptr);
}

// Forks one copy per choice and continuation; returns the best choice.
int decide(Planner& p, long frame, const Observation& now) {
    struct Child {
        pid_t pid;
        int readFd;
        int choice;
    };
    std::vector<Child> children;
    // The store's writer thread would not survive the fork, and a lock it
    // held would stay held in the copy: close the store (it reopens on its
    // next use) so that no thread runs while forking.
    engine::SettingsStore::closeShared();
    const bool heldUp = frame - p.bestXFrame > kWildAfterFrames / (1 + p.options.variant);
    const int follows = kFollowCount + (heldUp ? kWildFollows : 0);
    const long there = frame > p.options.resumeFrame ? frameAtX(p.options.rejoinCheckpoints, now.x) : -1;
    const bool mayRejoin = !p.options.rejoin.empty() && there >= 0;
    for (int c = 0; c < kChoiceCount + (mayRejoin ? kRejoinCount : 0); ++c) {
        for (int f = 0; f < (c >= kRejoinChoice ? 1 : follows); ++f) {
            if (p.options.fewTrials && c < kRejoinChoice && !kFewFollows[f < kFollowCount ? f : kFollowCount]) continue;
            int fds[2];
            if (::pipe(fds) != 0) continue;
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                for (const Child& other : children) ::close(other.readFd);
                // A trial keeps nothing: its store cannot be written, and the
                // warnings about that go nowhere.
                engine::setSaveFolderOption(kNoSaveFolder);
                const int quiet = ::open("/dev/null", O_WRONLY);
                if (quiet >= 0) ::dup2(quiet, 2);
                Trial& t = p.trial;
                t.active = true;
                t.choice = c;
                t.follow = kFollows[f < kFollowCount ? f : 0];
                t.wildSeed = f < kFollowCount ? 0 : mixed(std::uint32_t(frame) + 7919u * std::uint32_t(p.options.variant),
                                                                 std::uint32_t(c * 64 + f)) | 1u;
                t.startFrame = frame;
                t.writeFd = fds[1];
                if (c >= kRejoinChoice) p.rejoinShift = there - frame + kRejoinSpread[c - kRejoinChoice];
                t.start = now;
                t.bestX = progressOf(p.options, now);
                t.lastBlood = now.blood;
                t.hitPenalty = frame - p.bestXFrame > kHeldUpFrames ? kHitPenaltyWhenHeldUp : kHitPenalty;
                trialFrame(p, frame);
                return c;  // the copy goes on playing from this frame
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                continue;
            }
            children.push_back({pid, fds[0], c});
        }
    }
    std::vector<double> best(kChoiceCount + kRejoinCount, -1e18);
    for (const Child& child : children) {
        double score = -1e18;
        if (::read(child.readFd, &score, sizeof score) != ssize_t(sizeof score)) score = -1e18;
        ::close(child.readFd);
        ::waitpid(child.pid, nullptr, 0);
        if (score > best[std::size_t(child.choice)]) best[std::size_t(child.choice)] = score;
    }
    int choice = 0;
    for (int c = 1; c < kChoiceCount + kRejoinCount; ++c) {
        if (best[std::size_t(c)] > best[std::size_t(choice)]) choice = c;
    }
    return choice;
}

void finish(Planner& p, bool finished, const std::string& problem) {
    p.outcome.finished = finished;
    p.outcome.problem = problem;
    p.outcome.route.level = p.options.level;
    p.outcome.route.events = p.events;
    p.outcome.route.checkpoints = p.checkpoints;
    p.done = true;
    engine::SceneDirector::instance()->end();
}

void plannerFrame(Planner& p, long frame) {
    if (p.done) return;
    if (p.trial.active) {
        trialFrame(p, frame);
        return;
    }
    const Observation now = observe();
    if (!now.playing) return;
    if (!p.started) {
        p.started = true;
        p.first = now;
        p.lastBlood = now.blood;
        p.nextDecision = frame + 5 * p.options.variant;
        p.bestXFrame = frame;
    }
    if (now.blood < p.lastBlood) p.hits += p.lastBlood - now.blood;
    p.lastBlood = now.blood;
    if (frame % p.options.checkpointFrames == 0) {
        p.checkpoints.push_back({frame, numberText(now.x), numberText(now.y), now.blood});
    }
    const bool stopsHere = p.options.stopAtX > 0.f && now.x >= p.options.stopAtX && frame >= p.options.resumeFrame;
    if (goalReached(p.options, now) || stopsHere) {
        p.outcome.stoppedShort = stopsHere && !goalReached(p.options, now);
        RouteResult& r = p.outcome.route.result;
        r.frames = frame;
        r.coins = now.coins - p.first.coins;
        r.gems = now.gems;
        r.hits = p.hits;
        r.blood = now.blood;
        r.time = now.timeLeft;
        if (seeksGem(p.options)) {
            for (int g = 1; g <= 3; ++g) {
                if (now.gemMask & gemBit(g)) p.outcome.route.gems.push_back(g);
            }
        }
        finish(p, true, "");
        return;
    }
    if (now.atGate) return finish(p, false, "the gate came before the gem, at frame " + std::to_string(frame));
    if (now.dying) return finish(p, false, "the hero died at frame " + std::to_string(frame));
    if (frame > p.options.frameLimit) return finish(p, false, "no gate by frame " + std::to_string(frame));
    const float progress = progressOf(p.options, now);
    if (progress > p.bestX + 4.f) {
        p.bestX = progress;
        p.bestXFrame = frame;
    } else if (frame - p.bestXFrame > p.options.stuckFrames) {
        return finish(p, false, "stuck at " + numberText(p.bestX) + " since frame " + std::to_string(p.bestXFrame));
    }
    if (playRecorded(p, frame, now)) return;
    bool wanted[4] = {false, false, false, false};
    if (now.paused) {
        // The tutorial waits for key presses: tap jump now and then.
        wanted[int(Button::Jump)] = frame % 24 < 6;
        pressButtons(p.held, wanted, frame, &p.events);
        p.nextDecision = frame + 1;
        return;
    }
    if (frame >= p.nextDecision) {
        const int choice = decide(p, frame, now);
        if (p.trial.active) return;  // a forked copy: it has played its frame
        if (choice >= kRejoinChoice) {
            p.rejoined = true;
            p.rejoinShift = frameAtX(p.options.rejoinCheckpoints, now.x) - frame + kRejoinSpread[choice - kRejoinChoice];
            playRecorded(p, frame, now);
            return;
        }
        p.chosen = choice;
        p.nextDecision = frame + p.options.decisionFrames;
    }
    const Hold& h = kChoices[p.chosen];
    wanted[int(Button::Left)] = h.left;
    wanted[int(Button::Right)] = h.right;
    wanted[int(Button::Jump)] = h.jump;
    pressButtons(p.held, wanted, frame, &p.events);
}

}  // namespace

SearchOutcome searchRoute(const SearchOptions& options) {
    Planner planner;
    planner.options = options;
    LevelRun run;
    run.level = options.level;
    run.dataDir = options.dataDir;
    run.saveDir = options.saveDir;
    run.maxFrames = options.frameLimit + 600;
    run.beforeFrame = [&planner](long frame) { plannerFrame(planner, frame); };
    runLevel(run);
    if (!planner.done) finish(planner, false, "the game ended before the gate");
    return planner.outcome;
}

}  // namespace quarn::routes
