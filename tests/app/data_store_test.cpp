#include <string>

#include "app_fixture.h"

namespace quarn_test {
namespace {

using DataStoreTest = AppTest;

struct IntValue {
    const char* key;
    void (DataStub::*load)();
    int DataStub::*field;
    int defaultValue;
};

const IntValue kIntValues[] = {
    {"blood_num", &DataStub::initBloodNum, &DataStub::bloodNum, 2},
    {"bullet_num", &DataStub::initBulletNum, &DataStub::bulletNum, 3},
    {"coin_num", &DataStub::initCoinNum, &DataStub::coinNum, 0},
    {"gem_num", &DataStub::initGemNum, &DataStub::gemNum, 10},
    {"current_level_num", &DataStub::initCurrentLevelNum, &DataStub::currentLevelNum, 1},
    {"reach_level_num", &DataStub::initReachLevelNum, &DataStub::reachLevelNum, 1},
};

struct BoolValue {
    const char* key;
    void (DataStub::*load)();
    bool DataStub::*field;
    bool defaultValue;
};

const BoolValue kBoolValues[] = {
    {"play_sound", &DataStub::initPlaySound, &DataStub::playSoundOn, true},
    {"play_music", &DataStub::initPlayMusic, &DataStub::playMusicOn, true},
    {"review_tip_showed", &DataStub::initReviewTipShowed, &DataStub::reviewTipShowed, false},
    {"tutorial_showed", &DataStub::initTutorialShowed, &DataStub::tutorialShowed, false},
};

TEST_F(DataStoreTest, FirstLoadWritesTheCompanionKeyAndTheDefaultAndALaterLoadReadsNothing) {
    for (const IntValue& v : kIntValues) {
        SCOPED_TRACE(v.key);
        (data->*v.load)();
        EXPECT_TRUE(store().boolValue(std::string(v.key) + "_has_key"));
        EXPECT_TRUE(store().hasKey(v.key));
        EXPECT_EQ(store().intValue(v.key), v.defaultValue);
        EXPECT_EQ(data->*v.field, v.defaultValue);

        store().setInt(v.key, v.defaultValue + 5);
        (data->*v.load)();
        EXPECT_EQ(data->*v.field, v.defaultValue);
    }
    for (const BoolValue& v : kBoolValues) {
        SCOPED_TRACE(v.key);
        (data->*v.load)();
        EXPECT_TRUE(store().boolValue(std::string(v.key) + "_has_key"));
        EXPECT_TRUE(store().hasKey(v.key));
        EXPECT_EQ(store().boolValue(v.key), v.defaultValue);
        EXPECT_EQ(data->*v.field, v.defaultValue);

        store().setBool(v.key, !v.defaultValue);
        (data->*v.load)();
        EXPECT_EQ(data->*v.field, v.defaultValue);
    }
}

TEST_F(DataStoreTest, TheCompanionKeyDecidesWhetherTheStoredValueIsUsed) {
    store().setInt("blood_num", 1);
    data->initBloodNum();
    EXPECT_EQ(data->bloodNum, 2);
    EXPECT_EQ(store().intValue("blood_num"), 2);

    store().setBool("coin_num_has_key", true);
    store().setInt("coin_num", 57);
    data->initCoinNum();
    EXPECT_EQ(data->coinNum, 57);

    // Out of range as stored: kept until the next write.
    store().setBool("bullet_num_has_key", true);
    store().setInt("bullet_num", 25);
    data->initBulletNum();
    EXPECT_EQ(data->bulletNum, 25);
}

struct WriteCase {
    const char* name;
    const char* key;
    int stored;
    void (*write)(DataStub&);
    int expected;
};

const WriteCase kWrites[] = {
    {"coins +10 capped at 100", "coin_num", 95, [](DataStub& d) { d.addCoinNum(10); }, 100},
    {"coins +1", "coin_num", 41, [](DataStub& d) { d.addCoinNum(1); }, 42},
    {"hit points +1 at full", "blood_num", 3, [](DataStub& d) { d.addBloodNum(1); }, 3},
    {"hit points -1", "blood_num", 1, [](DataStub& d) { d.subBloodNum(); }, 0},
    {"hit points -1 at 0", "blood_num", 0, [](DataStub& d) { d.subBloodNum(); }, 0},
    {"bullets +1 capped at 20", "bullet_num", 20, [](DataStub& d) { d.addBulletNum(1); }, 20},
    {"bullets -1 at 0", "bullet_num", 0, [](DataStub& d) { d.subBulletNum(); }, 0},
    {"bullets -1 from out of range", "bullet_num", 25, [](DataStub& d) { d.subBulletNum(); }, 24},
    {"hit points set above the limit", "blood_num", 1, [](DataStub& d) { d.setBloodNum(7); }, 3},
    {"coins set below 0", "coin_num", 10, [](DataStub& d) { d.setCoinNum(-5); }, 0},
    {"current level set above 70", "current_level_num", 4, [](DataStub& d) { d.setCurrentLevelNum(80); }, 70},
    {"reached level set", "reach_level_num", 4, [](DataStub& d) { d.setReachLevelNum(12); }, 12},
};

TEST_F(DataStoreTest, WritersClampCapAndFloorAndWriteTheKeyAtOnce) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.name);
        forgetLoadedValues(*data);
        store().setBool(std::string(c.key) + "_has_key", true);
        store().setInt(c.key, c.stored);
        c.write(*data);
        EXPECT_EQ(store().intValue(c.key), c.expected);
    }
    EXPECT_EQ(data->coinNum, 0);
    EXPECT_EQ(data->reachLevelNum, 12);
}

