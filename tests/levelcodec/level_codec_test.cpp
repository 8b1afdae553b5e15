/*
 * Tests the level text format: a document in Base64 with two chunks of equal length exchanged, one
 * placed from the front and one from the end. The exchange is tested first on plain text, then
 * encoding and decoding as a pair, then the inputs that must be refused. A refusal has to return
 * false, empty the output and name the cause in the error.
 */
#include "level/level_codec.h"

#include "engine/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quarn::level::decodeLevelText;
using quarn::level::encodeLevelText;
using quarn::level::exchangeChunks;
using quarn::level::kChunkAOffset;
using quarn::level::kChunkBEndOffset;
using quarn::level::kChunkLength;
using quarn::level::kMinLevelTextLength;

// Every character differs from its neighbours, so a misplaced chunk shows.
std::string distinctText(std::size_t length) {
  // Runs through 90 characters from '!' to 'z' and starts again, so index 90 is '!' once more.
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('!' + i % 90);
  return text;
}

const std::string kDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<map version=\"1.10\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"52\" tileheight=\"52\">\n"
    " <layer id=\"1\" name=\"Items\" width=\"3\" height=\"2\">\n"
    "  <data encoding=\"csv\">\n0,45,0,\n2,2,2\n</data>\n"
    " </layer>\n"
    "</map>\n";

TEST(LevelCodec, ExchangeMovesExactlyTheTwoChunksAndUndoesItself) {
  // The gap between the chunks shrinks with the length, so the shortest accepted text is the
  // tightest case.
  for (const std::size_t length : {kMinLevelTextLength, kMinLevelTextLength + 1, std::size_t{4000}}) {
    const std::string original = distinctText(length);
    std::string text = original;
    ASSERT_TRUE(exchangeChunks(text));
    const std::size_t b = length - kChunkBEndOffset;
    EXPECT_EQ(text.substr(kChunkAOffset, kChunkLength), original.substr(b, kChunkLength));
    EXPECT_EQ(text.substr(b, kChunkLength), original.substr(kChunkAOffset, kChunkLength));
    // These three pieces, before, between and after the chunks, must not change; with the two
    // chunks they cover the whole text.
    EXPECT_EQ(text.substr(0, kChunkAOffset), original.substr(0, kChunkAOffset));
    EXPECT_EQ(text.substr(kChunkAOffset + kChunkLength, b - kChunkAOffset - kChunkLength),
              original.substr(kChunkAOffset + kChunkLength, b - kChunkAOffset - kChunkLength));
    EXPECT_EQ(text.substr(b + kChunkLength), original.substr(b + kChunkLength));
    // A second exchange restores the text, so the same operation serves both directions.
    ASSERT_TRUE(exchangeChunks(text));
    EXPECT_EQ(text, original) << length;
  }
}

TEST(LevelCodec, EncodeThenDecodeGivesTheDocumentBack) {
  std::string text;
  std::string error;
  ASSERT_TRUE(encodeLevelText(kDocument, text, error)) << error;
  EXPECT_NE(text, engine::base64Encode(kDocument)) << "chunks were not exchanged";
  EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
  std::string document;
  ASSERT_TRUE(decodeLevelText(text, document, error)) << error;
  EXPECT_EQ(document, kDocument);
}

TEST(LevelCodec, BytesAfterTheFirstZeroByteAreIgnored) {
  std::string text;
  std::string error;
  // The explicit length of 20 is needed because a string built from the literal alone would stop
  // at its leading zero byte and be empty.
  ASSERT_TRUE(encodeLevelText(kDocument + std::string("\0trailing bytes\0more", 20), text, error)) << error;
  std::string document;
  ASSERT_TRUE(decodeLevelText(text, document, error)) << error;
  EXPECT_EQ(document, kDocument);
}

TEST(LevelCodec, RefusesTextsTooShortForTheChunks) {
  std::string error;
  // Starts filled so that the first refusal has to clear it.
  std::string document = "stale";
  for (const std::size_t length : {std::size_t{0}, std::size_t{4}, kChunkAOffset + kChunkLength,
                                   kMinLevelTextLength - 4}) {
    // Three bytes make four Base64 characters, so 3 bytes give the text of length 4. The result is
    // well-formed without padding, which leaves its length as the reason for refusal.
    const std::string text = engine::base64Encode(std::string(length / 4 * 3, 'x'));
    std::string copy = text;
    EXPECT_FALSE(exchangeChunks(copy));
    EXPECT_EQ(copy, text) << "a refused text must stay as it was";
    EXPECT_FALSE(decodeLevelText(text, document, error)) << length;
    EXPECT_TRUE(document.empty());
    EXPECT_NE(error.find(std::to_string(kMinLevelTextLength)), std::string::npos) << error;
  }
  std::string encoded = "stale";
  // These 6 bytes give only 8 Base64 characters, so the encoder must refuse what the decoder could
  // not take back.
  EXPECT_FALSE(encodeLevelText("<map/>", encoded, error));
  EXPECT_TRUE(encoded.empty());
  EXPECT_NE(error.find("characters long"), std::string::npos) << error;
}

TEST(LevelCodec, RefusesTextsThatAreNotUnbrokenBase64) {
  std::string good;
  std::string error;
  ASSERT_TRUE(encodeLevelText(kDocument, good, error)) << error;
  // Each case damages a good text in one way. The space replaces a character, so the length stays
  // right; dropping the last character leaves a length that is no multiple of 4; and '=' may stand
  // only at the end.
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {good + "\n", "whitespace"},
      {good.substr(0, 60) + " " + good.substr(61), "whitespace"},
      {good.substr(0, 10) + "*" + good.substr(11), "Base64"},
      {good.substr(0, good.size() - 1), "Base64"},
      {"=" + good.substr(1), "Base64"},
  };
  for (const auto& c : cases) {
    std::string document = "stale";
    EXPECT_FALSE(decodeLevelText(c.text, document, error)) << c.expected;
    EXPECT_TRUE(document.empty());
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
