/*
 * Turns the argument list into launch options, a help or version request, or a failure, and
 * supplies the usage text and a check of the content folder. The parser handles one option per
 * pass of its loop; small helpers fetch the value, store it in the result and report problems
 * through fail(). Moving the action away from Run ends the loop, so the first error, help request
 * or version request decides the outcome and later arguments are not looked at.
 */
#include "app/options.h"

#include <climits>
#include <filesystem>

#include "app/whole_number.h"

namespace {

// The error message for --level and the usage text spell out 70 themselves, so they have to change
// together with this limit.
constexpr int kHighestLevel = 70;
constexpr long kLowestLevel = 0;  // level 0 is the backdrop of the title screens
constexpr long kLargestWindowSide = 16384;  // pixels

// Splits at the first "x": "1136x640" gives 1136 and 640, while "10x20x30" leaves "20x30" as the
// text for the height. The outputs are written only once both sides have parsed, so a failure
// leaves the caller's values alone.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseWholeNumber(text.substr(0, x), 1, kLargestWindowSide, w) ||
        !parseWholeNumber(text.substr(x + 1), 1, kLargestWindowSide, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Good for a single run(): the position and the result are not reset afterwards. The argument
// vector is held by reference and must outlive the parser.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParsedCommandLine run() {
        bool atFrameGiven = false;
        while (index_ < args_.size() && result_.action == ParsedCommandLine::Action::Run) {
            std::string arg = args_[index_++];
            inlineValue_.clear();
            hasInlineValue_ = false;
            const std::size_t equals = arg.find('=');
            // Only arguments with two dashes are split, and at the first "=": "--input=a=b"
            // becomes the option "--input" with the value "a=b". The separate flag tells
            // "--input=", an empty value, from "--input", whose value is the next argument.
            if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
                inlineValue_ = arg.substr(equals + 1);
                hasInlineValue_ = true;
                arg.resize(equals);
            }
            // Kept without its value for the helpers, which name the option in their messages.
            option_ = arg;
            if (arg == "--help" || arg == "-h") {
                flag(ParsedCommandLine::Action::ShowHelp);
            } else if (arg == "--version") {
                flag(ParsedCommandLine::Action::ShowVersion);
            } else if (arg == "--headless") {
                setFlag(options().headless);
            } else if (arg == "--summary") {
                setFlag(options().summary);
            } else if (arg == "--no-save") {
                setFlag(options().noSave);
            } else if (arg == "--mute") {
                setFlag(options().mute);
            } else if (arg == "--fullscreen") {
                setFlag(options().fullscreen);
            } else if (arg == "--verbose") {
                setFlag(options().verbose);
            } else if (arg == "--renderer") {
                std::string name;
                if (text(name, "auto, accelerated or software")) {
                    if (name == "auto" || name == "accelerated" || name == "software") {
                        options().renderer = name;
                    } else {
                        fail("--renderer needs auto, accelerated or software (got \"" + name + "\")");
                    }
                }
            } else if (arg == "--level") {
                long level = 0;
                if (number(kLowestLevel, kHighestLevel, level, "a level from 0 to 70")) {
                    options().level = static_cast<int>(level);
                    // Level 0 can be asked for, so the number alone could not show whether the
                    // option was given; without this flag the game starts at the title.
                    options().levelGiven = true;
                }
            } else if (arg == "--frames") {
                // The result can be ignored because number() has already called fail(), which ends
                // the loop.
                number(0, LONG_MAX / 2, options().frames, "a number of frames (0 or more)");
            } else if (arg == "--at-frame") {
                atFrameGiven = number(1, LONG_MAX / 2, options().screenshotFrame, "a frame number (1 or more)");
            } else if (arg == "--input") {
                text(options().inputFile, "a file name");
            } else if (arg == "--screenshot") {
                text(options().screenshotPath, "a file name");
            } else if (arg == "--data") {
                text(options().dataDir, "a folder");
            } else if (arg == "--save-dir") {
                text(options().saveDir, "a folder");
            } else if (arg == "--window") {
                std::string size;
                // When text() returns false it has reported the missing value itself; the message
                // below is for a value that is there but is no size.
                if (text(size, "a size WxH in pixels, e.g. 1136x640") &&
                    !parseWindowSize(size, options().windowWidth, options().windowHeight)) {
                    fail("--window needs a size WxH in pixels, e.g. 1136x640 (got \"" + size + "\")");
                }
            } else {
                // The index has already moved on, so index_ - 1 is the argument just read, quoted
                // whole with any "=value" that was cut from arg. A stray word without dashes ends
                // here too.
                fail("unknown option \"" + args_[index_ - 1] + "\"");
            }
        }
        // Checked after the loop so that --at-frame and --screenshot may come in either order.
        if (result_.action == ParsedCommandLine::Action::Run && atFrameGiven && options().screenshotPath.empty()) {
            fail("--at-frame needs --screenshot FILE");
        }
        return result_;
    }

