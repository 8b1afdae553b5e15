/*
 * Checks how DataStub's counters and switches move between its fields, its loaded flags and the
 * settings store. A value is read from the store once; a companion key ending in _has_key decides
 * whether the stored number or the default is taken, and the writers put their result into the
 * store at once. DataStub outlives the single test, so a later run of the game is imitated by
 * filling the store and calling forgetLoadedValues() before the next load or step. Tables of small
 * functions let one loop put many members through the same checks.
 */
#include <string>

#include "app_fixture.h"

namespace quarn_test {
namespace {

using DataStoreTest = AppTest;

// One counter: load calls its init function and field reads the member which that fills. key is
// the plain name; the test appends _has_key for the companion.
struct IntValue {
    const char* key;
    void (*load)(DataStub&);
    int (*field)(DataStub&);
    int defaultValue;
};

// Loaders and fields through small functions: calls through member pointers
// trip a false alarm of the vptr sanitizer.
#define QUARN_INT_VALUE(key, loader, field, value) \
    {key, [](DataStub& d) { d.loader(); }, [](DataStub& d) { return d.field; }, value}
// The run summary test in application_test.cpp expects the same 2, 3 and 10, so a changed default
// has to be changed there too.
const IntValue kIntValues[] = {
    QUARN_INT_VALUE("blood_num", initBloodNum, bloodNum, 2),
    QUARN_INT_VALUE("bullet_num", initBulletNum, bulletNum, 3),
    QUARN_INT_VALUE("coin_num", initCoinNum, coinNum, 0),
    QUARN_INT_VALUE("gem_num", initGemNum, gemNum, 10),
    QUARN_INT_VALUE("current_level_num", initCurrentLevelNum, currentLevelNum, 1),
    QUARN_INT_VALUE("reach_level_num", initReachLevelNum, reachLevelNum, 1),
};
#undef QUARN_INT_VALUE

struct BoolValue {
    const char* key;
    void (*load)(DataStub&);
    bool (*field)(DataStub&);
    bool defaultValue;
};

// The text equals that of the int macro, but the lambda returns the member's own type and converts
// only to a function pointer of that type. A bool member put into the int table, or the reverse,
// therefore does not compile.
#define QUARN_BOOL_VALUE(key, loader, field, value) \
    {key, [](DataStub& d) { d.loader(); }, [](DataStub& d) { return d.field; }, value}
const BoolValue kBoolValues[] = {
    QUARN_BOOL_VALUE("play_sound", initPlaySound, playSoundOn, true),
    QUARN_BOOL_VALUE("play_music", initPlayMusic, playMusicOn, true),
    QUARN_BOOL_VALUE("review_tip_showed", initReviewTipShowed, reviewTipShowed, false),
    QUARN_BOOL_VALUE("tutorial_showed", initTutorialShowed, tutorialShowed, false),
};
#undef QUARN_BOOL_VALUE

TEST_F(DataStoreTest, FirstLoadWritesTheCompanionKeyAndTheDefaultAndALaterLoadReadsNothing) {
    for (const IntValue& v : kIntValues) {
        SCOPED_TRACE(v.key);
        v.load(*data);
        EXPECT_TRUE(store().boolValue(std::string(v.key) + "_has_key"));
        EXPECT_TRUE(store().hasKey(v.key));
        EXPECT_EQ(store().intValue(v.key), v.defaultValue);
        EXPECT_EQ(v.field(*data), v.defaultValue);

        // Changes the store behind DataStub's back, for instance hit points from 2 to 7. The field
        // must stay at 2, because the loaded flag keeps the second load from reading.
        store().setInt(v.key, v.defaultValue + 5);
        v.load(*data);
        EXPECT_EQ(v.field(*data), v.defaultValue);
    }
    for (const BoolValue& v : kBoolValues) {
        SCOPED_TRACE(v.key);
        v.load(*data);
        EXPECT_TRUE(store().boolValue(std::string(v.key) + "_has_key"));
        EXPECT_TRUE(store().hasKey(v.key));
        EXPECT_EQ(store().boolValue(v.key), v.defaultValue);
        EXPECT_EQ(v.field(*data), v.defaultValue);

        // The same check with the switch flipped, as a bool has no other value to differ by.
        store().setBool(v.key, !v.defaultValue);
        v.load(*data);
        EXPECT_EQ(v.field(*data), v.defaultValue);
    }
}

TEST_F(DataStoreTest, TheCompanionKeyDecidesWhetherTheStoredValueIsUsed) {
    // A stored value without its companion key counts as never saved: the 1 is replaced by the
    // default 2, in the store as well as in the field.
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
    // 25 is above the bullets' cap of 20, yet loading does not clamp it; the writers do the
    // clamping.
    store().setInt("bullet_num", 25);
    data->initBulletNum();
    EXPECT_EQ(data->bulletNum, 25);
}

// stored is what the store holds before the step, write is the one call under test, and expected
// is what the store must hold right after it.
struct WriteCase {
    const char* name;
    const char* key;
    int stored;
    void (*write)(DataStub&);
    int expected;
};

// The limits are 3 hit points, 100 coins, 20 bullets and level 70. A step up is capped, while a
// step down is only floored at 0, so 25 bullets become 24 and not 20.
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

// Each case starts from its stored value, as a later run would load it.
template <std::size_t N>
void checkWrites(DataStub& data, engine::SettingsStore& store, const WriteCase (&cases)[N]) {
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the second case for a key would step from the field left by the first and
        // ignore its own stored value.
        forgetLoadedValues(data);
        // Without the companion key the load would replace c.stored by the default.
        store.setBool(std::string(c.key) + "_has_key", true);
        store.setInt(c.key, c.stored);
        c.write(data);
        EXPECT_EQ(store.intValue(c.key), c.expected);
    }
}

TEST_F(DataStoreTest, WritersClampCapAndFloorAndWriteTheKeyAtOnce) {
    checkWrites(*data, store(), kWrites);
    // These two fields show the last coin case (-5 raised to 0) and the last reached-level case
    // (12) of the table, so a case added after them changes what is expected here.
    EXPECT_EQ(data->coinNum, 0);
    EXPECT_EQ(data->reachLevelNum, 12);
}

TEST_F(DataStoreTest, AStepBeforeAnyLoadStartsFromTheSavedValue) {
    store().setBool("coin_num_has_key", true);
    store().setInt("coin_num", 42);
    // The step has to load first. The field may still hold a number from an earlier test, and
    // adding to that would lose the saved 42.
    data->addCoinNum(1);
    EXPECT_EQ(data->coinNum, 43);
    EXPECT_EQ(store().intValue("coin_num"), 43);
}

TEST_F(DataStoreTest, ASetBeforeTheFirstLoadIsNotReplacedByTheDefault) {
    data->setCurrentLevelNum(5);
    // The setter must leave the value marked as present; otherwise this load would treat it as a
    // first one and write the default 1 over the 5.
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
    // The default is true, so reading false proves that the writer stored the companion key along
    // with the switch.
    data->initPlayMusic();
    EXPECT_FALSE(data->playMusicOn);
}

TEST_F(DataStoreTest, GainLifeFillsTheHeartsAndPlaysItsSound) {
    store().setBool("blood_num_has_key", true);
    store().setInt("blood_num", 1);
    // Fills up to the limit of 3 from whatever is left, here from 1, and does not add a single
    // heart.
    data->gainLife();
    EXPECT_EQ(data->bloodNum, 3);
    EXPECT_EQ(store().intValue("blood_num"), 3);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"sound/Gain Life.ogg"});
}

