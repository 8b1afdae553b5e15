// The settings store over a save folder holding the input's settings file,
// backup and journal. The first byte holds flags, the rest is the three files
// separated by zero bytes. Flags 1 and 2 append a correct checksum line to
// the settings file and the backup, flag 4 a correct checksum to every
// journal line, so that what lies behind the checksums is reached too.
//
// Whatever the folder holds, the store opens; a set that returned survives a
// kill right after it (the folder is copied as it stands then and opened
// again); and the folder a store leaves on closing opens without a warning.
//
// The folder lives in memory and the store does not sync, so thousands of
// inputs run a second. Files are read and written with calls that go on
// after libFuzzer's timer signal interrupts them.

#include <zlib.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSealFile = 1, kSealBackup = 2, kSealJournal = 4;
const char* const kProbeKey = "fuzz_probe";
constexpr int kProbeValue = 271828;

std::string crcText(const std::string& text) {
    char out[16];
    std::snprintf(out, sizeof out, "%08" PRIx32,
                  static_cast<std::uint32_t>(
                      crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()))));
    return out;
}

std::string sealedFile(const std::string& text) { return text + "crc32 " + crcText(text) + "\n"; }

std::string sealedJournal(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            out += text.substr(start);  // a line cut short stays so
            break;
        }
        const std::string line = text.substr(start, end - start);
        out += line + " " + crcText(line) + "\n";
        start = end + 1;
    }
    return out;
}

void writeFile(const fs::path& path, const std::string& text) {
    if (!fuzz::writeWholeFile(path.string(), text)) std::abort();
}

void freshFolder(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
}

// A store that folds only when it closes, so that the files stand still
// between a set and the copy taken as a kill would leave them.
engine::SettingsStore::Options holdingOptions() {
    engine::SettingsStore::Options options;
    options.foldDelay = std::chrono::hours(1);
    options.syncToDisk = false;
    return options;
}

// The folder as a kill would leave it: every file as it stands.
void copyFolder(const fs::path& from, const fs::path& to) {
    freshFolder(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        std::string text;
        if (!fuzz::readWholeFile(entry.path().string(), text)) std::abort();
        writeFile(to / entry.path().filename(), text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setResourceLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned flags = data[0];
    std::string parts[3];
    int part = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && part < 2) {
            ++part;
        } else {
            parts[part] += static_cast<char>(data[i]);
        }
    }
    if (flags & kSealFile) parts[0] = sealedFile(parts[0]);
    if (flags & kSealBackup) parts[1] = sealedFile(parts[1]);
    if (flags & kSealJournal) parts[2] = sealedJournal(parts[2]);

    const fs::path folder = fs::path(fuzz::scratchFolder()) / "save";
    const fs::path killed = fs::path(fuzz::scratchFolder()) / "killed";
    freshFolder(folder);
    if (!parts[0].empty()) writeFile(folder / "settings.txt", parts[0]);
    if (!parts[1].empty()) writeFile(folder / "settings.txt.bak", parts[1]);
    if (!parts[2].empty()) writeFile(folder / "settings.journal", parts[2]);

    {
        engine::SettingsStore store(folder.string(), holdingOptions());
        store.intValue("coin_num");
        store.boolValue("play_sound");
        store.setInt(kProbeKey, kProbeValue);

        copyFolder(folder, killed);
        engine::SettingsStore afterKill(killed.string(), holdingOptions());
        if (afterKill.intValue(kProbeKey) != kProbeValue) std::abort();  // a returned set was lost
    }

    std::vector<std::string> warnings;
    engine::ResourceLogSink previous =
        engine::setResourceLogSink([&warnings](const std::string& message) { warnings.push_back(message); });
    {
        engine::SettingsStore reopened(folder.string(), holdingOptions());
        if (reopened.intValue(kProbeKey) != kProbeValue) std::abort();
    }
    engine::setResourceLogSink(previous);
    if (!warnings.empty()) std::abort();  // the store left a folder it cannot read cleanly
    return 0;
}
