#pragma once

// What every fuzz target shares: the shipped content as the resource root, a
// scratch folder in memory for inputs that must be files, and resource
// warnings kept quiet (a bad input is expected to warn; only crashes, leaks
// and undefined behaviour are findings).

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/texture_archive.h"

namespace fuzz {

/// A folder of this process's own, under /dev/shm when it exists so that the
/// many small writes stay off the disk. Removed when the process exits.
inline const std::string& scratchFolder() {
    struct Folder {
        std::string path;
        Folder() {
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                                   ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
            path = (base / ("quarn-fuzz-" + std::to_string(::getpid()))).string();
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

/// Writes bytes to a file under the scratch folder (folders made as needed)
/// and returns its full path.
inline std::string writeScratchFile(const std::string& relativePath, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = std::filesystem::path(scratchFolder()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

/// The shipped content as the resource root, the full texture key, and
/// warnings dropped. Call once, from LLVMFuzzerInitialize.
inline void useShippedContent() {
    engine::setResourceLogSink([](const std::string&) {});
    engine::FileAccess& files = engine::FileAccess::instance();
    files.setResourceRoot(QUARN_RES_DIR);
    files.resetSearchPaths();
    files.appendSearchPath("res");
    for (int part = 0; part < 4; ++part) {
        engine::TextureArchiveReader::instance().setKeyPart(part, engine::buildTextureKeyPart(part));
    }
}

/// A refused input is reported as "<file>: <problem>"; anything else is a
/// finding. Returns 0 for LLVMFuzzerTestOneInput to return.
inline int expectNamed(const std::string& error, const std::string& file) {
    if (error.compare(0, file.size() + 2, file + ": ") != 0 || error.size() == file.size() + 2) std::abort();
    return 0;
}

inline std::string asText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
