#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/ref.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class Character;
class HudLayer;
class Player;

// The layer on which one attempt at one level is played: backgrounds, the
// tile map layer with every object, the player and the HUD; it runs the frame
// loop and the camera and ends the level at the gate. Level 0 is the animated
// backdrop of the title screens (no HUD, no music).
//
// The layer's position is the negative of the camera's position in the level
// (points). Everything moves per frame; the elapsed time is never used.
class GameScene : public engine::Layer {
public:
    /// A new scene holding the level's layer (autoreleased). Clears the gems
    /// taken in this run and stores the level, limited to 0..70, as the
    /// current one. When the level cannot be used the scene shows why.
    static engine::Scene* createScene(int level);
    /// The layer of that level (autoreleased); null when the level cannot be
    /// built (the reason is in quarn::level::lastLevelError()).
    static GameScene* create(int level);
    /// The current level again, with a 1 s fade through black; the gems taken
    /// so far stay taken.
    static void retryScene();
    /// Why the last level whose scene could not be built in this process was
    /// unusable (naming its file and the problem); "" while none failed.
    static const std::string& unusableLevelMessage();

    bool init(int levelNumber);
    /// Forgets DataStub's pointers to this attempt's map and hero.
    ~GameScene() override;

    void onEnterTransitionFinished() override;
    void onExitTransitionStarting() override;

    /// Ends the level after the gate: saves progress, then after `delay`
    /// seconds stores the gems and shows the result (or the final screen).
    /// Only the first call acts.
    void finish(float delay, const std::string& soundName);

    /// The camera: one frame of easing towards the player, backgrounds
    /// scrolled and recycled, HUD and light held on the screen.
    void playerAtCenter();

    /// Whether r (level points) touches one of c's collision bones "c1".."c9".
    static bool ifCollideWithBones(Character* c, const engine::Rect& r);

    /// The frame loop (the argument is ignored).
    void update(float dt) override;

    int level = 0;
    HudLayer* hud = nullptr;
    float fgHeight = 0.f;
    bool exiting = false;
    bool entered = false;
    float levelEndX = 0.f;
    Player* player = nullptr;
    engine::Sprite* bg1Sprites[2] = {nullptr, nullptr};
    engine::Sprite* bg2Sprites[2] = {nullptr, nullptr};
    engine::Sprite* lightSprite = nullptr;
    engine::Vec2 lightPosition;
    float bg1Offset = 0.f;
    float bg2Offset = 0.f;

private:
    // Initialisation, in order.
    void addBackgrounds();
    bool addTileMapLayer();
    void addPlayer();
    void addHud();
    void addTutorial();

    // The end of the level, after the delay.
    void storePickedGems(int levelNumber);
    void showLevelEnd(int levelNumber, bool firstWin);

    // Camera parts.
    float cameraTargetX(const engine::Vec2& p) const;
    float cameraNewY(float cy) const;
    void scrollFarBackground(float newX, float newY);
    void scrollNearBackground(float newX, float newY);

    // Frame-loop parts (game_scene_update.cpp), in the order they run.
    struct FrameStart;
    struct CharacterTurn;
    bool stopsBeforeFrame() const;
    bool applyLeftWallAndFall(const FrameStart& start);
    void createPendingSpawns();
    void retireDebris();
    void moveDebris(const FrameStart& start);
    void retireCharacters();
    void sortLiftsAndBullets();
    bool reachGate(const FrameStart& start);
    void landPlayerOnLifts(const FrameStart& start);
    void stepCharacters(const FrameStart& start);
    void takeTurn(Character* c, const FrameStart& start);
    void strikeWithBullets(CharacterTurn& turn);
    float landOnLifts(CharacterTurn& turn);
    void carryPlayer();
    void meetPlayer(CharacterTurn& turn, const FrameStart& start);
    void collect(CharacterTurn& turn);
    void exchangeCoins();
    void bouncePlayer();

    // Per-frame lists: taken before the characters move, dropped at the end.
    engine::RetainVector<Character> lifts_;
    engine::RetainVector<Character> bullets_;
};
