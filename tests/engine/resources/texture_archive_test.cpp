/*
 * Packs generated pictures with writeTextureArchive and reads them back, whole or damaged, to fix
 * what the reader accepts and how it reports the rest. Some tests edit raw bytes and so depend on
 * the layout: width at 8, height at 12, payload size at 16, pixel size at 20, nonce at 24,
 * checksum at 36, payload from 40. TextureArchiveReader is tested with a key that arrives in four
 * parts, and the PNG functions with the same generated picture.
 */
#include "engine/resources/texture_archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "engine/resources/rgba_image.h"

namespace engine {
namespace {

const TextureArchiveKey kKey = {0x01234567u, 0x89abcdefu, 0xdeadbeefu, 0x0badf00du};

// Writes row by row, four bytes per pixel, with values that depend on the position, so misplaced
// pixels show up. Pixel (2, 1) becomes 14, 3, 3, 253. The casts keep the low 8 bits: x = 63 gives
// 441, stored as 185.
RgbaImage gradient(int width, int height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                                               static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return image;
}

// The nonce is fixed, so it cannot be the cause when two archives differ. EXPECT is used because
// ASSERT needs a function returning void; after a failed write the bytes are still returned.
std::vector<std::uint8_t> pack(const RgbaImage& image, const TextureArchiveKey& key = kKey) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(writeTextureArchive(image, key, 0x1122334455667788ull, bytes, error)) << error;
  return bytes;
}

TEST(TextureArchive, RoundTripKeepsEveryPixel) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{64, 33}}) {
    RgbaImage image = gradient(w, h);
    RgbaImage back;
    std::string error;
    ASSERT_TRUE(readTextureArchive(pack(image), kKey, "a.pvr.ccz", back, error)) << error;
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, image.pixels);
  }
}

TEST(TextureArchive, PixelsAreNotStoredInTheClear) {
  RgbaImage image;
  image.width = 16;
  image.height = 16;
  image.pixels.assign(16 * 16 * 4, 0);
  std::vector<std::uint8_t> bytes = pack(image);
  // The comparison below starts at byte 40, behind the header, so a different checksum cannot pass
  // for a different payload.
  std::vector<std::uint8_t> other = pack(image, {kKey[0] + 1, kKey[1], kKey[2], kKey[3]});
  // Same picture, same nonce, different key: the payloads must differ.
  EXPECT_NE(std::vector<std::uint8_t>(bytes.begin() + 40, bytes.end()),
            std::vector<std::uint8_t>(other.begin() + 40, other.end()));
}

TEST(TextureArchive, WrongKeyIsReportedNotDecoded) {
  std::vector<std::uint8_t> bytes = pack(gradient(8, 8));
  for (int part = 0; part < 4; ++part) {
    TextureArchiveKey wrong = kKey;
    // Flips one bit in one key word per round, so each of the four words has to matter.
    wrong[static_cast<size_t>(part)] ^= 0x00010000u;
    RgbaImage out;
    std::string error;
    EXPECT_FALSE(readTextureArchive(bytes, wrong, "tileset/map.pvr.ccz", out, error));
    EXPECT_EQ(error, "tileset/map.pvr.ccz: texture archive was packed with a different key");
    EXPECT_TRUE(out.pixels.empty());
  }
}

TEST(TextureArchive, DamageIsDetected) {
  std::vector<std::uint8_t> good = pack(gradient(20, 20));
  struct Damage {
    const char* what;
    size_t offset;  // byte flipped; SIZE_MAX: cut the file instead
    const char* problem;
  };
  // Width 20 is 0x14 and flips to 0x4E, or 78, which no longer fits the 1600 pixel bytes of a 20
  // by 20 picture. Damage to the nonce or payload leaves the sizes consistent, so it has to
  // surface as a checksum mismatch.
  const Damage damages[] = {
      {"magic", 0, "not a texture archive"},
      {"version", 4, "unsupported texture archive version"},
      {"width", 8, "bad header"},
      {"payload size", 16, "bad header"},
      {"nonce", 24, "checksum mismatch"},
      {"checksum", 36, "checksum mismatch"},
      {"first payload byte", 40, "checksum mismatch"},
      {"last payload byte", good.size() - 1, "checksum mismatch"},
      {"cut short", SIZE_MAX, "bad header"},
  };
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> bytes = good;
    if (d.offset == SIZE_MAX) {
      // The payload is now 3 bytes shorter than the header says, which must be reported as a bad
      // header and not as a checksum mismatch.
      bytes.resize(bytes.size() - 3);
    } else {
      bytes[d.offset] ^= 0x5A;
    }
    RgbaImage out;
    std::string error;
    EXPECT_FALSE(readTextureArchive(bytes, kKey, "x.pvr.ccz", out, error)) << d.what;
    EXPECT_NE(error.find(d.problem), std::string::npos) << d.what << ": " << error;
    EXPECT_TRUE(out.pixels.empty()) << d.what;
  }
  RgbaImage out;
  std::string error;
  EXPECT_FALSE(readTextureArchive(std::vector<std::uint8_t>(good.begin(), good.begin() + 20), kKey, "x", out, error));
  EXPECT_NE(error.find("header cut short"), std::string::npos) << error;
}

