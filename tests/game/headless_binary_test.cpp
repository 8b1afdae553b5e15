// The game binary run headless, as a player's script or a check would run it:
// a scripted level ends where the in-process run ends, and a level file that
// cannot be used ends the run with its reason and a non-zero code; a replayed
// script leaves the player's progress alone, and a window without a display
// is refused instead of running invisibly. The binary
// is the one built next to this test (build/src/quarn).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kUnusableLevelExitCode = 3;

fs::path gameBinary() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return self.parent_path().parent_path() / "src" / "quarn";
}

struct GameRun {
    int exitCode = -1;
    std::string out;  // standard output and error together
};

// `prefix` goes before the binary, for an environment of its own.
GameRun runGame(const std::string& arguments, const std::string& prefix = "") {
    GameRun run;
    const std::string command = prefix + gameBinary().string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A run in the background, to be signalled: its output goes to a file.
struct BackgroundRun {
    pid_t pid = -1;
    fs::path output;
};

BackgroundRun startGame(const std::vector<std::string>& arguments, const fs::path& output) {
    BackgroundRun run;
    run.output = output;
    const std::string binary = gameBinary().string();
    run.pid = fork();
    if (run.pid == 0) {
        FILE* out = std::freopen(output.c_str(), "w", stdout);
        if (out == nullptr || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return run;
}

GameRun finishGame(const BackgroundRun& background) {
    GameRun run;
    int status = 0;
    if (waitpid(background.pid, &status, 0) != background.pid) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(background.output);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits (up to 20 s) until the game has saved that it plays level: then it
// holds the save folder and plays.
bool waitUntilPlaying(const fs::path& folder, int level) {
    const std::string entry = " i current_level_num " + std::to_string(level) + " ";
    for (int i = 0; i < 2000; ++i) {
        if (fileText(folder / "settings.journal").find(entry) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class HeadlessBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(gameBinary())) GTEST_SKIP() << "no game binary at " << gameBinary();
        std::string pattern = (fs::temp_directory_path() / "quarn-binary-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
    }

    // The shipped content with level 3 replaced by a file that is no level.
    fs::path contentWithBrokenLevel() {
        const fs::path root = scratch_ / "data";
        fs::create_directories(root / "levels");
        for (const auto& entry : fs::directory_iterator(QUARN_RES_DIR)) {
            if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(fs::path(QUARN_RES_DIR) / "levels")) {
            if (entry.path().filename() != "3.pvr.ccz") fs::create_symlink(entry.path(), root / "levels" / entry.path().filename());
        }
        std::ofstream(root / "levels" / "3.pvr.ccz") << "not a level";
        return root;
    }

    std::string saveDir() const { return (scratch_ / "save").string(); }

    fs::path scratch_;
};

TEST_F(HeadlessBinaryTest, AScriptedRunReportsWhereItEnded) {
    const std::string script = std::string(QUARN_SOURCE_DIR) + "/tests/game/scripts/level1_coins.txt";
    const GameRun run = runGame("--headless --level 1 --frames 527 --summary --mute --data " + std::string(QUARN_RES_DIR) +
                            " --save-dir " + saveDir() + " --input " + script);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("\"frames\":527"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"coins\":8"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"outcome\":\"none\""), std::string::npos) << run.out;
}

// From the title to level 1 by keyboard alone, or by the pad alone: Return
// (the south button) on the title's start, again on the level select (the
// focus starts on the level to play), then level 1's walk, which opens 132
// frames later than with --level 1. Escape (Start) pauses the level (the held
// right no longer moves the hero) and resumes it.
TEST_F(HeadlessBinaryTest, TheKeyboardOrThePadAloneLeadsFromTheTitleIntoLevelOneAndPausesIt) {
    constexpr long kLaterThanStartingAtTheLevel = 132;
    struct Device {
        const char* name;
        const char* verb;      // "key" or "pad"
        const char* press;     // a menu's button
        const char* pause;
    };
    const Device devices[] = {{"keyboard", "key", "enter", "escape"}, {"pad", "pad", "south", "start"}};
    for (const Device& d : devices) {
        SCOPED_TRACE(d.name);
        fs::remove_all(saveDir());
        const std::string verb = d.verb;
        auto event = [&verb](long frame, bool down, const std::string& what) {
            return std::to_string(frame) + " " + verb + (down ? " down " : " up ") + what + "\n";
        };
        std::ostringstream script;
        script << event(30, true, d.press) << event(32, false, d.press) << event(100, true, d.press)
               << event(102, false, d.press);
        std::ifstream walk(std::string(QUARN_SOURCE_DIR) + "/tests/game/scripts/level1_walk.txt");
        std::string line;
        while (std::getline(walk, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            long frame = 0;
            std::string press, action;
            words >> frame >> press >> action;
            script << event(frame + kLaterThanStartingAtTheLevel, press == "press", action);
        }
        const std::string walked = script.str();
        const std::string paused = walked + event(685, true, "right") + event(690, true, d.pause) + event(692, false, d.pause);
        const std::string resumed = paused + event(810, true, d.pause) + event(812, false, d.pause);

        auto run = [this](const std::string& name, const std::string& text, long frames) {
            const fs::path file = scratch_ / name;
            std::ofstream(file) << text;
            return runGame("--headless --mute --summary --frames " + std::to_string(frames) + " --data " +
                           std::string(QUARN_RES_DIR) + " --save-dir " + saveDir() + " --input " + file.string());
        };
        auto xOf = [](const GameRun& r) {
            const std::size_t at = r.out.find("\"x\":");
            return at == std::string::npos ? -1.0 : std::atof(r.out.c_str() + at + 4);
        };
        const GameRun there = run("walk.txt", walked, 680);
        EXPECT_NE(there.out.find("\"screen\":\"level\""), std::string::npos) << there.out;
        EXPECT_GE(xOf(there), 1200.0) << there.out;
        const GameRun pausedEarly = run("paused.txt", paused, 760);
        const GameRun pausedLate = run("paused.txt", paused, 800);
        EXPECT_EQ(xOf(pausedEarly), xOf(pausedLate)) << "the hero moved while paused: " << pausedLate.out;
        const GameRun going = run("resumed.txt", resumed, 900);
        EXPECT_GT(xOf(going), xOf(pausedLate) + 100.0) << going.out;
    }
}

// The settings by keys alone, or by the pad alone: from the title to the
// settings, the music volume down a step, the right action bound anew, back
// to the title. The next run on the same save folder walks level 1 with the
// new binding, and the old key no longer moves the hero.
TEST_F(HeadlessBinaryTest, SettingsChangedByKeysOrPadAloneHoldInTheNextRun) {
    struct Case {
        const char* device;
        std::vector<std::string> presses;  // one a line, 10 frames apart
        const char* verb;                  // "key" or "pad"
        const char* right;                 // the walk's right, after binding
        const char* oldRight;              // and before
    };
    const Case cases[] = {
        {"keyboard",
         {"key down", "key down", "key left", "key enter", "key enter", "key right", "key right", "key down",
          "key enter", "key l", "key escape"},
         "key", "l", "right"},
        {"pad",
         {"pad down", "pad down", "pad left", "pad south", "pad south", "pad right", "pad right", "pad down",
          "pad right", "pad right", "pad south", "pad east", "pad back"},
         "pad", "east", "right"},
    };
    const std::string walkFile = std::string(QUARN_SOURCE_DIR) + "/tests/game/scripts/level1_walk.txt";
    auto run = [this](const std::string& name, const std::string& text, const std::string& options) {
        const fs::path file = scratch_ / name;
        std::ofstream(file) << text;
        return runGame("--headless --mute --summary " + options + " --data " + std::string(QUARN_RES_DIR) +
                       " --save-dir " + saveDir() + " --input " + file.string());
    };
    auto xOf = [](const GameRun& r) {
        const std::size_t at = r.out.find("\"x\":");
        return at == std::string::npos ? -1.0 : std::atof(r.out.c_str() + at + 4);
    };
    // The walk with its right and left presses as the device sends them.
    auto walkWith = [&walkFile](const std::string& device, const std::string& right) {
        std::ifstream walk(walkFile);
        std::ostringstream script;
        std::string line;
        while (std::getline(walk, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string frame, verb, action;
            words >> frame >> verb >> action;
            script << frame << " " << device << (verb == "press" ? " down " : " up ")
                   << (action == "right" ? right : action) << "\n";
        }
        return script.str();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        fs::remove_all(saveDir());
        std::ostringstream settings;
        long frame = 30;
        for (const std::string& press : c.presses) {
            const std::size_t space = press.find(' ');
            const std::string verb = press.substr(0, space), what = press.substr(space + 1);
            settings << frame << " " << verb << " down " << what << "\n" << frame + 2 << " " << verb << " up " << what << "\n";
            frame += 10;
        }
        const GameRun changed = run("settings.txt", settings.str(), "--frames " + std::to_string(frame + 10));
        EXPECT_EQ(changed.exitCode, 0) << changed.out;
        EXPECT_NE(changed.out.find("\"screen\":\"title\""), std::string::npos) << changed.out;
        const std::string saved = fileText(fs::path(saveDir()) / "settings.txt");
        EXPECT_NE(saved.find("i music_volume_v1 90"), std::string::npos) << saved;

        const GameRun bound = run("bound.txt", walkWith(c.verb, c.right), "--level 1 --frames 548");
        EXPECT_GE(xOf(bound), 1200.0) << bound.out;
        const GameRun old = run("old.txt", walkWith(c.verb, c.oldRight), "--level 1 --frames 548");
        EXPECT_LT(xOf(old), 400.0) << "the key bound before still moves the hero: " << old.out;
    }
}

// Where the run stands when it stops, by the screen the summary names.
TEST_F(HeadlessBinaryTest, TheSummaryNamesTheScreenOnDisplayAtTheEnd) {
    struct Case {
        const char* start;
        long frames;
        const char* screen;
    };
    const Case cases[] = {
        {"", 30, "title"},
        {"--level 1", 30, "pre-level"},
        {"--level 1", 400, "level"},
        {"--input SETTINGS", 60, "settings"},
    };
    const fs::path openSettings = scratch_ / "open-settings.txt";
    std::ofstream(openSettings) << "30 touch down 0 100 40\n31 touch up 0 100 40\n";
    for (const Case& c : cases) {
        std::string start = c.start;
        if (start.find("SETTINGS") != std::string::npos) start.replace(start.find("SETTINGS"), 8, openSettings.string());
        const GameRun run = runGame(std::string("--headless --mute --summary ") + start + " --frames " +
                                    std::to_string(c.frames) + " --data " + QUARN_RES_DIR + " --save-dir " + saveDir());
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find(std::string("\"screen\":\"") + c.screen + "\""), std::string::npos)
            << c.start << " " << c.frames << ": " << run.out;
        EXPECT_NE(run.out.find("\"assist\":false"), std::string::npos) << run.out;
    }
}

// Debug lines only for those who ask: a plain run prints nothing but its summary.
TEST_F(HeadlessBinaryTest, DebugLinesOnlyWithVerbose) {
    const std::string common = "--headless --mute --frames 2 --data " + std::string(QUARN_RES_DIR) + " --save-dir " + saveDir();
    const GameRun quiet = runGame(common);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.out;
    EXPECT_EQ(quiet.out, "");
    const GameRun verbose = runGame(common + " --verbose");
    EXPECT_NE(verbose.out.find("D/main: entry point main"), std::string::npos) << verbose.out;
}

// In a window on a virtual display, with an audio device that is not there:
// the sound library's own complaints only with --verbose.
TEST_F(HeadlessBinaryTest, AMissingAudioDeviceGivesOneLine) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string prefix = "env SDL_AUDIODRIVER=alsa AUDIODEV=quarn_no_such_device xvfb-run -a ";
    const std::string common = "--frames 3 --data " + std::string(QUARN_RES_DIR) + " --save-dir " + saveDir();
    const GameRun quiet = runGame(common, prefix);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.out;
    EXPECT_EQ(quiet.out.rfind("quarn: no audio device", 0), 0u) << quiet.out;
    EXPECT_EQ(std::count(quiet.out.begin(), quiet.out.end(), '\n'), 1) << quiet.out;
    const GameRun verbose = runGame(common + " --verbose", prefix);
    EXPECT_NE(verbose.out.find("ALSA lib"), std::string::npos) << verbose.out;
}

// The reason used to be printed twice, as a warning and again at the end.
TEST_F(HeadlessBinaryTest, AnUnusableLevelEndsTheRunWithItsReasonOnce) {
    const GameRun run = runGame("--headless --level 3 --mute --data " + contentWithBrokenLevel().string() + " --save-dir " +
                            saveDir());
    EXPECT_EQ(run.exitCode, kUnusableLevelExitCode) << run.out;
    const std::string reason = "level 3 (levels/3.pvr.ccz): ";
    const std::size_t first = run.out.find(reason);
    EXPECT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(reason, first + 1), std::string::npos) << run.out;
}

// "--frames 0" ran one frame and said so.
TEST_F(HeadlessBinaryTest, NoFramesRunsNoFrame) {
    const GameRun run = runGame("--headless --level 1 --frames 0 --summary --mute --data " + std::string(QUARN_RES_DIR) +
                                " --save-dir " + saveDir());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("\"frames\":0,"), std::string::npos) << run.out;
}

// A bad script line is quoted to the terminal: its control bytes are not.
TEST_F(HeadlessBinaryTest, AScriptErrorPrintsOnlyPrintableCharacters) {
    const fs::path script = scratch_ / "bad.txt";
    std::ofstream(script) << "10 press left\n20 pre\x1b[31mss\x07 left\n";
    const GameRun run = runGame("--headless --frames 1 --save-dir " + saveDir() + " --input " + script.string());
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find(script.string() + ":2: unknown event \"pre\\x1B[31mss\\x07\""), std::string::npos) << run.out;
    for (char c : run.out) {
        if (c != '\n') {
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << run.out;
        }
    }
}

// A headless run died on SIGTERM or SIGINT without its summary line or a
// final save; it ends at a frame boundary with both, as a window run does.
TEST_F(HeadlessBinaryTest, TerminatingSignalsEndTheRunWithItsSummaryAndASave) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const fs::path save = scratch_ / ("save-" + std::to_string(signal));
        const BackgroundRun background =
            startGame({"--headless", "--level", "2", "--frames", "100000000", "--summary", "--mute", "--data",
                       QUARN_RES_DIR, "--save-dir", save.string()},
                      scratch_ / ("out-" + std::to_string(signal)));
        ASSERT_TRUE(waitUntilPlaying(save, 2));
        kill(background.pid, signal);
        const GameRun run = finishGame(background);
        EXPECT_EQ(run.exitCode, 128 + signal) << run.out;
        EXPECT_NE(run.out.find("{\"level\":2,\"frames\":"), std::string::npos) << run.out;
        EXPECT_NE(fileText(save / "settings.txt").find("i current_level_num 2\n"), std::string::npos);
    }
}

