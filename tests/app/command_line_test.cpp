/*
 * Checks how command-line arguments become an action with options or an error text, and how a
 * folder is tested for the game's content. The parser tests are pure: they pass argument lists
 * without a program name and look at the returned value, with no engine or fixture behind them.
 * The content check returns an empty string when the folder will do and a message for the player
 * otherwise; its test is the one here that writes to disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

using Action = ParsedCommandLine::Action;

// Takes the vector by value so that a test can write its arguments as a braced list.
ParsedCommandLine parse(std::vector<std::string> args) { return parseCommandLine(args); }

TEST(CommandLine, DefaultsWithoutArguments) {
    const ParsedCommandLine parsed = parse({});
    ASSERT_EQ(parsed.action, Action::Run);
    // The default is a valid level as well, so the number alone cannot tell "--level 1" from no
    // option; levelGiven can.
    EXPECT_EQ(parsed.options.level, 1);
    EXPECT_FALSE(parsed.options.levelGiven) << "without --level the game starts at the title";
    EXPECT_EQ(parsed.options.frames, -1);
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_EQ(parsed.options.windowWidth, 1136);
    EXPECT_EQ(parsed.options.windowHeight, 640);
}

TEST(CommandLine, EveryOptionIsRead) {
    // Mixes both ways of giving a value, "--frames=600" and "--level 12", since the parser has to
    // accept either. The action is asserted first because the options count only when the game is
    // to run.
    const ParsedCommandLine parsed =
        parse({"--level", "12", "--headless", "--frames=600", "--input", "run.txt", "--summary", "--screenshot",
               "shot.png", "--at-frame", "30", "--data", "/opt/res", "--save-dir", "/tmp/save", "--no-save",
               "--mute", "--window", "800x1280", "--fullscreen", "--renderer", "software", "--verbose"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const LaunchOptions& o = parsed.options;
    EXPECT_EQ(o.level, 12);
    EXPECT_TRUE(o.levelGiven);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.inputFile, "run.txt");
    EXPECT_TRUE(o.summary);
    EXPECT_EQ(o.screenshotPath, "shot.png");
    EXPECT_EQ(o.screenshotFrame, 30);
    EXPECT_EQ(o.dataDir, "/opt/res");
    EXPECT_EQ(o.saveDir, "/tmp/save");
    EXPECT_TRUE(o.noSave);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.renderer, "software");
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(parse({}).options.renderer, "auto");
    EXPECT_EQ(parse({"--renderer=accelerated"}).options.renderer, "accelerated");
}

TEST(CommandLine, HelpAndVersion) {
    EXPECT_EQ(parse({"--help"}).action, Action::ShowHelp);
    EXPECT_EQ(parse({"--level", "3", "--version"}).action, Action::ShowVersion);
    const std::string usage = usageText("quarn");
    // The list is kept by hand: an option added to the parser but not here could be missing from
    // the usage text without this test noticing.
    for (const char* option : {"--level", "--headless", "--frames", "--input", "--summary", "--screenshot",
                               "--at-frame", "--data", "--save-dir", "--no-save", "--mute", "--window", "--fullscreen",
                               "--renderer", "--verbose", "--version", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, BadArgumentsAreRejectedNamingTheOption) {
    // mentions is the text the error must contain, not always the first argument: "--at-frame 5"
    // alone must name --screenshot, the option it depends on. The other cases cover levels outside
    // 0 to 70, trailing letters as in "3x", an empty value, a number of twenty digits that no int
    // holds, an option standing where a path is due, and switches given a value.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--levle", "3"}, "--levle"},
        {{"level"}, "level"},
        {{"--level"}, "--level"},
        {{"--level", "71"}, "--level"},
        {{"--level", "-1"}, "--level"},
        {{"--level", "3x"}, "--level"},
        {{"--level", ""}, "--level"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--at-frame", "0", "--screenshot", "a.png"}, "--at-frame"},
        {{"--at-frame", "5"}, "--screenshot"},
        {{"--screenshot", "--at-frame", "5"}, "--screenshot"},
        {{"--window", "800"}, "--window"},
        {{"--window", "0x600"}, "--window"},
        {{"--window", "800x"}, "--window"},
        {{"--input"}, "--input"},
        {{"--headless=yes"}, "--headless"},
        {{"--renderer", "opengl"}, "--renderer"},
        {{"--renderer"}, "--renderer"},
        {{"--verbose=1"}, "--verbose"},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = parseCommandLine(c.args);
        EXPECT_EQ(parsed.action, Action::Fail) << c.args[0];
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    }
    EXPECT_EQ(kUsageExitCode, 2);
}

// A build run without --data looks for content next to the program, where
// there is none: the game says so instead of starting with nothing to show.
TEST(CommandLine, AFolderWithoutTheContentIsNamed) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quarn-content-check";
    // The folder name is fixed, so an earlier run that broke off may have left its images.plist
    // behind, and the first check would then find content.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string problem = contentFolderProblem(folder.string());
    EXPECT_NE(problem.find(folder.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("images.plist"), std::string::npos) << problem;
    EXPECT_NE(problem.find("--data"), std::string::npos) << problem;
    EXPECT_NE(contentFolderProblem((folder / "missing").string()), "");
    // The temporary stream closes its file at the end of this statement, so the file is complete
    // for the next check. A nearly empty list passes: the check goes by the file being there, not
    // by what it holds.
    std::ofstream(folder / "images.plist") << "<plist/>";
    EXPECT_EQ(contentFolderProblem(folder.string()), "");
    EXPECT_EQ(contentFolderProblem(QUARN_RES_DIR), "") << "the shipped content";
    std::filesystem::remove_all(folder);
}

}  // namespace