// The checksum covers the payload, not the header: a small archive whose
// header claims the largest picture passed every check up to the inflate step,
// which set aside the claimed 1 GiB before finding the pixels short.
TEST(TextureArchive, SmallArchiveClaimingAHugePictureDoesNotAllocateIt) {
  std::vector<std::uint8_t> bytes = pack(gradient(1, 1));
  const std::uint32_t side = 16384;
  const std::uint32_t pixelSize = side * side * 4;
  for (int i = 0; i < 4; ++i) {
    // The lowest byte goes first: 16384 is 0x4000, stored as 00 40 00 00. The pixel size, 16384 *
    // 16384 * 4 = 2^30, fits in 32 bits and agrees with both sides, so these fields do not
    // contradict each other.
    bytes[8 + i] = bytes[12 + i] = static_cast<std::uint8_t>(side >> (8 * i));
    bytes[20 + i] = static_cast<std::uint8_t>(pixelSize >> (8 * i));
  }
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  RgbaImage out;
  std::string error;
  EXPECT_FALSE(readTextureArchive(bytes, kKey, "x.pvr.ccz", out, error));
  EXPECT_NE(error.find("bad compressed pixels"), std::string::npos) << error;
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // ru_maxrss is a peak that never falls, counted in KiB on Linux, so the difference is what was
  // added to the peak since the first reading. The limit is 64 MiB.
  const long grownKilobytes = after.ru_maxrss - before.ru_maxrss;
  EXPECT_LT(grownKilobytes, 64L * 1024) << "peak memory grew by " << grownKilobytes << " KiB";
}

TEST(TextureArchiveReader, NeedsAllFourPartsInAnyOrder) {
  TextureArchiveReader& reader = TextureArchiveReader::instance();
  // The reader is a shared instance, so a key left in it could make the first hasFullKey check
  // fail. The clearKey at the end leaves it empty again.
  reader.clearKey();
  std::vector<std::uint8_t> bytes = pack(gradient(4, 4));
  RgbaImage out;
  std::string error;
  // The game sets part 0 first, then 2, 1 and 3.
  for (int part : {0, 2, 1}) {
    reader.setKeyPart(part, kKey[static_cast<size_t>(part)]);
    EXPECT_FALSE(reader.hasFullKey());
    EXPECT_FALSE(reader.read(bytes, "a.pvr.ccz", out, error));
    EXPECT_NE(error.find("key is incomplete"), std::string::npos) << error;
  }
  reader.setKeyPart(3, kKey[3]);
  EXPECT_TRUE(reader.hasFullKey());
  EXPECT_TRUE(reader.read(bytes, "a.pvr.ccz", out, error)) << error;
  reader.clearKey();
}

TEST(PngCodec, RoundTripAndGarbage) {
  RgbaImage image = gradient(9, 4);
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(encodePng(image, png, error)) << error;
  RgbaImage back;
  ASSERT_TRUE(decodePng(png, "a.png", back, error)) << error;
  EXPECT_EQ(back.width, 9);
  EXPECT_EQ(back.pixels, image.pixels);

  // The first half still begins with a valid PNG signature, so the decoder has to notice that the
  // rest is missing.
  png.resize(png.size() / 2);
  EXPECT_FALSE(decodePng(png, "cut.png", back, error));
  EXPECT_EQ(error.rfind("cut.png: ", 0), 0u) << error;
  EXPECT_FALSE(decodePng({}, "empty.png", back, error));
  EXPECT_FALSE(decodePng({'n', 'o', 'p', 'e'}, "text.png", back, error));
  EXPECT_EQ(error.rfind("text.png: ", 0), 0u) << error;
}

}  // namespace
}  // namespace engine
