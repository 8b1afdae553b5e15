/*
 * Loads TMX tile maps and draws them layer by layer. TileMap::init parses the text, fetches the
 * tileset pictures, rejects tile ids that no tileset holds and then adds one TileLayer child per
 * layer, with one tileset list shared between them. A layer draws its visible cells as triangles,
 * one batch per tileset, until tileSpriteAt turns a cell into a Sprite child, which then shows
 * that cell instead. gids_, sprites_ and draw use the same cell index, row * width + column, with
 * row 0 at the top while y grows upwards.
 */
#include "engine/resources/tile_map.h"

#include <cassert>
#include <cmath>

#include "engine/resources/file_access.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/tmx_data.h"
#include "engine/scene_director.h"

namespace engine {
namespace {

// Sprite rotation (degrees clockwise) and scales that show a tile with its
// flip bits, indexed by (horizontal << 2 | vertical << 1 | diagonal).
struct FlipPose {
  float rotation, scaleX, scaleY;
};
// These poses match the corner arithmetic in TileLayer::draw, so a cell looks the same once it
// becomes a sprite; change both together. Horizontal plus diagonal gives index 4 + 1 = 5, a plain
// quarter turn clockwise.
constexpr FlipPose kFlipPoses[8] = {
    {0, 1, 1},   // none
    {90, 1, -1}, // diagonal
    {0, 1, -1},  // vertical
    {-90, 1, 1}, // vertical + diagonal
    {0, -1, 1},  // horizontal
    {90, 1, 1},  // horizontal + diagonal
    {0, -1, -1}, // horizontal + vertical
    {90, -1, 1}, // all three
};

int flipIndex(std::uint32_t rawGid) {
  return ((rawGid & kTileFlipHorizontal) ? 4 : 0) | ((rawGid & kTileFlipVertical) ? 2 : 0) |
         ((rawGid & kTileFlipDiagonal) ? 1 : 0);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || (!name.empty() && name[0] == '/')) {
    return name;
  }
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

// gid must have its flip bits stripped and belong to this tileset. With firstGid 1, 4 columns,
// 32x32 tiles, margin 1 and spacing 2, gid 7 has index 6, so column 2 and row 1, and starts at x =
// 1 + 2 * 34 = 69, y = 1 + 34 = 35.
Rect TileMapTileset::tileRect(std::uint32_t gid) const {
  std::uint32_t index = gid - firstGid;
  int column = static_cast<int>(index % static_cast<std::uint32_t>(columns));
  int row = static_cast<int>(index / static_cast<std::uint32_t>(columns));
  return Rect(static_cast<float>(margin + column * (tileWidth + spacing)),
              static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
              static_cast<float>(tileHeight));
}

// ---- TileLayer ----

TileLayer* TileLayer::create(const std::string& name, int width, int height, Size tileSize,
                             std::vector<std::uint32_t> gids, Tilesets tilesets) {
  return makeAutoreleased<TileLayer>(name, width, height, tileSize, std::move(gids), std::move(tilesets));
}

bool TileLayer::init(const std::string& name, int width, int height, Size tileSize,
                     std::vector<std::uint32_t> gids, Tilesets tilesets) {
  assert(gids.size() == static_cast<size_t>(width) * static_cast<size_t>(height));
  // gids must hold one entry per cell, as later code indexes it by cell without a bounds check.
  // The assert stops debug builds; this test also covers builds without asserts.
  if (!Node::init() || !tilesets || gids.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  setName(name);
  width_ = width;
  height_ = height;
  tileSize_ = tileSize;
  gids_ = std::move(gids);
  tilesets_ = std::move(tilesets);
  // draw picks a batch by the tileset's position in the list, so the sizes must match.
  batches_.resize(tilesets_->size());
  setContentSize(Size(static_cast<float>(width) * tileSize.width, static_cast<float>(height) * tileSize.height));
  return true;
}

bool TileLayer::indexOf(const Vec2& tileCoord, std::size_t& index) const {
  float column = std::floor(tileCoord.x);
  float row = std::floor(tileCoord.y);
  // Written as a negated "inside" test so that NaN also fails, and done on floats because casting
  // an out-of-range float to an integer is undefined. In a layer 10 wide, (3.7, 2) gives 2 * 10 +
  // 3 = 23.
  if (!(column >= 0 && row >= 0 && column < static_cast<float>(width_) && row < static_cast<float>(height_))) {
    return false;
  }
  index = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
  return true;
}

const TileMapTileset* TileLayer::tilesetOf(std::uint32_t gid) const {
  const TileMapTileset* found = nullptr;
  for (const TileMapTileset& tileset : *tilesets_) {
    // Subtracting after the first test avoids the overflow that firstGid + tileCount could have.
    // If ranges overlap, the last tileset in the list wins.
    if (gid >= tileset.firstGid && gid - tileset.firstGid < tileset.tileCount) {
      found = &tileset;
    }
  }
  return found;
}

std::uint32_t TileLayer::tileGidAt(const Vec2& tileCoord) const {
  std::size_t index = 0;
  return indexOf(tileCoord, index) ? tileGidOf(gids_[index]) : 0;
}

std::uint32_t TileLayer::tileFlagsAt(const Vec2& tileCoord) const {
  std::size_t index = 0;
  return indexOf(tileCoord, index) ? (gids_[index] & kTileFlagMask) : 0;
}

// Gives the bottom-left corner of the cell in layer space, without a range check. With 10 rows of
// height 16, row 0 lies at y = 144 and row 9 at 0.
Vec2 TileLayer::tilePositionAt(const Vec2& tileCoord) const {
  float column = std::floor(tileCoord.x);
  float row = std::floor(tileCoord.y);
  return Vec2(column * tileSize_.width, (static_cast<float>(height_) - 1 - row) * tileSize_.height);
}

void TileLayer::placeSprite(Sprite* sprite, std::size_t index, std::uint32_t rawGid) const {
  // The result is used without a null test, so rawGid must belong to a tileset: setTileGid tests
  // that for new ids and TileMap::init for loaded ones.
  const TileMapTileset* tileset = tilesetOf(tileGidOf(rawGid));
  SpriteFrame* frame = SpriteFrame::create(tileset->texture.get(), tileset->tileRect(tileGidOf(rawGid)));
  sprite->setFrame(frame);
  Vec2 coord(static_cast<float>(index % static_cast<std::size_t>(width_)),
             static_cast<float>(index / static_cast<std::size_t>(width_)));
  Vec2 corner = tilePositionAt(coord);
  // Tiles taller than the cell stand on its bottom edge, as the editor draws them.
  sprite->setAnchor(Vec2(0.5f, 0.5f));
  sprite->setPosition(corner + Vec2(static_cast<float>(tileset->tileWidth) * 0.5f,
                                    static_cast<float>(tileset->tileHeight) * 0.5f));
  const FlipPose& pose = kFlipPoses[flipIndex(rawGid)];
  // Set even when no flip bit is on, because setTileGid reuses sprites that may still carry an
  // older pose.
  sprite->setRotation(pose.rotation);
  sprite->setScale(pose.scaleX, pose.scaleY);
}

Sprite* TileLayer::tileSpriteAt(const Vec2& tileCoord) {
  std::size_t index = 0;
  if (!indexOf(tileCoord, index) || tileGidOf(gids_[index]) == 0) {
    return nullptr;
  }
  auto found = sprites_.find(index);
  if (found != sprites_.end()) {
    return found->second.get();
  }
  Sprite* sprite = Sprite::create();
  if (sprite == nullptr) {
    return nullptr;
  }
  placeSprite(sprite, index, gids_[index]);
  addChild(sprite, 0);
  sprites_[index] = sprite;
  return sprite;
}

void TileLayer::removeTileAt(const Vec2& tileCoord) { setTileGid(0, tileCoord); }

void TileLayer::setTileGid(std::uint32_t gid, const Vec2& tileCoord) {
  std::size_t index = 0;
  if (!indexOf(tileCoord, index)) {
    return;
  }
  // Id 0 is allowed and empties the cell. gid may carry flip bits, which are stripped for the
  // lookup but stored in gids_.
  bool known = tileGidOf(gid) == 0 || tilesetOf(tileGidOf(gid)) != nullptr;
  assert(known && "a tile id of no tileset");
  if (!known) {
    return;
  }
  gids_[index] = gid;
  auto found = sprites_.find(index);
  if (found == sprites_.end()) {
    return;
  }
  if (tileGidOf(gid) == 0) {
    // Keeps the sprite alive after its map entry is gone, until removeChild has run.
    RefPtr<Sprite> sprite = found->second;
    sprites_.erase(found);
    removeChild(sprite.get());
  } else {
    placeSprite(found->second.get(), index, gid);
  }
}

void TileLayer::draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) {
  lastDrawn_ = 0;
  if (width_ == 0 || height_ == 0 || tileSize_.width <= 0 || tileSize_.height <= 0) {
    return;
  }
  // The visible part of the design area, in this layer's space.
  Rect view = nodeToWorld.inverse().apply(SceneDirector::instance()->visibleRect());
  int firstColumn = static_cast<int>(std::floor(view.minX() / tileSize_.width));
  int lastColumn = static_cast<int>(std::floor(view.maxX() / tileSize_.width));
  // Row 0 is the top. Tiles larger than a cell reach right and up into
  // their neighbours, so cells just left of and below the view may show.
  int firstRow = height_ - 1 - static_cast<int>(std::floor(view.maxY() / tileSize_.height));
  // y grows upwards but rows count down: with 10 rows of height 16, a view from y = 32 to 100
  // gives first row 9 - 6 = 3 and last row 9 - 2 = 7.
  int lastRow = height_ - 1 - static_cast<int>(std::floor(view.minY() / tileSize_.height));
  int reachColumns = 0, reachRows = 0;
  for (const TileMapTileset& tileset : *tilesets_) {
    reachColumns = std::max(reachColumns, static_cast<int>(std::ceil(tileset.tileWidth / tileSize_.width)) - 1);
    reachRows = std::max(reachRows, static_cast<int>(std::ceil(tileset.tileHeight / tileSize_.height)) - 1);
  }
  // A view that misses the layer ends with first above last, so the loops don't run.
  firstColumn = std::max(firstColumn - reachColumns, 0);
  lastColumn = std::min(lastColumn, width_ - 1);
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow + reachRows, height_ - 1);

