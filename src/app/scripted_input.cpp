/*
 * Turns a text script into key and touch events and feeds them to the scene director frame by
 * frame. load reads the file and hands it to parse, which splits each line into words, has
 * parseEvent check them, and sorts the result by frame. deliver then walks that list with next_,
 * which moves only forward until another script is parsed. A problem in any line rejects the whole
 * script, with the file name and line number in the error.
 */
#include "app/scripted_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/whole_number.h"
#include "engine/resources/file_access.h"
#include "engine/scene_director.h"

namespace {

constexpr long kLargestFrame = 1000000000L;  // about 190 days at 60 frames per second
constexpr int kLargestFinger = 9;
constexpr float kLargestCoordinate = 100000.f;  // design points

struct GameAction {
    const char* name;
    engine::KeyCode key;
};
// Scripts name actions, but fixed keys are sent: "press jump" queues Space, whatever key the
// player has bound to jumping.
const GameAction kGameActions[] = {
    {"left", engine::KeyCode::Left},
    {"right", engine::KeyCode::Right},
    {"jump", engine::KeyCode::Space},
    {"fire", engine::KeyCode::LeftShift},
};

// The pad's buttons by the names scripts give them.
const GameAction kPadButtons[] = {
    {"up", engine::KeyCode::PadUp},       {"down", engine::KeyCode::PadDown},   {"left", engine::KeyCode::PadLeft},
    {"right", engine::KeyCode::PadRight}, {"south", engine::KeyCode::PadSouth}, {"east", engine::KeyCode::PadEast},
    {"west", engine::KeyCode::PadWest},   {"north", engine::KeyCode::PadNorth}, {"back", engine::KeyCode::PadBack},
    {"start", engine::KeyCode::PadStart}, {"lb", engine::KeyCode::PadLeftShoulder},
    {"rb", engine::KeyCode::PadRightShoulder},
};

// tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The whole word must be a number: "12px" fails because end stops early, "1e99" sets errno, and
// "inf" or "nan" fails the finite test. out is written only on success.
bool parseCoordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > kLargestCoordinate) {
        return false;
    }
    out = value;
    return true;
}

// One line's words, without its comment.
std::vector<std::string> wordsOf(const std::string& line) {
    // Without a '#', find returns npos and substr keeps the whole line. A '#' inside a word also
    // starts a comment.
    const std::string code = line.substr(0, line.find('#'));
    std::istringstream in(code);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Parses one line's words into an event; on failure returns the problem.
std::string parseEvent(const std::vector<std::string>& w, ScriptedEvent& event) {
    // w[0] exists because parse skips lines without words. When a later check fails, event may be
    // half filled; parse then drops it.
    if (!parseWholeNumber(w[0], 1, kLargestFrame, event.frame)) {
        return "\"" + w[0] + "\" is not a frame number (1 or more)";
    }
    if (w.size() < 2) return "an event is missing after the frame number";
    const std::string& verb = w[1];
    if (verb == "press" || verb == "release") {
        if (w.size() != 3) return "expected \"<frame> " + verb + " left|right|jump|fire\"";
        // Action names must match exactly, in small letters, unlike the names after "key" and
        // "pad".
        const auto action = std::find_if(std::begin(kGameActions), std::end(kGameActions),
                                         [&](const GameAction& a) { return w[2] == a.name; });
        if (action == std::end(kGameActions)) {
            return "unknown action \"" + w[2] + "\" (expected left, right, jump or fire)";
        }
        event.kind = verb == "press" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
        event.key = action->key;
        return "";
    }
    if (verb == "key") {
        if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) return "expected \"<frame> key down|up <key name>\"";
        event.kind = w[2] == "down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
        // None doubles as the mark for an unknown name, so a script cannot send it.
        event.key = keyCodeFromName(w[3]);
        if (event.key == engine::KeyCode::None) return "unknown key \"" + w[3] + "\"";
        return "";
    }
    if (verb == "pad") {
        const char* usage = "expected \"<frame> pad down|up up|down|left|right|south|east|west|north|back|start|lb|rb\"";
        // The third word is the movement and the fourth the button, so "5 pad down up" presses the
        // D-pad's up in frame 5.
        if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) return usage;
        const auto button = std::find_if(std::begin(kPadButtons), std::end(kPadButtons),
                                         [&](const GameAction& b) { return lowered(w[3]) == b.name; });
        if (button == std::end(kPadButtons)) return "unknown pad button \"" + w[3] + "\"";
        event.kind = w[2] == "down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
        event.key = button->key;
        return "";
    }
    if (verb == "touch") {
        // Six words in all, as in "10 touch down 0 480 320"; a touch up needs its position too.
        if (w.size() != 6 || (w[2] != "down" && w[2] != "move" && w[2] != "up")) {
            return "expected \"<frame> touch down|move|up <finger> <x> <y>\"";
        }
        event.kind = w[2] == "down"   ? ScriptedEvent::Kind::TouchDown
                     : w[2] == "move" ? ScriptedEvent::Kind::TouchMove
                                      : ScriptedEvent::Kind::TouchUp;
        long finger = 0;
        if (!parseWholeNumber(w[3], 0, kLargestFinger, finger)) {
            return "\"" + w[3] + "\" is not a finger number (0 to 9)";
        }
        // The range check has already limited the number to 0 to 9, so narrowing it to int loses
        // nothing.
        event.finger = static_cast<int>(finger);
        if (!parseCoordinate(w[4], event.location.x) || !parseCoordinate(w[5], event.location.y)) {
            return "\"" + w[4] + " " + w[5] + "\" is not a position in design points";
        }
        return "";
    }
    return "unknown event \"" + verb + "\" (expected press, release, key, pad or touch)";
}

}  // namespace

