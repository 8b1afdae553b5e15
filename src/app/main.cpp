// The desktop entry point: the command line, the application object and the
// platform's frame loop.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/first_scene.h"
#include "app/options.h"
#include "app/player_settings.h"
#include "app/quarn_application.h"
#include "app/run_summary.h"
#include "app/saving_off_notice.h"
#include "app/scripted_input.h"
#include "app/stop_signals.h"
#include "engine/platform.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/scene_director.h"
#include "engine/verbose.h"
#include "engine/window_mode.h"
#include "game/game_scene.h"

namespace {

// Debug lines are for people who asked for them.
void logDebug(const char* tag, const std::string& message) {
    if (engine::isVerbose()) std::fprintf(stderr, "D/%s: %s\n", tag, message.c_str());
}

int rejectCommandLine(const std::string& program, const std::string& problem) {
    // A bad script line is quoted: its bytes must not reach the terminal raw.
    std::cerr << program << ": " << engine::printableText(problem) << "\n\n" << usageText(program);
    return kUsageExitCode;
}

// A scripted headless run replays a route: it starts from a fresh save folder
// of its own, removed at the end, so that it neither depends on nor changes the
// player's progress. --save-dir or QUARN_SAVE_DIR choose a folder instead.
class ScratchSaveFolder {
public:
    explicit ScratchSaveFolder(const LaunchOptions& o) {
        const char* chosen = std::getenv("QUARN_SAVE_DIR");
        if (!o.headless || o.inputFile.empty() || !o.saveDir.empty() || (chosen && *chosen)) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "quarn-save-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchSaveFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchSaveFolder(const ScratchSaveFolder&) = delete;
    ScratchSaveFolder& operator=(const ScratchSaveFolder&) = delete;

    // The folder to save in: the scratch folder, else what the options say.
    const std::string& saveDir(const LaunchOptions& o) const { return path_.empty() ? o.saveDir : path_; }

private:
    std::string path_;
};

engine::PlatformOptions platformOptionsFor(const LaunchOptions& o) {
    engine::PlatformOptions p;
    p.windowWidth = o.windowWidth;
    p.windowHeight = o.windowHeight;
    p.fullscreen = o.fullscreen;
    p.headless = o.headless;
    p.screenshotPath = o.screenshotPath;
    p.screenshotFrame = o.screenshotFrame;
    p.maxFrames = o.frames;
    p.mute = o.mute;
    p.onFrameResized = followWindowShape;
    if (o.renderer == "accelerated") p.renderer = engine::RendererKind::Accelerated;
    if (o.renderer == "software") p.renderer = engine::RendererKind::Software;
    return p;
}

// Says once, on the terminal and on screen, that this copy cannot save.
// False when the run must not go on: headless, the player cannot see the
// notice, so only --no-save lets such a run play.
bool announceSavingOff(const std::string& program, const LaunchOptions& options) {
    const std::string message = savingOffMessage();
    if (message.empty()) return true;
    if (options.headless) {
        std::cerr << program << ": " << message << "; not starting (--no-save plays without saving)\n";
        return false;
    }
    std::cerr << program << ": " << message << "\n";
    showSavingOffNotice(message);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QuarnApplication* app = QuarnApplication::install(std::make_unique<QuarnApplication>());

    const std::string program = std::filesystem::path(argc > 0 ? argv[0] : "quarn").filename().string();
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    int exitCode = 0;
    switch (parsed.action) {
    case ParsedCommandLine::Action::Fail: exitCode = rejectCommandLine(program, parsed.error); break;
    case ParsedCommandLine::Action::ShowHelp: std::cout << usageText(program); break;
    case ParsedCommandLine::Action::ShowVersion: std::cout << "quarn " << QUARN_VERSION << "\n"; break;
    case ParsedCommandLine::Action::Run: {
        const LaunchOptions& options = parsed.options;
        engine::setVerbose(options.verbose);
        logDebug("main", "entry point main");
        engine::traceStartUp("command line");
        if (!options.dataDir.empty() && !std::filesystem::is_directory(options.dataDir)) {
            exitCode = rejectCommandLine(program, "--data " + options.dataDir + ": no such folder");
            break;
        }
        ScriptedInput script;
        std::string error;
        if (!options.inputFile.empty() && !script.load(options.inputFile, error)) {
            exitCode = rejectCommandLine(program, error);
            break;
        }
        const ScratchSaveFolder scratchSave(options);
        engine::setSaveFolderOption(scratchSave.saveDir(options));
        engine::setSaveFilesOption(!options.noSave);
        const std::string contentRoot = engine::resolveResourceRoot(options.dataDir);
        if (const std::string problem = contentFolderProblem(contentRoot); !problem.empty()) {
            std::cerr << program << ": " << engine::printableText(problem) << "\n";
            exitCode = kCannotStartExitCode;
            break;
        }
        engine::FileAccess::instance().setResourceRoot(contentRoot);
        app->setFirstLevel(options.levelGiven ? options.level : kStartAtTitle);
        // A window run gets these from SDL as a request to quit.
        if (options.headless) catchStopSignals();

        engine::PlatformOptions platform = platformOptionsFor(options);
        engine::setFullscreenListener([](bool on) { PlayerSettings::setFullScreen(on); });
        engine::SceneDirector* director = engine::SceneDirector::instance();
        RunSummary summary;
        long framesRun = 0;
        bool refused = false;
        platform.beforeFrame = [&](long frame) {
            framesRun = frame;
            // The state the previous frame left, in case the scene is gone at the end.
            if (options.summary && frame > 1) summary = collectRunSummary(options.level, frame - 1);
            if (frame == 1) refused = !announceSavingOff(program, options);
            // Headless, nobody can read the screen that names an unusable level.
            const bool unusable = options.headless && !GameScene::unusableLevelMessage().empty();
            if (refused || unusable || stopSignal() != 0) {
                framesRun = frame - 1;  // this frame does not run
                director->end();
                return;
            }
            script.deliver(frame, *director);
        };
        exitCode = engine::runPlatform(*app, platform);
        if (exitCode == 0 && refused) exitCode = kSaveFolderInUseExitCode;
        // The level's problem was reported once already, when it was found.
        if (options.headless && exitCode == 0 && !GameScene::unusableLevelMessage().empty()) {
            exitCode = kUnusableLevelExitCode;
        }
        if (stopSignal() != 0) exitCode = exitCodeOfSignal(stopSignal());
        if (options.summary && !refused) {
            if (director->runningScene() != nullptr) summary = collectRunSummary(options.level, framesRun);
            summary.frames = framesRun;
            std::cout << runSummaryJson(summary) << std::endl;
        }
        engine::SettingsStore::closeShared();
        break;
    }
    }
    QuarnApplication::install(nullptr);
    return exitCode;
}
