#pragma once

// The two forms of a level document. The source under content/levels/ points
// Tiled at the real tileset picture and carries its spacing and margin; the
// shipped form carries the exact tileset text that the game patches at load
// (its picture name and its size attributes), and nothing else differs.

#include <string>
#include <string_view>

namespace quarn::levels {

/// Picture source of the tileset in an authoring source, relative to the map.
constexpr std::string_view kSourceImage = "../tileset/map_1.png";
/// Picture source of the tileset in a shipped level; the game replaces it.
constexpr std::string_view kShippedImage =
    "../../../../../../../../../../../../../../../../quarn/0/tileset/map_1.png";
/// Size attributes of the shipped tileset; the game appends spacing and margin.
constexpr std::string_view kShippedSize = "tilewidth=\"52\" tileheight=\"52\"";
/// Size attributes of the source tileset as Tiled writes them.
constexpr std::string_view kSourceSize = "tilewidth=\"52\" tileheight=\"52\" spacing=\"8\" margin=\"4\"";

/// Rewrites an authoring source into the shipped form. Fails with a message
/// when the document does not have exactly one embedded tileset written as
/// kSourceSize with the picture kSourceImage.
bool toShippedText(std::string_view source, std::string& shipped, std::string& error);

/// The reverse of toShippedText: a shipped document back into the source form.
bool toSourceText(std::string_view shipped, std::string& source, std::string& error);

}  // namespace quarn::levels
