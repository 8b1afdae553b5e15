// The main of every test executable: each run gets a scratch folder of its
// own, so that runs by two users, or two runs at once, never meet in /tmp.
// TMPDIR and TEST_TMPDIR point into it, which covers both
// std::filesystem::temp_directory_path() and testing::TempDir(), for the
// tests and the programs they start. The folder is removed at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string makeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-tests-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("cannot make the tests' scratch folder");
        std::exit(1);
    }
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scratch = makeScratchFolder();
    setenv("TMPDIR", scratch.c_str(), 1);
    setenv("TEST_TMPDIR", scratch.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return result;
}
