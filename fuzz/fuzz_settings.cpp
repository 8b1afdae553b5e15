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
// The folder lives in memory (MemorySaveFiles) and the store folds in the
// calling thread, so an input costs no system call and no thread; the store's
// tests run the same paths over real files.

#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/resource_log.h"
#include "engine/resources/save_files.h"
#include "engine/resources/settings_store.h"

namespace {

constexpr unsigned kSealFile = 1, kSealBackup = 2, kSealJournal = 4;
const char* const kProbeKey = "fuzz_probe";
constexpr int kProbeValue = 271828;

void appendCrc(std::string& out, const char* data, std::size_t size) {
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32,
                  static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size))));
    out += text;
}

std::string sealedFile(std::string text) {
    const std::size_t size = text.size();
    text += "crc32 ";
    appendCrc(text, text.data(), size);
    text += '\n';
    return text;
}

std::string sealedJournal(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            out.append(text, start, std::string::npos);  // a line cut short stays so
            break;
        }
        out.append(text, start, end - start);
        out += ' ';
        appendCrc(out, text.data() + start, end - start);
        out += '\n';
        start = end + 1;
    }
    return out;
}

// A store that folds only when it closes, so that the files stand still
// between a set and the copy taken as a kill would leave them.
engine::SettingsStore::Options holdingOptions(std::shared_ptr<engine::SaveFiles> files) {
    engine::SettingsStore::Options options;
    options.writerThread = false;
    options.foldOnEverySet = false;
    options.syncToDisk = false;
    options.files = std::move(files);
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setResourceLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned flags = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string parts[3];
    std::size_t start = 0;
    for (int part = 0; part < 2; ++part) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        parts[part] = bytes.substr(start, end - start);
        start = std::min(end + 1, bytes.size());
    }
    parts[2] = bytes.substr(start);  // the journal keeps any later zero bytes
    if (flags & kSealFile) parts[0] = sealedFile(std::move(parts[0]));
    if (flags & kSealBackup) parts[1] = sealedFile(std::move(parts[1]));
    if (flags & kSealJournal) parts[2] = sealedJournal(parts[2]);

    const std::string folder = "/save";
    const auto files = std::make_shared<engine::MemorySaveFiles>();
    std::error_code ignored;
    files->createFolders(folder, ignored);
    if (!parts[0].empty()) files->put(folder + "/settings.txt", parts[0]);
    if (!parts[1].empty()) files->put(folder + "/settings.txt.bak", parts[1]);
    if (!parts[2].empty()) files->put(folder + "/settings.journal", parts[2]);

    {
        engine::SettingsStore store(folder, holdingOptions(files));
        store.intValue("coin_num");
        store.boolValue("play_sound");
        store.setInt(kProbeKey, kProbeValue);

        engine::SettingsStore afterKill(folder, holdingOptions(files->afterKill()));
        if (afterKill.intValue(kProbeKey) != kProbeValue) std::abort();  // a returned set was lost
    }

    std::vector<std::string> warnings;
    engine::ResourceLogSink previous =
        engine::setResourceLogSink([&warnings](const std::string& message) { warnings.push_back(message); });
    {
        engine::SettingsStore reopened(folder, holdingOptions(files));
        if (reopened.intValue(kProbeKey) != kProbeValue) std::abort();
    }
    engine::setResourceLogSink(previous);
    if (!warnings.empty()) std::abort();  // the store left a folder it cannot read cleanly
    return 0;
}