TEST_F(DataStoreTest, PickUpBulletAtTheCapStillWritesAndPlays) {
    // Loading first sets the loaded flag, so pickUpBullet() works on the 20 put into the field
    // below and does not read the store.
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
    // Loaded before the loop, so that no later load can replace the numbers written straight into
    // the fields.
    data->initCoinNum();
    data->initBulletNum();
    for (const auto& c : cases) {
        data->coinNum = c.value;
        data->bulletNum = c.value;
        EXPECT_EQ(data->getDispStringCoinNum(), c.text);
        EXPECT_EQ(data->getDispStringBulletNum(), c.text);
    }
}

// A hand-edited file may hold any int: the display added 1000 and the steps
// added or took 1 past the ends of int (undefined behaviour, seen by UBSan).
TEST_F(DataStoreTest, CountersAtTheEndsOfIntAreShownAndSteppedWithoutOverflow) {
    constexpr int kTop = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int and so cannot simply be
    // negated.
    constexpr int kBottom = -kTop - 1;
    // Each text is the value plus 1000, worked out without overflow, minus its first character. 7
    // would give 1007 and "007"; -1 gives 999 and "99"; 1000 gives 2000 and "000". At the bottom
    // the sum is -2147482648, and the character dropped is the minus sign.
    const struct {
        int value;
        const char* text;
    } shown[] = {{kTop, "147484647"}, {kBottom, "2147482648"}, {-1, "99"}, {999, "999"}, {1000, "000"}};
    data->initCoinNum();
    data->initBulletNum();
    for (const auto& c : shown) {
        SCOPED_TRACE(c.value);
        data->coinNum = c.value;
        data->bulletNum = c.value;
        EXPECT_EQ(data->getDispStringCoinNum(), c.text);
        EXPECT_EQ(data->getDispStringBulletNum(), c.text);
    }
    // Steps up from the top must land on the cap and steps down from the bottom on 0. A step down
    // from the top is not capped and loses just 1.
    const WriteCase steps[] = {
        {"coins +10 from the top", "coin_num", kTop, [](DataStub& d) { d.addCoinNum(10); }, 100},
        {"hit points +1 from the top", "blood_num", kTop, [](DataStub& d) { d.addBloodNum(1); }, 3},
        {"bullets +1 from the top", "bullet_num", kTop, [](DataStub& d) { d.addBulletNum(1); }, 20},
        {"bullet picked up at the top", "bullet_num", kTop, [](DataStub& d) { d.pickUpBullet(); }, 20},
        {"hit points -1 from the bottom", "blood_num", kBottom, [](DataStub& d) { d.subBloodNum(); }, 0},
        {"bullets -1 from the bottom", "bullet_num", kBottom, [](DataStub& d) { d.subBulletNum(); }, 0},
        {"bullets -1 from the top", "bullet_num", kTop, [](DataStub& d) { d.subBulletNum(); }, kTop - 1},
    };
    checkWrites(*data, store(), steps);
}

TEST_F(DataStoreTest, EachGemOfEachLevelHasItsOwnKey) {
    EXPECT_EQ(data->getGemKey(7, 2), "gem_of_level_7_and_gem_id_2");
    EXPECT_EQ(data->getGemKey(12, 3), "gem_of_level_12_and_gem_id_3");

    EXPECT_FALSE(data->getGemPickStatus(12, 3));
    data->setGemPicked(12, 3);
    EXPECT_TRUE(data->getGemPickStatus(12, 3));
    EXPECT_TRUE(store().boolValue("gem_of_level_12_and_gem_id_3"));
    EXPECT_FALSE(data->getGemPickStatus(12, 2));
    // Level 1 with gem 23 and level 12 with gem 3 have the same digits in a row, 123. The words
    // between the two numbers in the key keep them apart, so picking one must not mark the other.
    EXPECT_FALSE(data->getGemPickStatus(1, 23));
}

TEST_F(DataStoreTest, SecondGetInstanceIsTheSameStore) { EXPECT_EQ(DataStub::getInstance(), data); }

}  // namespace
}  // namespace quarn_test