private:
    LaunchOptions& options() { return result_.options; }

    void fail(const std::string& message) {
        result_.action = ParsedCommandLine::Action::Fail;
        result_.error = message;
    }

    // For options that end parsing when they succeed. A value is refused, so "--help=x" is an
    // error and shows no help.
    void flag(ParsedCommandLine::Action action) {
        if (hasInlineValue_) {
            fail(option_ + " takes no value");
            return;
        }
        result_.action = action;
    }

    void setFlag(bool& value) {
        if (hasInlineValue_) {
            fail(option_ + " takes no value");
            return;
        }
        value = true;
    }

    // The option's value: after "=" or the next argument.
    bool value(std::string& out, const char* what) {
        if (hasInlineValue_) {
            out = inlineValue_;
        } else if (index_ < args_.size()) {
            // Moving the index past the value keeps the main loop from reading it as an option of
            // its own.
            out = args_[index_++];
        } else {
            fail(option_ + " needs " + what);
            return false;
        }
        return true;
    }

    // A value written after "=" may begin with dashes: "--input=--odd" is accepted, "--input
    // --odd" is not. The output is set only on success, so a rejected value does not replace the
    // default.
    bool text(std::string& out, const char* what) {
        std::string v;
        if (!value(v, what)) return false;
        // "--screenshot --at-frame 5" forgot the file name.
        if (v.empty() || (!hasInlineValue_ && v.rfind("--", 0) == 0)) {
            fail(option_ + " needs " + what);
            return false;
        }
        out = v;
        return true;
    }

    // Both bounds are allowed values: --level accepts 0 as well as 70. Text that does not parse or
    // lies outside them is quoted in the message.
    bool number(long low, long high, long& out, const char* what) {
        std::string v;
        if (!value(v, what)) return false;
        if (!parseWholeNumber(v, low, high, out)) {
            fail(option_ + " needs " + what + " (got \"" + v + "\")");
            return false;
        }
        return true;
    }

    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    std::string option_;
    std::string inlineValue_;
    bool hasInlineValue_ = false;
    ParsedCommandLine result_;
};

}  // namespace

// The parser is a temporary, which is fine because run() returns its result by value and the
// arguments outlive the call.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) { return Parser(args).run(); }

std::string usageText(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "\n"
           "  --level N            start at level N (0 to 70) instead of the title\n"
           "  --headless           no window and no audio device\n"
           "  --frames N           stop after N frames (60 per second)\n"
           "  --input FILE         scripted input, one event per line:\n"
           "                         <frame> press|release left|right|jump|fire\n"
           "                         <frame> key down|up <key name>\n"
           "                         <frame> pad down|up <button> (up down left right south east\n"
           "                                 west north back start lb rb)\n"
           "                         <frame> touch down|move|up <finger> <x> <y>\n"
           "                       (# starts a comment; x and y in design points)\n"
           "  --summary            print one JSON line about the run at exit (where it ended, the counters)\n"
           "  --screenshot FILE    write a PNG of one frame\n"
           "  --at-frame N         the frame the screenshot shows (default 1)\n"
           "  --data DIR           the game's content folder\n"
           "                       (default: the installed content, else res/ next to the program)\n"
           "  --save-dir DIR       where settings and progress are saved\n"
           "  --no-save            play without saving anything; lets a headless run go on\n"
           "                       while another copy of the game uses the save folder\n"
           "  --mute               no sound and no music\n"
           "  --window WxH         window size in pixels (default 1136x640)\n"
           "  --fullscreen         full screen (as when the settings' full screen is on)\n"
           "  --renderer NAME      auto (default), accelerated or software drawing;\n"
           "                       auto draws in software when the accelerated one\n"
           "                       would be a software rasteriser anyway\n"
           "  --verbose            print debug lines, audio device errors, the renderer chosen\n"
           "                       and the start-up phases' times\n"
           "  --version            print the version and exit\n"
           "  --help               print this text and exit\n"
           "\n"
           "Exit codes: 0 done; 1 cannot start; 2 bad command line or failed screenshot;\n"
           "3 (headless) the level cannot be played; 4 (headless) another copy of the game\n"
           "uses the save folder; 128 + N ended by signal N (SIGTERM or SIGINT: the run\n"
           "still saves and prints its summary).\n";
}

std::string contentFolderProblem(const std::string& folder) {
    // The sheet every screen draws from: without it nothing can be shown.
    static const char* const kFirstSheet = "images.plist";
    // With an error code the check does not throw: a folder that cannot be examined counts as one
    // without the sheet. An empty string means there is no problem, and the caller prints anything
    // else and gives up.
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(folder) / kFirstSheet, ec)) return {};
    return "no game content in " + folder + " (" + kFirstSheet + " is missing); name the content folder with --data DIR";
}

