#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

/// One tileset of a map with its picture.
struct TileMapTileset {
  RefPtr<Texture> texture;
  std::uint32_t firstGid = 1;
  std::uint32_t tileCount = 0;
  int columns = 1;
  int tileWidth = 0, tileHeight = 0;  // pixels = points
  int spacing = 0, margin = 0;        // pixels

  /// The tile's rectangle in the picture (pixels, origin top-left).
  Rect tileRect(std::uint32_t gid) const;
};

/// A tile layer of a TileMap. Tile coordinates are (column, row), column 0 at
/// the left, row 0 at the TOP as in the map file; positions are points in the
/// layer's space, origin at the bottom-left. Coordinates are given as floats
/// (whole numbers; fractions are cut towards minus infinity).
///
/// Tiles are drawn straight from the tile table, only those in view. A tile
/// gets a sprite of its own only when tileSpriteAt asks for one; from then on
/// that sprite draws it (hide it to hide the tile).
class TileLayer : public Node {
 public:
  using Tilesets = std::shared_ptr<const std::vector<TileMapTileset>>;

  static TileLayer* create(const std::string& name, int width, int height, Size tileSize,
                           std::vector<std::uint32_t> gids, Tilesets tilesets);
  bool init(const std::string& name, int width, int height, Size tileSize, std::vector<std::uint32_t> gids,
            Tilesets tilesets);

  /// Width and height in tiles.
  Size layerSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
  /// Size of a map cell in points.
  Size tileSize() const { return tileSize_; }

  /// The tile's GID with the flip bits masked off; 0 for no tile and for
  /// coordinates outside the layer.
  std::uint32_t tileGidAt(const Vec2& tileCoord) const;
  /// The flip bits of the tile (kTileFlip... of tmx_data.h), 0 outside.
  std::uint32_t tileFlagsAt(const Vec2& tileCoord) const;
  /// Bottom-left corner of the tile: (column * tileWidth, (height - 1 - row) * tileHeight).
  Vec2 tilePositionAt(const Vec2& tileCoord) const;
  /// The tile's sprite, made on first request (a child of this layer, centred
  /// on the tile); null for an empty tile or outside the layer.
  Sprite* tileSpriteAt(const Vec2& tileCoord);
  /// Empties the tile (and drops its sprite).
  void removeTileAt(const Vec2& tileCoord);
  /// Sets the tile's GID (flip bits may be included; 0 empties it). A GID of
  /// no tileset is refused (asserted).
  void setTileGid(std::uint32_t gid, const Vec2& tileCoord);

  /// Tiles drawn by the last draw() (tests and benchmarks).
  std::size_t lastDrawnTileCount() const { return lastDrawn_; }

  void draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) override;

 private:
  bool indexOf(const Vec2& tileCoord, std::size_t& index) const;
  const TileMapTileset* tilesetOf(std::uint32_t gid) const;
  void placeSprite(Sprite* sprite, std::size_t index, std::uint32_t rawGid) const;

  int width_ = 0, height_ = 0;
  Size tileSize_;
  std::vector<std::uint32_t> gids_;  // raw, row 0 at the top
  Tilesets tilesets_;
  std::map<std::size_t, RefPtr<Sprite>> sprites_;
  std::vector<std::vector<Vertex>> batches_;  // per tileset, reused every frame
  std::size_t lastDrawn_ = 0;
};

/// An orthogonal tile map read from TMX text (docs/formats.md, section 5):
/// one TileLayer child per tile layer, in file order.
class TileMap : public Node {
 public:
  /// Builds the map from TMX text; tileset pictures are looked up in
  /// pictureFolder ("" = as written). sourceName names the map in messages.
  /// Returns null with one warning naming the problem when the text is
  /// malformed or a picture is missing.
  static TileMap* createFromText(const std::string& tmxText, const std::string& pictureFolder,
                                 const std::string& sourceName = "tile map");
  /// Reads the map file through FileAccess; pictures relative to its folder.
  static TileMap* createFromFile(const std::string& tmxFile);

  bool init(const std::string& tmxText, const std::string& pictureFolder, const std::string& sourceName);

  /// The layer of that name, or null.
  TileLayer* layer(const std::string& name) const;
  /// Width and height in tiles; tile size in points.
  Size mapSize() const { return mapSize_; }
  Size tileSize() const { return tileSize_; }

 private:
  Size mapSize_;
  Size tileSize_;
  RetainVector<TileLayer> layers_;
};

}  // namespace engine
