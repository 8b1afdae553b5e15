/*
 * Converts routes between their text form and the Route struct, and works out route paths and the
 * frame at which a position was passed. parseRoute reads line by line into a local Route and hands
 * it over only once the whole text is accepted, so a failed parse leaves the caller's route alone
 * and sets the error. routeText writes the same line forms, and both directions take the button
 * words from buttonName, so reader and writer must change together.
 */
#include "route_file.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace quarn::routes {
namespace {

// Compares with buttonName for each listed button, so the spelling lives in one place; a new
// Button must join this list or its events will not parse.
bool buttonFromName(const std::string& name, Button& button) {
    for (Button b : {Button::Left, Button::Right, Button::Jump, Button::Fire}) {
        if (name == buttonName(b)) {
            button = b;
            return true;
        }
    }
    return false;
}

// "key=value" words after the first one or two words of a comment line.
bool readFields(std::istringstream& in, const std::vector<std::pair<const char*, std::string*>>& fields) {
    // A repeated key overwrites, so "blood=2 blood=3" leaves 3. A key that never appears leaves
    // its string as it was: callers pass empty strings and find the gaps themselves.
    std::string word;
    while (in >> word) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) return false;
        bool known = false;
        for (const auto& [name, value] : fields) {
            if (word.compare(0, eq, name) == 0 && std::string(name).size() == eq) {
                *value = word.substr(eq + 1);
                known = true;
            }
        }
        if (!known) return false;
    }
    return true;
}

// Accepts text only if stol consumes all of it: for "12a" used is 2 but the size is 3, so it
// fails. stol throws when there are no digits or the number exceeds a long, which ends as false
// too.
bool toLong(const std::string& text, long& value) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        value = std::stol(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

bool toInt(const std::string& text, int& value) {
    long v = 0;
    if (!toLong(text, v)) return false;
    value = int(v);
    return true;
}

}  // namespace

const char* buttonName(Button button) {
    switch (button) {
    case Button::Left: return "left";
    case Button::Right: return "right";
    case Button::Jump: return "jump";
    case Button::Fire: return "fire";
    }
    return "";
}

// Level 12 with gemRoute 2 gives "12-gems-2.txt" in routeDir; gemRoute 0 gives "12.txt".
std::string routePath(const std::string& routeDir, int level, int gemRoute) {
    const std::string name = std::to_string(level);
    return routeDir + "/" + name + (gemRoute > 0 ? "-gems-" + std::to_string(gemRoute) : std::string()) + ".txt";
}

// Interpolates in the first stretch where x rises past the wanted value. With x=200 at frame 60
// and x=260 at frame 120, 215 lies a quarter along and gives 60 + 15 = 75. Requiring x1 > x0 skips
// stretches where the hero stood or went back, and avoids dividing by zero.
long frameAtX(const std::vector<Checkpoint>& checkpoints, float x) {
    for (std::size_t i = 1; i < checkpoints.size(); ++i) {
        const float x0 = std::strtof(checkpoints[i - 1].x.c_str(), nullptr);
        const float x1 = std::strtof(checkpoints[i].x.c_str(), nullptr);
        if (x0 <= x && x <= x1 && x1 > x0) {
            const double along = double(x - x0) / double(x1 - x0);
            const double frames = double(checkpoints[i].frame - checkpoints[i - 1].frame);
            return checkpoints[i - 1].frame + long(std::lround(along * frames));
        }
    }
    return -1;
}

// Replays compare this text exactly, so another precision would make recorded checkpoints differ.
// 1234.5678 becomes 1234.57.
std::string numberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string routeText(const Route& route) {
    std::ostringstream out;
    const RouteResult& r = route.result;
    out << "# level " << route.level << "\n";
    if (!route.gems.empty()) {
        out << "# gems";
        for (int g : route.gems) out << ' ' << g;
        out << "\n";
    }
    out << "# result frames=" << r.frames << " coins=" << r.coins << " gems=" << r.gems << " hits=" << r.hits
        << " blood=" << r.blood << " time=" << r.time << "\n";
    for (const Checkpoint& c : route.checkpoints) {
        out << "# at " << c.frame << " x=" << c.x << " y=" << c.y << " blood=" << c.blood << "\n";
    }
    for (const RouteEvent& e : route.events) {
        out << e.frame << (e.pressed ? " press " : " release ") << buttonName(e.button) << "\n";
    }
    return out.str();
}

bool parseRoute(const std::string& text, const std::string& fileName, Route& route, std::string& error) {
    Route parsed;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& problem) {
        error = fileName + ":" + std::to_string(number) + ": " + problem;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;
        // Only a "#" standing alone introduces a known line; "#level 12" is an ordinary comment,
        // as is any kind not handled here.
        if (first == "#") {
            std::string kind;
            in >> kind;
            if (kind == "level") {
                if (!(in >> parsed.level)) return fail("\"# level\" needs a number");
            } else if (kind == "gems") {
                int gem = 0;
                while (in >> gem) {
                    if (gem < 1 || gem > 3) return fail("\"# gems\" lists gem numbers 1 to 3");
                    parsed.gems.push_back(gem);
                }
                // The loop also ends at a word that is no number; eof tells "2 3" from "2 x".
                if (parsed.gems.empty() || !in.eof()) return fail("\"# gems\" lists gem numbers 1 to 3");
            } else if (kind == "result") {
                std::string frames, coins, gems, hits, blood, time;
                if (!readFields(in, {{"frames", &frames}, {"coins", &coins}, {"gems", &gems}, {"hits", &hits},
                                     {"blood", &blood}, {"time", &time}}) ||
                    !toLong(frames, parsed.result.frames) || !toInt(coins, parsed.result.coins) ||
                    !toInt(gems, parsed.result.gems) || !toInt(hits, parsed.result.hits) ||
                    !toInt(blood, parsed.result.blood) || !toInt(time, parsed.result.time)) {
                    return fail("\"# result\" needs frames=, coins=, gems=, hits=, blood= and time= numbers");
                }
            } else if (kind == "at") {
                Checkpoint c;
                std::string blood;
                if (!(in >> c.frame) || !readFields(in, {{"x", &c.x}, {"y", &c.y}, {"blood", &blood}}) ||
                    c.x.empty() || c.y.empty() || !toInt(blood, c.blood)) {
                    return fail("\"# at\" needs a frame, x=, y= and blood=");
                }
                // Checkpoint frames must strictly rise, while events below may share a frame, so
                // that two buttons can change at once.
                if (!parsed.checkpoints.empty() && c.frame <= parsed.checkpoints.back().frame) {
                    return fail("checkpoints must come in frame order");
                }
                parsed.checkpoints.push_back(c);
            }
            continue;
        }
        if (first[0] == '#') continue;
        RouteEvent e;
        std::string action, button;
        if (!toLong(first, e.frame) || e.frame < 1) return fail("an event starts with a frame number from 1");
        if (!(in >> action >> button) || (action != "press" && action != "release")) {
            return fail("expected \"<frame> press|release <button>\"");
        }
        if (!buttonFromName(button, e.button)) return fail("unknown button \"" + button + "\"");
        e.pressed = action == "press";
        if (!parsed.events.empty() && e.frame < parsed.events.back().frame) return fail("events must come in frame order");
        parsed.events.push_back(e);
    }
    // level starts at 0, so this also catches text without a "# level" line.
    if (parsed.level < 1) return fail("the route names no level (\"# level N\")");
    route = std::move(parsed);
    return true;
}

}  // namespace quarn::routes
