// The hero's death asks the ad service whether to offer the revive: only a
// loaded video makes the offer, and a watched one brings the hero back.

#include "ad_service_fixture.h"
#include "characters/player.h"
#include "engine/resources/audio_engine.h"
#include "screens/revive_layer.h"
#include "screens/stage_scene.h"

namespace ads_test {
namespace {

using adsim::Call;

// The result panel and the revive offer are the running scene's child of this tag.
constexpr int kOverlayTag = 1;

engine::Node* findByName(engine::Node* node, const std::string& name) {
    if (node == nullptr) return nullptr;
    if (node->name() == name) return node;
    for (engine::Node* child : node->children()) {
        if (engine::Node* found = findByName(child, name)) return found;
    }
    return nullptr;
}

engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->nodeToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

class ReviveOfferTest : public AdServiceTest {
protected:
    // The hero in the running scene, published in DataStub.
    Player* addPlayer() {
        Player* player = Player::create();
        EXPECT_NE(player, nullptr);
        if (player == nullptr) return nullptr;
        player->setPosition(engine::Vec2(300.f, 200.f));
        player->revivePosition = player->position();
        scene()->addChild(player);
        data->player = player;
        return player;
    }
    // Frames from the hero's death to the revive offer or the result panel.
    static constexpr int kDeathFrames = 30;
};

TEST_F(ReviveOfferTest, WhileVideosCannotLoadADeathGoesStraightToTheResultPanel) {
    adsim::Profile profile;
    profile.rewarded.fetchError = adsim::error::kNoFill;
    ASSERT_TRUE(startAds(profile));
    // Long enough for a failed load, its retry and another failure.
    frames(9 * 60);
    ASSERT_GE(calls(Call::VideoFetch), 2u);
    Player* player = addPlayer();
    ASSERT_NE(player, nullptr);

    player->letDying(StageType::TimeUp);
    frames(kDeathFrames);
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::TimeUp)) << "no offer: the panel of the death itself";
    EXPECT_NE(dynamic_cast<StageScene*>(scene()->childByTag(kOverlayTag)), nullptr);
    // The panel asks for its interstitial as it enters.
    EXPECT_EQ(calls(Call::AdPresent), 1u);
    frames(1);
    EXPECT_TRUE(ads->cardLayer()->isCardShown());
}

TEST_F(ReviveOfferTest, WithAVideoLoadedTheDeathOffersTheRevive) {
    ASSERT_TRUE(startAds(adsim::Profile()));
    ASSERT_GT(framesUntil([&] { return data->ifRewardVideoReady(); }), 0);
    Player* player = addPlayer();
    ASSERT_NE(player, nullptr);

    player->letDying(StageType::Failed);
    frames(kDeathFrames);
    EXPECT_EQ(data->lastOutcome, -1) << "the offer, not the result panel";
    EXPECT_NE(dynamic_cast<ReviveLayer*>(scene()->childByTag(kOverlayTag)), nullptr);
}

TEST_F(ReviveOfferTest, AVideoWatchedToItsRewardRevivesTheHeroAndTheNextVideoLoads) {
    ASSERT_TRUE(startAds(adsim::Profile()));
    ASSERT_GT(framesUntil([&] { return data->ifRewardVideoReady(); }), 0);
    data->setCurrentLevelNum(7);
    Player* player = addPlayer();
    ASSERT_NE(player, nullptr);
    player->letDying(StageType::Failed);
    frames(kDeathFrames);

    // The offer's video button starts the video and takes the offer away.
    engine::Node* offer = scene()->childByTag(kOverlayTag);
    ASSERT_NE(offer, nullptr);
    engine::Node* videoButton = findByName(offer, "videoMiddleBtn");
    ASSERT_NE(videoButton, nullptr);
    driver().tap(centreOf(videoButton));
    frames(2);
    EXPECT_EQ(scene()->childByTag(kOverlayTag), nullptr);
    EXPECT_TRUE(data->reviveCountdownFrozen);
    ASSERT_TRUE(ads->cardLayer()->isCardShown());

    ASSERT_GT(framesUntil([&] { return reward_video_finished.load(); }), 0);
    EXPECT_TRUE(player->isDying) << "still dying until the video is closed";
    audio->clearRequests();
    tapClose();
    frames(1);

    EXPECT_FALSE(player->isDying);
    EXPECT_FALSE(data->paused);
    EXPECT_EQ(data->lastOutcome, -1) << "no result panel";
    EXPECT_EQ(soundCount("Pause Off"), 1);
    EXPECT_EQ(data->currentMusicName, "music_2") << "level 7 plays track 2";
    EXPECT_EQ(calls(Call::AdPresent), 0u);
    // The used video is gone; the next one loads once the service is up again.
    EXPECT_FALSE(data->ifRewardVideoReady());
    EXPECT_EQ(calls(Call::VideoShutDown), 1u);
    EXPECT_GT(framesUntil([&] { return data->ifRewardVideoReady(); }, 180), 0);
    EXPECT_EQ(calls(Call::VideoFetch), 2u);
}

}  // namespace
}  // namespace ads_test