  Color4 tint{state.color.r, state.color.g, state.color.b, state.opacity};
  for (std::vector<Vertex>& batch : batches_) {
    batch.clear();
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(column);
      std::uint32_t raw = gids_[index];
      std::uint32_t gid = tileGidOf(raw);
      // The Sprite child shows this cell; batching it too would draw it twice. lastDrawn_
      // therefore counts batched tiles only.
      if (gid == 0 || sprites_.count(index) != 0) {
        continue;
      }
      const TileMapTileset* tileset = tilesetOf(gid);
      if (tileset == nullptr) {
        continue;
      }
      Rect source = tileset->tileRect(gid);
      float texWidth = static_cast<float>(tileset->texture->width());
      float texHeight = static_cast<float>(tileset->texture->height());
      float w = static_cast<float>(tileset->tileWidth);
      float h = static_cast<float>(tileset->tileHeight);
      Vec2 corner(static_cast<float>(column) * tileSize_.width,
                  static_cast<float>(height_ - 1 - row) * tileSize_.height);
      // Corners bottom-left, bottom-right, top-right, top-left; each takes the
      // picture point its flips bring there.
      const Vec2 offsets[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
      Vertex corners[4];
      for (int k = 0; k < 4; ++k) {
        Vec2 picture = offsets[k];
        // The diagonal flip must come last. Horizontal plus diagonal takes the top-left corner
        // (-0.5, 0.5) to (0.5, 0.5) and then to (-0.5, -0.5), the picture's bottom-left: a
        // clockwise quarter turn.
        if (raw & kTileFlipHorizontal) picture.x = -picture.x;
        if (raw & kTileFlipVertical) picture.y = -picture.y;
        if (raw & kTileFlipDiagonal) picture = Vec2(-picture.y, -picture.x);
        float u = (source.minX() + (picture.x + 0.5f) * w) / texWidth;
        float v = (source.minY() + (0.5f - picture.y) * h) / texHeight;
        Vec2 local = corner + Vec2((offsets[k].x + 0.5f) * w, (offsets[k].y + 0.5f) * h);
        corners[k] = Vertex{nodeToWorld.apply(local), Vec2(u, v), tint};
      }
      // tilesetOf returns a pointer into this same vector, so the difference is the tileset's
      // index.
      std::vector<Vertex>& batch = batches_[static_cast<size_t>(tileset - tilesets_->data())];
      batch.insert(batch.end(), {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
      ++lastDrawn_;
    }
  }
  // One call per tileset that has tiles to draw. Where oversized tiles overlap, the list order of
  // the tilesets decides before cell order does.
  for (size_t i = 0; i < batches_.size(); ++i) {
    if (!batches_[i].empty()) {
      renderer.drawTexturedTriangles(this, *(*tilesets_)[i].texture, batches_[i].data(), batches_[i].size());
    }
  }
}

// ---- TileMap ----

TileMap* TileMap::createFromText(const std::string& tmxText, const std::string& pictureFolder,
                                 const std::string& sourceName) {
  return makeAutoreleased<TileMap>(tmxText, pictureFolder, sourceName);
}

TileMap* TileMap::createFromFile(const std::string& tmxFile) {
  std::string text, error;
  if (!FileAccess::instance().readText(tmxFile, text, error)) {
    logResourceWarning(error);
    return nullptr;
  }
  size_t slash = tmxFile.rfind('/');
  return createFromText(text, slash == std::string::npos ? "" : tmxFile.substr(0, slash), tmxFile);
}

bool TileMap::init(const std::string& tmxText, const std::string& pictureFolder, const std::string& sourceName) {
  if (!Node::init()) {
    return false;
  }
  TmxMap map;
  std::string error;
  if (!parseTmx(tmxText, sourceName, map, error)) {
    logResourceWarning(error);
    return false;
  }
  auto tilesets = std::make_shared<std::vector<TileMapTileset>>();
  for (const TmxTileset& data : map.tilesets) {
    std::string picture = joinPath(pictureFolder, data.imageSource);
    Texture* texture = PictureCache::instance().texture(picture, error);
    if (texture == nullptr) {
      logResourceWarning(sourceName + ": tileset \"" + data.name + "\" picture " + error);
      return false;
    }
    TileMapTileset tileset;
    tileset.texture = texture;
    tileset.firstGid = data.firstGid;
    tileset.tileWidth = data.tileWidth;
    tileset.tileHeight = data.tileHeight;
    tileset.spacing = data.spacing;
    tileset.margin = data.margin;
    // n tiles have only n - 1 gaps, so one spacing is added back: 4 tiles of 32 with spacing 2 and
    // margin 1 need 136 pixels, and (136 - 2 + 2) / 34 = 4.
    int fitColumns = (texture->width() - 2 * data.margin + data.spacing) / (data.tileWidth + data.spacing);
    int fitRows = (texture->height() - 2 * data.margin + data.spacing) / (data.tileHeight + data.spacing);
    tileset.columns = data.columns > 0 ? data.columns : fitColumns;
    // Clamped so that two negative fits can't multiply into a positive count.
    int fitCount = std::max(fitColumns, 0) * std::max(fitRows, 0);
    tileset.tileCount = static_cast<std::uint32_t>(data.tileCount > 0 ? data.tileCount : fitCount);
    if (tileset.columns <= 0 || tileset.columns > fitColumns || static_cast<int>(tileset.tileCount) > fitCount) {
      logResourceWarning(sourceName + ": tileset \"" + data.name + "\" does not fit its picture " + picture);
      return false;
    }
    tilesets->push_back(std::move(tileset));
  }
  TileLayer::Tilesets shared = tilesets;
  auto knownGid = [&](std::uint32_t gid) {
    for (const TileMapTileset& tileset : *tilesets) {
      if (gid >= tileset.firstGid && gid - tileset.firstGid < tileset.tileCount) {
        return true;
      }
    }
    return gid == 0;
  };
  for (const TmxLayer& data : map.layers) {
    for (std::uint32_t raw : data.gids) {
      if (!knownGid(tileGidOf(raw))) {
        logResourceWarning(sourceName + ": layer \"" + data.name + "\" uses tile id " +
                           std::to_string(tileGidOf(raw)) + ", which no tileset holds");
        return false;
      }
    }
  }
  mapSize_ = Size(static_cast<float>(map.width), static_cast<float>(map.height));
  tileSize_ = Size(static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight));
  setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
  int z = 0;
  for (TmxLayer& data : map.layers) {
    // Moves the ids out of map, so data.gids is not to be read after this.
    TileLayer* layer = TileLayer::create(data.name, data.width, data.height, tileSize_, std::move(data.gids), shared);
    if (layer == nullptr) {
      return false;
    }
    layer->setVisible(data.visible);
    // The file's opacity is clamped to 0..1 and then rounded: 0.5 gives 127.5, stored as 128.
    layer->setOpacity(static_cast<uint8_t>(std::lround(std::min(std::max(data.opacity, 0.0f), 1.0f) * 255)));
    addChild(layer, z++);
    layers_.pushBack(layer);
  }
  return true;
}

// Returns the first match in file order when names repeat, or null if there is none.
TileLayer* TileMap::layer(const std::string& name) const {
  for (TileLayer* layer : layers_) {
    if (layer->name() == name) {
      return layer;
    }
  }
  return nullptr;
}

}  // namespace engine
