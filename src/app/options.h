#pragma once

#include <string>
#include <vector>

// What the command line of the game asks for.
struct LaunchOptions {
    int level = 1;              // --level N: the level to start in
    bool levelGiven = false;    // without --level the game starts at the title
    bool headless = false;      // --headless: no window, no audio device
    long frames = -1;           // --frames N: stop after N frames; -1 = run until the game ends
    std::string inputFile;      // --input FILE: scripted input
    bool summary = false;       // --summary: one JSON line on stdout at exit
    std::string screenshotPath; // --screenshot FILE
    long screenshotFrame = 1;   // --at-frame N: the frame the screenshot shows
    std::string dataDir;        // --data DIR: the resource root
    std::string saveDir;        // --save-dir DIR: the settings folder
    bool noSave = false;        // --no-save: nothing is written to the settings folder
    bool mute = false;          // --mute
    int windowWidth = 1136;     // --window WxH, pixels
    int windowHeight = 640;
    bool fullscreen = false;    // --fullscreen
    std::string renderer = "auto";  // --renderer auto|accelerated|software
    bool verbose = false;       // --verbose: what the game chose and how long start-up took, on stderr
};

struct ParsedCommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    LaunchOptions options;
    std::string error;  // for Fail: what was wrong, naming the option
};

/// Parses the arguments after the program name. Values follow their option
/// as the next argument or after "=" (--level=3).
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

/// The --help text.
std::string usageText(const std::string& programName);

/// Empty when folder holds the game's content; else what is wrong, naming
/// the folder (a build run without --data finds no content next to it).
std::string contentFolderProblem(const std::string& folder);

/// The exit code of a game that cannot start.
constexpr int kCannotStartExitCode = 1;
/// The exit code of a rejected command line.
constexpr int kUsageExitCode = 2;
/// The exit code of a headless run whose level cannot be played.
constexpr int kUnusableLevelExitCode = 3;
/// The exit code of a headless run refused because another copy of the game
/// is using the save folder (and --no-save was not given).
constexpr int kSaveFolderInUseExitCode = 4;
