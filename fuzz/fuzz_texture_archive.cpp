// Texture archives. The first byte picks how the rest is used:
//  - even: the bytes are an archive file, read with the build's key;
//  - odd: two little-endian 16-bit sizes (width, height) and a compressed
//    payload, sealed here into an archive with a correct header, key check,
//    checksum and encryption, so that the inflate step and the size checks
//    behind the checksum meet arbitrary data too.
// A picture that reads must pack and read back to the same pixels.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/texture_archive.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kHeaderSize = 40;
constexpr std::uint32_t kDelta = 0x9E3779B9u;

void xtea(std::uint32_t& v0, std::uint32_t& v1, const engine::TextureArchiveKey& k) {
    std::uint32_t sum = 0;
    for (int cycle = 0; cycle < 32; ++cycle) {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
        sum += kDelta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
    }
}

void putLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> sealed(std::uint32_t width, std::uint32_t height, const std::uint8_t* payload,
                                 std::size_t size, const engine::TextureArchiveKey& key) {
    std::vector<std::uint8_t> out(kHeaderSize, 0);
    std::memcpy(out.data(), "QTXA", 4);
    out[4] = 1;
    out[6] = kHeaderSize;
    putLe32(out, 8, width);
    putLe32(out, 12, height);
    putLe32(out, 16, static_cast<std::uint32_t>(size));
    putLe32(out, 20, width * height * 4u);
    std::uint32_t check0 = 0x4B43484Bu, check1 = 0x5155524Eu;
    xtea(check0, check1, key);
    putLe32(out, 32, check0);
    putLe32(out, 36, static_cast<std::uint32_t>(crc32(0L, payload, static_cast<uInt>(size))));
    out.insert(out.end(), payload, payload + size);
    for (std::size_t j = 0; j < size; j += 8) {
        std::uint32_t v0 = static_cast<std::uint32_t>(j / 8), v1 = 0;  // nonce 0
        xtea(v0, v1, key);
        const std::uint8_t stream[8] = {
            static_cast<std::uint8_t>(v0),       static_cast<std::uint8_t>(v0 >> 8),
            static_cast<std::uint8_t>(v0 >> 16), static_cast<std::uint8_t>(v0 >> 24),
            static_cast<std::uint8_t>(v1),       static_cast<std::uint8_t>(v1 >> 8),
            static_cast<std::uint8_t>(v1 >> 16), static_cast<std::uint8_t>(v1 >> 24)};
        for (std::size_t i = 0; i < 8 && j + i < size; ++i) out[kHeaderSize + j + i] ^= stream[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const engine::TextureArchiveKey key = engine::buildTextureKey();
    std::vector<std::uint8_t> archive;
    if (data[0] % 2 == 0) {
        archive.assign(data + 1, data + size);
    } else {
        if (size < 5) return 0;
        const std::uint32_t width = data[1] | static_cast<std::uint32_t>(data[2]) << 8;
        const std::uint32_t height = data[3] | static_cast<std::uint32_t>(data[4]) << 8;
        archive = sealed(width, height, data + 5, size - 5, key);
    }

    engine::RgbaImage image;
    std::string error;
    if (!engine::readTextureArchive(archive, key, "fuzz.pvr.ccz", image, error))
        return fuzz::expectNamed(error, "fuzz.pvr.ccz");
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        std::abort();

    std::vector<std::uint8_t> repacked;
    engine::RgbaImage again;
    if (!engine::writeTextureArchive(image, key, 7, repacked, error) ||
        !engine::readTextureArchive(repacked, key, "repacked", again, error) || again.pixels != image.pixels)
        std::abort();
    return 0;
}
