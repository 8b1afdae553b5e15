// The camera: the whole scene layer moves under the screen to keep the hero in
// view, while the HUD and the corner light move the other way so that they
// stay put on the screen. The two backgrounds scroll slower and move their
// copies along so that they always cover the screen.
#include <algorithm>

#include "app/data_stub.h"
#include "app/game_constants.h"
#include "app/visible_rect.h"
#include "characters/player.h"
#include "engine/resources/tile_map.h"
#include "engine/sprite.h"
#include "game/game_scene.h"
#include "game/hud_layer.h"
#include "level/tile_map_layer.h"

namespace {

// Share of the remaining distance covered per frame.
constexpr float kEaseX = 10.f;
constexpr float kEaseY = 20.f;
// A standing hero higher in the level than this is held this high above the
// layer's rest height on the screen, points (6 tiles).
constexpr float kStandingHeadroom = 312.f;
// Below this height on the screen a falling hero drags the camera along,
// points (2 tiles).
constexpr float kFallFollowHeight = 104.f;
// Background speeds as shares of the camera's: the far one moves 1/20 on the
// screen, the near one 1/2.
constexpr float kFarLag = 19.f / 20.f;
constexpr float kNearShare = 2.f;

}  // namespace

// The hero is centred in the visible width, and neither end of the level
// comes inside it (on a level narrower than the visible width the right end
// wins). On a 16:9 screen the visible width is the design width.
float GameScene::cameraTargetX(const engine::Vec2& p) const {
    const engine::Rect visible = VisibleRect::getVisibleRect();
    DataStub& data = *DataStub::getInstance();
    const float mapWidth = (data.tileMapLayer != nullptr && data.tileMapLayer->tileMap != nullptr)
                               ? data.tileMapLayer->tileMap->contentSize().width
                               : designSize.width;
    float tx = visible.midX() - p.x;
    tx = std::min(tx, visible.minX());
    tx = std::max(tx, visible.maxX() - mapWidth);
    return tx;
}

float GameScene::cameraNewY(float cy) const {
    const engine::Vec2& p = player->position();
    if (player->onSolid()) {
        const float ty = std::min(fgHeight, fgHeight + kStandingHeadroom - p.y);
        return cy + (ty - cy) / kEaseY;
    }
    if (p.y + cy < kFallFollowHeight) return cy >= fgHeight ? fgHeight : cy - player->velocity.y;
    return cy;
}

void GameScene::playerAtCenter() {
    if (player == nullptr) return;
    const engine::Vec2 layer = position();
    const float cx = layer.x;
    const float tx = cameraTargetX(player->position());
    const float newY = cameraNewY(layer.y);
    const float newX = cx + (tx - cx) / kEaseX;

    setPositionX(newX);
    if (hud != nullptr) hud->setPositionX(-newX);
    if (lightSprite != nullptr) lightSprite->setPositionX(lightPosition.x - newX);
    setPositionY(newY);
    if (hud != nullptr) hud->setPositionY(-newY);
    if (lightSprite != nullptr) lightSprite->setPositionY(lightPosition.y - newY);

    scrollFarBackground(newX, newY);
    scrollNearBackground(newX, newY);
}

namespace {

// The two copies of a background stand side by side, the first at the layer
// x `first` (offset included). The offset moves by whole picture widths so
// that on the screen the first copy starts at or left of the visible left
// edge and less than one width before it: with pictures at least as wide as
// the visible area no column is ever bare.
void placeCopies(engine::Sprite* const copies[2], float& offset, float first, float layerX, float y) {
    const float width = copies[0]->boundingBox().size.width;
    if (width <= 0.f) return;
    const float visibleLeft = VisibleRect::getVisibleRect().minX();
    float screenX = layerX + first + offset;
    while (screenX > visibleLeft) {
        offset -= width;
        screenX -= width;
    }
    while (screenX + width <= visibleLeft) {
        offset += width;
        screenX += width;
    }
    copies[0]->setPosition(first + offset, y);
    copies[1]->setPosition(first + offset + width, y);
}

}  // namespace

void GameScene::scrollFarBackground(float newX, float newY) {
    if (bg1Sprites[0] == nullptr || bg1Sprites[1] == nullptr) return;
    placeCopies(bg1Sprites, bg1Offset, -kFarLag * newX, newX, -newY);
}

void GameScene::scrollNearBackground(float newX, float newY) {
    if (bg2Sprites[0] == nullptr || bg2Sprites[1] == nullptr) return;
    placeCopies(bg2Sprites, bg2Offset, -newX / kNearShare, newX, -newY / kNearShare);
}
