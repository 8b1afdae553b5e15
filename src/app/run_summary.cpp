/*
 * Gathers the state at the end of a run from DataStub, the player settings and the screen on
 * display, then writes it as JSON by hand. Collecting and formatting are separate steps, so
 * runSummaryJson depends only on the summary it is given.
 */
#include "app/run_summary.h"

#include <cmath>
#include <sstream>

#include "app/data_stub.h"
#include "app/player_settings.h"
#include "screens/screen_on_display.h"
#include "screens/stage_type.h"

#if __has_include("characters/player.h")
#include "characters/player.h"
// Without the player's header the build still works, and the position is reported as (0, 0).
#define QUARN_SUMMARY_HAS_PLAYER 1
#endif

namespace {

engine::Vec2 playerPosition(const DataStub& data) {
#ifdef QUARN_SUMMARY_HAS_PLAYER
    if (data.player != nullptr) return data.player->position();
#else
    (void)data;
#endif
    return engine::Vec2();
}

// JSON has no infinities or NaN.
std::string jsonNumber(float value) {
    if (!std::isfinite(value)) return "null";
    std::ostringstream out;
    out << value;
    return out.str();
}

// Quotes and backslashes are escaped, and control characters become spaces, which keeps the object
// on one line. The cast keeps bytes of 0x80 and above from counting as negative, so they pass
// unchanged.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

RunSummary collectRunSummary(int level, long frames) {
    DataStub& data = *DataStub::getInstance();
    // These calls must come before the counters are copied below.
    data.initBloodNum();
    data.initCoinNum();
    data.initBulletNum();
    data.initGemNum();

    RunSummary summary;
    summary.level = level;
    summary.frames = frames;
    summary.playerPosition = playerPosition(data);
    summary.blood = data.bloodNum;
    summary.coins = data.coinNum;
    summary.bullets = data.bulletNum;
    summary.gems = data.gemNum;
    summary.screen = screenOnDisplay();
    summary.assist = data.assistedRun || PlayerSettings::anyAssist();
    // A negative lastOutcome leaves the summary's "none" in place.
    if (data.lastOutcome >= 0) summary.outcome = stageTypeName(static_cast<StageType>(data.lastOutcome));
    return summary;
}

std::string runSummaryJson(const RunSummary& s) {
    std::ostringstream out;
    out << "{\"level\":" << s.level << ",\"frames\":" << s.frames << ",\"x\":" << jsonNumber(s.playerPosition.x)
        << ",\"y\":" << jsonNumber(s.playerPosition.y) << ",\"blood\":" << s.blood << ",\"coins\":" << s.coins
        << ",\"bullets\":" << s.bullets << ",\"gems\":" << s.gems << ",\"outcome\":" << jsonString(s.outcome)
        << ",\"screen\":" << jsonString(s.screen) << ",\"assist\":" << (s.assist ? "true" : "false") << "}";
    return out.str();
}
