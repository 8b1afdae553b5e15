// The camera: the whole scene layer moves under the screen to keep the hero in
// view, while the HUD and the corner light move the other way so that they
// stay put on the screen. The two backgrounds scroll slower and swap their
// copies so that they never run out.
#include <algorithm>

#include "app/data_stub.h"
#include "app/game_constants.h"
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

float GameScene::cameraTargetX(const engine::Vec2& p) const {
    const float screenWidth = designSize.width;
    DataStub& data = *DataStub::getInstance();
    const float mapWidth = (data.tileMapLayer != nullptr && data.tileMapLayer->tileMap != nullptr)
                               ? data.tileMapLayer->tileMap->contentSize().width
                               : screenWidth;
    const float left = p.x - screenWidth / 2.f;
    float tx = -left;
    if (left < 0.f) tx = 0.f;
    // On a level narrower than the screen this rule wins.
    if (left > mapWidth - screenWidth) tx = -(mapWidth - screenWidth);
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

    scrollFarBackground(cx, newX, newY);
    scrollNearBackground(cx, newX, newY);
}

// The recycling tests use the layer's x from before this frame's move, and a
// changed offset shows from the next frame on.
void GameScene::scrollFarBackground(float cx, float newX, float newY) {
    engine::Sprite* first = bg1Sprites[0];
    engine::Sprite* second = bg1Sprites[1];
    if (first == nullptr || second == nullptr) return;
    const float width = first->contentSize().width;
    first->setPosition(bg1Offset - kFarLag * newX, -newY);
    second->setPosition(first->position().x + width, -newY);
    if (cx + first->position().x <= -width) bg1Offset += width;
    if (cx + second->position().x >= width && player->velocity.x < 0.f) bg1Offset -= width;
}

void GameScene::scrollNearBackground(float cx, float newX, float newY) {
    engine::Sprite* first = bg2Sprites[0];
    engine::Sprite* second = bg2Sprites[1];
    if (first == nullptr || second == nullptr) return;
    const float width = first->contentSize().width;
    first->setPosition(bg2Offset - newX / kNearShare, -newY / kNearShare);
    second->setPosition(first->position().x + width, -newY / kNearShare);
    if (cx + first->position().x <= -width && player->velocity.x >= 0.f) bg2Offset += width;
    if (cx + second->position().x >= width && player->velocity.x < 0.f) bg2Offset -= width;
}