engine::KeyCode keyCodeFromName(const std::string& name) {
    // Compares against the engine's own key names without regard to case, so "leftshift" finds
    // LeftShift. The search starts just after None, which is returned when nothing matches.
    const std::string wanted = lowered(name);
    for (int code = static_cast<int>(engine::KeyCode::None) + 1; code <= static_cast<int>(engine::kLastKeyCode);
         ++code) {
        const auto key = static_cast<engine::KeyCode>(code);
        if (lowered(engine::keyName(key)) == wanted) return key;
    }
    return engine::KeyCode::None;
}

bool ScriptedInput::parse(const std::string& text, const std::string& fileName, std::string& error) {
    // Events gather in a local list, so a failed parse leaves the previous script and its position
    // untouched.
    std::vector<ScriptedEvent> events;
    std::istringstream in(text);
    std::string line;
    long lineNumber = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty()) continue;
        ScriptedEvent event;
        const std::string problem = parseEvent(words, event);
        if (!problem.empty()) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        events.push_back(event);
    }
    // Lines may stand in any frame order. The sort must be stable: a press and a release in the
    // same frame have to reach the game in the order they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    events_ = std::move(events);
    next_ = 0;
    return true;
}

bool ScriptedInput::load(const std::string& path, std::string& error) {
    std::string text;
    if (!engine::readWholeFile(path, text, error)) return false;
    // The path serves as the file name in parse errors.
    return parse(text, path, error);
}

void ScriptedInput::deliver(long frame, engine::SceneDirector& director) {
    // Takes everything due up to this frame, not just at it: with events at frames 3 and 5, a
    // first call for frame 5 queues both. As next_ moves past each one, a second call for the same
    // frame queues nothing.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const ScriptedEvent& e = events_[next_];
        switch (e.kind) {
        case ScriptedEvent::Kind::KeyDown: director.queueKey(e.key, true); break;
        case ScriptedEvent::Kind::KeyUp: director.queueKey(e.key, false); break;
        case ScriptedEvent::Kind::TouchDown: director.queueTouchBegan(e.finger, e.location); break;
        case ScriptedEvent::Kind::TouchMove: director.queueTouchMoved(e.finger, e.location); break;
        case ScriptedEvent::Kind::TouchUp: director.queueTouchEnded(e.finger, e.location); break;
        }
    }
}