TEST_F(DataStoreTest, AStepBeforeAnyLoadStartsFromTheSavedValue) {
    store().setBool("coin_num_has_key", true);
    store().setInt("coin_num", 42);
    data->addCoinNum(1);
    EXPECT_EQ(data->coinNum, 43);
    EXPECT_EQ(store().intValue("coin_num"), 43);
}

TEST_F(DataStoreTest, ASetBeforeTheFirstLoadIsNotReplacedByTheDefault) {
    data->setCurrentLevelNum(5);
    data->initCurrentLevelNum();
    EXPECT_EQ(data->currentLevelNum, 5);
    EXPECT_EQ(store().intValue("current_level_num"), 5);
}

TEST_F(DataStoreTest, BoolWritersStoreTheSwitch) {
    data->setPlayMusicOn(false);
    data->setTutorialShowed(true);
    EXPECT_FALSE(store().boolValue("play_music"));
    EXPECT_TRUE(store().boolValue("tutorial_showed"));
    forgetLoadedValues(*data);
    data->initPlayMusic();
    EXPECT_FALSE(data->playMusicOn);
}

TEST_F(DataStoreTest, GainLifeFillsTheHeartsAndPlaysItsSound) {
    store().setBool("blood_num_has_key", true);
    store().setInt("blood_num", 1);
    data->gainLife();
    EXPECT_EQ(data->bloodNum, 3);
    EXPECT_EQ(store().intValue("blood_num"), 3);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"sound/Gain Life.ogg"});
}

TEST_F(DataStoreTest, PickUpBulletAtTheCapStillWritesAndPlays) {
    data->initBulletNum();
    data->bulletNum = 20;
    store().setInt("bullet_num", 7);  // differs, to see the write
    data->pickUpBullet();
    EXPECT_EQ(data->bulletNum, 20);
    EXPECT_EQ(store().intValue("bullet_num"), 20);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"sound/Gain Powerup.ogg"});

    data->bulletNum = 19;
    data->pickUpBullet();
    EXPECT_EQ(data->bulletNum, 20);
}

TEST_F(DataStoreTest, DisplayStringsHaveThreeDigits) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "000"}, {7, "007"}, {20, "020"}, {100, "100"}};
    data->initCoinNum();
    data->initBulletNum();
    for (const auto& c : cases) {
        data->coinNum = c.value;
        data->bulletNum = c.value;
        EXPECT_EQ(data->getDispStringCoinNum(), c.text);
        EXPECT_EQ(data->getDispStringBulletNum(), c.text);
    }
}

TEST_F(DataStoreTest, EachGemOfEachLevelHasItsOwnKey) {
    EXPECT_EQ(data->getGemKey(7, 2), "gem_of_level_7_and_gem_id_2");
    EXPECT_EQ(data->getGemKey(12, 3), "gem_of_level_12_and_gem_id_3");

    EXPECT_FALSE(data->getGemPickStatus(12, 3));
    data->setGemPicked(12, 3);
    EXPECT_TRUE(data->getGemPickStatus(12, 3));
    EXPECT_TRUE(store().boolValue("gem_of_level_12_and_gem_id_3"));
    EXPECT_FALSE(data->getGemPickStatus(12, 2));
    EXPECT_FALSE(data->getGemPickStatus(1, 23));
}

TEST_F(DataStoreTest, SecondGetInstanceIsTheSameStore) { EXPECT_EQ(DataStub::getInstance(), data); }

}  // namespace
}  // namespace quarn_test
