// The interstitial: what is asked for, the card in the frame loop, and the
// fresh object after every shown ad.

#include "ad_service_fixture.h"
#include "ads/ads_settings.h"
#include "engine/events.h"
#include "screens/menu_focus.h"
#include "screens/menu_keys.h"

namespace ads_test {
namespace {

using adsim::Call;

bool loaded(NotiLayer* ads) { return ads->interstitialAd->lastFetchResult().succeeded(); }

TEST_F(AdServiceTest, EveryRequestCarriesTheBuildsIdsAndTheFourTestDevices) {
    ASSERT_TRUE(startAds(adsim::Profile()));
    ASSERT_GT(framesUntil([&] { return loaded(ads) && data->ifRewardVideoReady(); }), 0);

    std::string devices;
    for (const char* id : kTestDeviceIds) devices += (devices.empty() ? "" : ",") + std::string(id);
    for (const adsim::JournalEntry& e : runtime->journal()) {
        switch (e.call) {
        case Call::Start: EXPECT_EQ(e.detail, kAdsApplicationId); break;
        case Call::AdSetUp: EXPECT_EQ(e.detail, kInterstitialAdUnit); break;
        case Call::AdFetch: EXPECT_EQ(e.detail, devices); break;
        case Call::VideoFetch: EXPECT_EQ(e.detail, std::string(kRewardedVideoAdUnit) + " " + devices); break;
        default: break;
        }
    }
    EXPECT_EQ(ads->createAdRequest().testDevices().size(), 4u);
    EXPECT_EQ(calls(Call::AdFetch), 1u);
    EXPECT_EQ(calls(Call::VideoFetch), 1u);
}

TEST_F(AdServiceTest, AShownInterstitialCoversTheGameUntilClosedAndIsThenReplaced) {
    ASSERT_TRUE(startAds(adsim::Profile()));
    ASSERT_GT(framesUntil([&] { return loaded(ads); }), 0);
    const int firstId = ads->interstitialAd->id();

    // Something of the game under the ad that counts the touches it gets.
    int gameTouches = 0;
    auto* listener = engine::TouchListener::create();
    listener->onBegan = [&](const engine::Touch&) {
        ++gameTouches;
        return true;
    };
    engine::SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(listener, scene());

    data->showFullscreenAds();
    frames(1);
    AdCardLayer* card = ads->cardLayer();
    ASSERT_TRUE(card->isCardShown());
    EXPECT_EQ(card->headline(), "Advertisement");
    EXPECT_EQ(card->statusLine(), "Close in 2");
    EXPECT_FALSE(card->isCloseButtonShown());

    // Before two seconds a tap where the button will be closes nothing, and
    // the game under the card gets no touch at all.
    frames(60);
    tapClose();
    frames(1);
    EXPECT_TRUE(card->isCardShown());
    EXPECT_EQ(gameTouches, 0);
    ASSERT_GT(framesUntil([&] { return card->isCloseButtonShown(); }), 0);
    frames(30);
    EXPECT_TRUE(card->isCardShown()) << "the card waits for the player";

    tapClose();
    frames(1);
    EXPECT_FALSE(card->isCardShown());
    EXPECT_EQ(gameTouches, 0);
    // Closed in this frame: the shown object is gone and a fresh one initialises.
    EXPECT_NE(ads->interstitialAd->id(), firstId);
    ASSERT_EQ(timesOf(Call::AdDestroyed).size(), 1u);
    EXPECT_EQ(runtime->journal().back().call, Call::AdSetUp);
    ASSERT_GT(framesUntil([&] { return loaded(ads); }, 120), 0) << "and loads once initialised";
    EXPECT_EQ(calls(Call::AdFetch), 2u);

    driver().tap(engine::Vec2(500.f, 300.f));
    frames(1);
    EXPECT_EQ(gameTouches, 1) << "touches reach the game again";
}

TEST_F(AdServiceTest, AShowAskedForBeforeALoadIsPassedOnAndTheObjectReplaced) {
    adsim::Profile profile;
    profile.interstitial.fetchSeconds = 3.0;
    ASSERT_TRUE(startAds(profile));
    ASSERT_GT(framesUntil([&] { return calls(Call::AdFetch) == 1; }), 0);
    const int firstId = ads->interstitialAd->id();
    data->showFullscreenAds();
    frames(1);
    EXPECT_EQ(calls(Call::AdPresent), 1u);
    EXPECT_EQ(calls(Call::CardShown), 0u);
    EXPECT_NE(ads->interstitialAd->id(), firstId) << "a failed show is handled like a closed ad";
}

// Played by keys or a pad, the card's close button is pressed by Escape or
// Return (the pad's Back or south button), once it shows; the menu under the
// card (a result panel) hears none of the keys meanwhile, not even the
// release of the key that closed the card.
TEST_F(AdServiceTest, KeysCloseACardOnceItMayBeClosedAndTheMenuUnderItHearsNone) {
    struct Case {
        engine::KeyCode key;
        const char* hint;
    };
    const Case cases[] = {
        {engine::KeyCode::Escape, "Press Escape or Return to close"},
        {engine::KeyCode::Enter, "Press Escape or Return to close"},
        {engine::KeyCode::PadBack, "Press Pad Back or Pad A to close"},
        {engine::KeyCode::PadSouth, "Press Pad Back or Pad A to close"},
    };
    ASSERT_TRUE(startAds(adsim::Profile()));
    int menuActions = 0;
    listenToMenuKeys(scene(), [&](MenuAction) { ++menuActions; });
    AdCardLayer* card = ads->cardLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::keyName(c.key));
        ASSERT_GT(framesUntil([&] { return loaded(ads); }), 0);
        menuActions = 0;
        MenuFocus::noteInput(true);
        data->showFullscreenAds();
        frames(1);
        ASSERT_TRUE(card->isCardShown());

        driver().keyDown(c.key);
        driver().keyUp(c.key);
        frames(2);
        EXPECT_TRUE(card->isCardShown()) << "not before its close button shows";
        ASSERT_GT(framesUntil([&] { return card->isCloseButtonShown(); }), 0);
        EXPECT_EQ(card->statusLine(), c.hint);

        driver().keyDown(c.key);
        frames(1);
        driver().keyUp(c.key);
        frames(1);
        EXPECT_FALSE(card->isCardShown());
        EXPECT_EQ(menuActions, 0) << "the menu under the card heard a key";

        driver().keyDown(engine::KeyCode::Enter);
        driver().keyUp(engine::KeyCode::Enter);
        frames(1);
        EXPECT_EQ(menuActions, 1) << "keys reach the menu again";
    }
    MenuFocus::noteInput(false);
}

}  // namespace
}  // namespace ads_test