// Two copies on one save folder lost each other's progress: the second one
// saves nothing, and headless it does not start unless told to play unsaved.
TEST_F(HeadlessBinaryTest, ASecondCopyOnTheSaveFolderDoesNotSave) {
    const std::vector<std::string> common{"--headless", "--mute", "--data", QUARN_RES_DIR, "--save-dir", saveDir()};
    std::vector<std::string> first = common;
    first.insert(first.end(), {"--level", "3", "--frames", "100000000"});
    const BackgroundRun background = startGame(first, scratch_ / "first.txt");
    ASSERT_TRUE(waitUntilPlaying(saveDir(), 3));
    kill(background.pid, SIGSTOP);  // holds its files still while the second copy runs
    const std::string journal = fileText(fs::path(saveDir()) / "settings.journal");
    const std::string arguments = "--headless --mute --level 4 --frames 120 --data " + std::string(QUARN_RES_DIR) +
                                  " --save-dir " + saveDir();

    const GameRun refused = runGame(arguments + " --summary");
    EXPECT_EQ(refused.exitCode, 4) << refused.out;
    EXPECT_NE(refused.out.find("quarn: another copy of the game is using the save folder " + saveDir() +
                               ": this copy does not save progress; not starting (--no-save plays without saving)"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(refused.out.find("\"frames\""), std::string::npos) << refused.out;

    const GameRun unsaved = runGame(arguments + " --no-save");
    EXPECT_EQ(unsaved.exitCode, 0) << unsaved.out;
    EXPECT_EQ(fileText(fs::path(saveDir()) / "settings.journal"), journal);
    EXPECT_FALSE(fs::exists(fs::path(saveDir()) / "settings.txt.bad"));

    kill(background.pid, SIGCONT);
    kill(background.pid, SIGTERM);
    const GameRun firstRun = finishGame(background);
    EXPECT_EQ(firstRun.exitCode, 128 + SIGTERM) << firstRun.out;
    EXPECT_NE(fileText(fs::path(saveDir()) / "settings.txt").find("i current_level_num 3\n"), std::string::npos);
}

TEST_F(HeadlessBinaryTest, AScriptWithoutASaveFolderLeavesThePlayersProgressAlone) {
    const std::string script = std::string(QUARN_SOURCE_DIR) + "/tests/game/scripts/level1_coins.txt";
    const fs::path data = scratch_ / "xdg";
    const GameRun run = runGame("--headless --level 1 --frames 659 --mute --data " + std::string(QUARN_RES_DIR) +
                                    " --input " + script,
                                "env -u QUARN_SAVE_DIR XDG_DATA_HOME=" + data.string() + " HOME=" + scratch_.string() + " ");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_FALSE(fs::exists(data / "quarn")) << "the scripted run saved into the player's folder";
}

TEST_F(HeadlessBinaryTest, AWindowWithoutADisplayIsRefusedInOneLine) {
    const GameRun run =
        runGame("--frames 5 --mute --data " + std::string(QUARN_RES_DIR) + " --save-dir " + saveDir(),
                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_NE(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("quarn: no display found"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
}

// SDL took an empty XDG_DATA_HOME as set and saved in "/quarn/".
TEST_F(HeadlessBinaryTest, AnEmptyXdgDataHomeCountsAsUnset) {
    const fs::path home = scratch_ / "home";
    fs::create_directories(home);
    const GameRun run = runGame("--headless --level 1 --frames 30 --mute --data " + std::string(QUARN_RES_DIR),
                                "env -u QUARN_SAVE_DIR XDG_DATA_HOME= HOME=" + home.string() + " ");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(fs::exists(home / ".local" / "share" / "quarn" / "settings.journal")) << run.out;
}

}  // namespace
