/*
 * Checks how file names are resolved against an ordered list of search folders, how whole files
 * are read, and how the resource folder is chosen from a program folder. The fixture builds a
 * fresh temporary tree for each test, with the same file name in several folders but different
 * text in each, so the content read back shows which folder won.
 */
#include "engine/resources/file_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {
namespace fs = std::filesystem;

class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/quarn-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/res/fonts");
    fs::create_directories(root_ + "/extra");
    put("a.txt", "root a");
    put("res/a.txt", "res a");
    put("res/b.txt", "res b");
    put("extra/a.txt", "extra a");
    access_.setResourceRoot(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void put(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // test reads it.
    std::ofstream(root_ + "/" + name, std::ios::binary) << text;
  }
  std::string text(const std::string& name) {
    std::string out, error;
    EXPECT_TRUE(access_.readText(name, out, error)) << error;
    return out;
  }

  std::string root_;
  FileAccess access_;
};

TEST_F(FileAccessTest, SearchPathsAreTriedInOrder) {
  EXPECT_EQ(text("a.txt"), "root a");
  access_.appendSearchPath("res");
  EXPECT_EQ(text("a.txt"), "root a") << "appended paths come after the root";
  EXPECT_EQ(text("b.txt"), "res b");
  access_.prependSearchPath(root_ + "/extra");
  EXPECT_EQ(text("a.txt"), "extra a");
  // The relative "res" is listed under the resource root, and the prepended folder stands ahead of
  // the root itself.
  EXPECT_EQ(access_.searchPaths(), (std::vector<std::string>{root_ + "/extra", root_, root_ + "/res"}));
  access_.appendSearchPath("res");
  EXPECT_EQ(access_.searchPaths().size(), 3u) << "a path is listed once";
  EXPECT_EQ(access_.fullPath("res/b.txt"), root_ + "/res/b.txt");
  EXPECT_EQ(access_.fullPath(root_ + "/res/b.txt"), root_ + "/res/b.txt");
}

TEST_F(FileAccessTest, MissingFilesAndFoldersAreErrorsNamingTheFile) {
  std::string out, error;
  EXPECT_EQ(access_.fullPath("nope.txt"), "");
  EXPECT_FALSE(access_.readText("nope.txt", out, error));
  EXPECT_EQ(error, "nope.txt: file not found in the search paths");
  EXPECT_EQ(access_.fullPath("res"), "") << "folders are not files";
  EXPECT_EQ(access_.fullPath(""), "");
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(access_.readBytes("res/fonts", bytes, error));
}

TEST_F(FileAccessTest, ReadsBinaryFilesWhole) {
  // The explicit length of 9 keeps the embedded zero bytes; without it the string would stop at
  // the first one and be empty.
  std::string binary("\0\x01\xff\n\r\0end", 9);
  put("bin.dat", binary);
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(access_.readBytes("bin.dat", bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
}

TEST_F(FileAccessTest, ResourceRootResolution) {
  fs::create_directories(root_ + "/prefix/bin");
  EXPECT_EQ(resolveResourceRoot("/my/data", root_ + "/prefix/bin"), "/my/data");
  EXPECT_EQ(resolveResourceRoot("", root_ + "/prefix/bin"), root_ + "/prefix/bin/res");
  // Once share/quarn exists beside bin, it wins over the res folder inside bin.
  fs::create_directories(root_ + "/prefix/share/quarn");
  EXPECT_EQ(resolveResourceRoot("", root_ + "/prefix/bin"), root_ + "/prefix/share/quarn");
}

}  // namespace
}  // namespace engine
