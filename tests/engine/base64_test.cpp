/*
 * Checks the engine's base64 encoder and decoder against each other and against fixed text. Known
 * pairs pin the exact output, and round trips cover raw bytes and tail lengths. The remaining
 * tests feed the decoder alone: blanks it must skip, and malformed text it must refuse with its
 * output emptied.
 */
#include "engine/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
  const char* plain;
  const char* encoded;
};

// The test vectors of RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  for (const Vector& v : kRfcVectors) {
    EXPECT_EQ(engine::base64Encode(v.plain), v.encoded) << v.plain;
    // Starts non-empty so that the empty vector proves something: decoding "" must replace the old
    // text, not leave it.
    std::string decoded = "stale";
    ASSERT_TRUE(engine::base64Decode(v.encoded, decoded)) << v.encoded;
    EXPECT_EQ(decoded, v.plain);
  }
}

TEST(Base64, RoundTripsEveryByteValueAndEveryTailLength) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Lengths modulo three decide the padding: 256 and 1 leave one byte over, 5 and 1001 leave two,
  // 3 and 258 none.
  const std::string inputs[] = {
      all, all.substr(0, 1), all.substr(250, 5), std::string(1, '\0'), std::string(3, '\xff'),
      std::string("a\0b", 3), std::string(1000, 'x') + '\x80', all + all.substr(0, 2),
  };
  for (const std::string& input : inputs) {
    const std::string encoded = engine::base64Encode(input);
    EXPECT_EQ(encoded.size() % 4, 0u);
    EXPECT_EQ(encoded.find_first_of("\r\n "), std::string::npos);
    std::string decoded;
    ASSERT_TRUE(engine::base64Decode(encoded, decoded)) << encoded;
    EXPECT_EQ(decoded, input);
  }
}

TEST(Base64, SkipsWhitespaceAsMapFilesIndentTheirData) {
  std::string decoded;
  ASSERT_TRUE(engine::base64Decode("\n   Zm9v\r\n\tYmFy  \n", decoded));
  EXPECT_EQ(decoded, "foobar");
  // Blanks do not count towards the group of four: without them this is "Zm8=", which decodes to
  // "fo".
  ASSERT_TRUE(engine::base64Decode("Zm 8 =", decoded));
  EXPECT_EQ(decoded, "fo");
  ASSERT_TRUE(engine::base64Decode(" \n ", decoded));
  EXPECT_EQ(decoded, "");
}

TEST(Base64, RefusesMalformedTextAndLeavesNothingBehind) {
  // In "Zh==" the h is 33, binary 100001; one byte uses only its top two bits, so the low four
  // must be zero, as in "Zg==".
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"Zm9", "length not a multiple of four"},
      {"Z", "single character"},
      {"Zm9vY", "one character past a full group"},
      {"Zg", "missing padding"},
      {"Zg=", "padding cut short"},
      {"Z===", "three padding characters"},
      {"====", "padding only"},
      {"Zm9v=", "padding after a full group"},
      {"Zg==Zg==", "data after padding"},
      {"Zm=v", "padding inside a group"},
      {"Zm8==", "padding past four places"},
      {"Zm9v!A==", "character outside the alphabet"},
      {"Zm9v-_==", "URL-safe alphabet"},
      {"Zh==", "non-zero unused bits after one byte"},
      {"Zm9=", "non-zero unused bits after two bytes"},
      {"Zm9v\xc3\xa9", "non-ASCII byte"},
  };
  for (const auto& c : cases) {
    std::string out = "stale";
    EXPECT_FALSE(engine::base64Decode(c.text, out)) << c.fault;
    EXPECT_TRUE(out.empty()) << c.fault;
  }
  // The explicit length keeps the zero byte. As a C string the text would end after "Zm" and fail
  // for its missing padding instead.
  std::string out;
  EXPECT_FALSE(engine::base64Decode(std::string("Zm\0v", 4), out)) << "zero byte";
}

}  // namespace
