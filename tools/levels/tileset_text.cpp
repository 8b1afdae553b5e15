#include "tileset_text.h"

namespace quarn::levels {
namespace {

constexpr std::string_view kImageAttribute = "source=\"";

std::size_t countOf(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// Swaps the tileset's size text and picture source. The edits are textual so
// that everything else stays byte for byte as the editor wrote it.
bool rewrite(std::string_view in, std::string_view fromSize, std::string_view toSize, std::string_view fromImage,
             std::string_view toImage, std::string& out, std::string& error) {
  out.clear();
  if (countOf(in, "<tileset") != 1) {
    error = "the map must have exactly one tileset";
    return false;
  }
  const std::size_t tagStart = in.find("<tileset");
  const std::size_t tagEnd = in.find('>', tagStart);
  const std::size_t elementEnd = in.find("</tileset>", tagStart);
  if (tagEnd == std::string_view::npos || elementEnd == std::string_view::npos || in[tagEnd - 1] == '/') {
    error = "the tileset must be embedded in the map (with its picture), not an external file";
    return false;
  }
  const std::string_view tag = in.substr(tagStart, tagEnd - tagStart);
  const std::size_t size = tag.find(fromSize);
  // The size text must be followed by a blank or the tag's end, or a longer
  // form (with spacing still there) would be mistaken for the short one.
  if (size == std::string_view::npos ||
      (size + fromSize.size() < tag.size() && tag[size + fromSize.size()] != ' ')) {
    error = "the tileset must read " + std::string(fromSize);
    return false;
  }
  const std::string_view element = in.substr(tagEnd, elementEnd - tagEnd);
  const std::string imageSource = std::string(kImageAttribute) + std::string(fromImage) + "\"";
  const std::size_t image = element.find(imageSource);
  if (countOf(element, "<image") != 1 || image == std::string_view::npos) {
    error = "the tileset picture must be \"" + std::string(fromImage) + "\"";
    return false;
  }
  if (countOf(in, toImage) != 0) {
    error = "the map already holds the picture name \"" + std::string(toImage) + "\"";
    return false;
  }
  const std::size_t sizeAt = tagStart + size;
  const std::size_t imageAt = tagEnd + image + kImageAttribute.size();
  out.reserve(in.size() + 100);
  out.append(in.substr(0, sizeAt));
  out.append(toSize);
  out.append(in.substr(sizeAt + fromSize.size(), imageAt - sizeAt - fromSize.size()));
  out.append(toImage);
  out.append(in.substr(imageAt + fromImage.size()));
  return true;
}

}  // namespace

bool toShippedText(std::string_view source, std::string& shipped, std::string& error) {
  return rewrite(source, kSourceSize, kShippedSize, kSourceImage, kShippedImage, shipped, error);
}

bool toSourceText(std::string_view shipped, std::string& source, std::string& error) {
  return rewrite(shipped, kShippedSize, kSourceSize, kShippedImage, kSourceImage, source, error);
}

}  // namespace quarn::levels
