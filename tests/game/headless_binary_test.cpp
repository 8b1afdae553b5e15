// The game binary run headless, as a player's script or a check would run it:
// a scripted level ends where the in-process run ends, and a level file that
// cannot be used ends the run with its reason and a non-zero code; a replayed
// script leaves the player's progress alone, and a window without a display
// is refused instead of running invisibly. The binary
// is the one built next to this test (build/src/quarn).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST_F(HeadlessBinaryTest, AnUnusableLevelEndsTheRunWithItsReason) {
    const GameRun run = runGame("--headless --level 3 --mute --data " + contentWithBrokenLevel().string() + " --save-dir " +
                            saveDir());
    EXPECT_EQ(run.exitCode, kUnusableLevelExitCode) << run.out;
    EXPECT_NE(run.out.find("quarn: level 3 (levels/3.pvr.ccz)"), std::string::npos) << run.out;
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
