// From a level number to the tile-map node: the level text exchange, the two
// literal patches, refusing unusable levels, decoration sheets and the offset
// on tall screens.
#include <gtest/gtest.h>

#include <string>

#include "engine/base64.h"
#include "engine/resources/tile_map.h"
#include "engine/scene_director.h"
#include "level/level_codec.h"
#include "level_test_support.h"

namespace {

using level_test::LevelWorld;
using level_test::MapText;

// Repeats A to Z, so character i depends on i % 26 alone. The exchange tests need chunks that
// start a distance apart that is not a multiple of 26; otherwise both would hold the same letters
// and the exchange would leave the text unchanged.
std::string alphabetText(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
    return text;
}

// Unchecked downcast: createMapByLevel returns a plain engine::Node, so pass only what it
// returned, once it is known not to be null.
engine::TileMap* asMap(engine::Node* node) { return static_cast<engine::TileMap*>(node); }

// A map whose first `objects` cells place an object: coins in "Items", then
// hearts in "Info".
MapText mapOfObjects(int objects) {
    // 50 x 25 gives 1250 cells per layer. With 2001 objects the first 1250 are coins and the other
    // 751 hearts; cell 51 lands at column 1, row 1. A request above 2500 stops at two full layers.
    MapText map(50, 25);
    const int cells = map.width * map.height;
    for (int i = 0; i < objects && i < 2 * cells; ++i) {
        const int cell = i % cells;
        if (i < cells) {
            map.item(cell % map.width, cell / map.width, test_support::gid::kCoin);
        } else {
            map.infoTile(cell % map.width, cell / map.width, test_support::gid::kHeart);
        }
    }
    return map;
}

class LevelLoading : public LevelWorld {};

TEST_F(LevelLoading, RevertCodeTwiceGivesTheTextBack) {
    // std::size_t is spelled out because a braced list needs one common type. 12345 is not a
    // multiple of four, so the exchange must work on plain characters, not on whole Base64 groups.
    for (std::size_t length : {quarn::level::kMinLevelTextLength, std::size_t{500}, std::size_t{12345}}) {
        const std::string text = alphabetText(length);
        const std::string once = data->revertCode(text);
        EXPECT_NE(once, text) << length;
        EXPECT_EQ(data->revertCode(once), text) << length;
    }
}

TEST_F(LevelLoading, RevertCodeExchangesTheTwoChunks) {
    const std::string text = alphabetText(300);
    const std::string once = data->revertCode(text);
    const std::size_t a = quarn::level::kChunkAOffset;
    // Chunk A is placed from the start of the text and chunk B from the end, so B moves with the
    // text length while A stays.
    const std::size_t b = text.size() - quarn::level::kChunkBEndOffset;
    const std::size_t n = quarn::level::kChunkLength;
    EXPECT_EQ(once.substr(a, n), text.substr(b, n));
    EXPECT_EQ(once.substr(b, n), text.substr(a, n));
    EXPECT_EQ(once.substr(0, a), text.substr(0, a));
    // b - a - n is unsigned, so the 300 characters must leave chunk B beyond the end of chunk A;
    // an overlap would wrap the count.
    EXPECT_EQ(once.substr(a + n, b - a - n), text.substr(a + n, b - a - n));
}

TEST_F(LevelLoading, GetCode64DecodesBackToTheDocument) {
    const std::string document = MapText(3, 2).text();
    const std::string text = data->getCode64(document);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text, engine::base64Encode(document)) << "the chunks must be exchanged";
    std::string decoded;
    // revertCode is its own inverse, so applying it to the level text restores ordinary Base64.
    ASSERT_TRUE(engine::base64Decode(data->revertCode(text), decoded));
    EXPECT_EQ(decoded, document);

    writeLevelFile(902, text);
    EXPECT_EQ(data->getCodeMap(902), document);
}

TEST_F(LevelLoading, GetCodeMapStopsAtTheFirstZeroByte) {
    const std::string document = MapText(3, 2).text();
    std::string withTail = document;
    // Appended as a char, because the literal "\0" would be taken as an empty C string and add
    // nothing.
    withTail += '\0';
    withTail += "bytes after the zero are ignored";
    // The zero sits inside the encoded bytes, so the file itself stays plain text and the cut
    // happens after decoding.
    writeLevelFile(903, data->revertCode(engine::base64Encode(withTail)));
    EXPECT_EQ(data->getCodeMap(903), document);
}

TEST_F(LevelLoading, ReplaceString) {
    // The search runs from the left and resumes behind the inserted text. In "aaa" the pair at
    // index 0 becomes "b" and the single "a" left over cannot match, giving "ba".
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"no such thing here", "xyz", "Q", "no such thing here"},
        {"a-b-c", "-", "+=", "a+=b+=c"},
        {"abab", "ab", "abab", "abababab"},  // inserted text is not searched again
        {"aaa", "aa", "b", "ba"},
        {"", "a", "b", ""},
        {"whole", "whole", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data->replaceString(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
    }
}

// Every level, whatever its number, reads the one packed tileset with its
// spacing and margin: tile 1 is cut 4 points in from the picture's corner.
TEST_F(LevelLoading, EveryLevelGetsThePackedTilesetWithSpacing) {
    MapText map(2, 2);
    map.item(0, 0, level_test::gid::kSolid);
    // The scratch folder is searched before the shipped levels, so real level numbers can be used
    // here with a tiny map.
    for (int level : {1, 6, 37, 69, 70}) {
        writeLevel(level, map.text());
        engine::RefPtr<engine::Node> node = data->createMapByLevel(level);
        ASSERT_NE(node.get(), nullptr) << "level " << level << ": " << quarn::level::lastLevelError();
        engine::TileLayer* items = asMap(node.get())->layer("Items");
        ASSERT_NE(items, nullptr);
        engine::Sprite* tile = items->tileSpriteAt(engine::Vec2(0, 0));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->frame()->rect(), engine::Rect(4, 4, 52, 52)) << "level " << level;
    }
    // The message is built only on failure, so front() is not reached while the list is empty.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(LevelLoading, OneMoreBlankBetweenTheSizeAttributesPreventsTheSpacingPatch) {
    MapText map(2, 2);
    map.item(0, 0, level_test::gid::kSolid);
    // Two blanks mean the same to an XML reader, but the spacing patch compares literal text and
    // finds no match. The tileset then has no margin, and tile 1 is cut from (0, 0) instead of (4,
    // 4).
    map.tileSizeText = "tilewidth=\"52\"  tileheight=\"52\"";
    writeLevel(904, map.text());
    engine::RefPtr<engine::Node> node = data->createMapByLevel(904);
    ASSERT_NE(node.get(), nullptr) << quarn::level::lastLevelError();
    engine::Sprite* tile = asMap(node.get())->layer("Items")->tileSpriteAt(engine::Vec2(0, 0));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->frame()->rect(), engine::Rect(0, 0, 52, 52));
}

// Each unusable level gives no map, one message naming the level and the
// problem, and no tile map layer.
TEST_F(LevelLoading, UnusableLevelsAreRefusedWithOneMessage) {
    const std::string good = MapText(3, 2).text();
    MapText noItems(3, 2);
    noItems.withItems = false;
    MapText noInfo(3, 2);
    noInfo.withInfo = false;
    std::string twoItems = good;
    const std::size_t itemsAt = twoItems.find(" <layer name=\"Items\"");
    // Searching from itemsAt finds the closing tag of "Items" itself. The end lies past that line,
    // so the copy inserted there is a complete second layer.
    const std::size_t itemsEnd = twoItems.find(" </layer>\n", itemsAt) + std::string(" </layer>\n").size();
    twoItems.insert(itemsEnd, twoItems.substr(itemsAt, itemsEnd - itemsAt));
    const MapText crowded = mapOfObjects(2001);
    // Each file is meant to pass the checks before the one it names: 912 is made of valid Base64
    // letters and fails on length, while 913 stays all asterisks because exchanging equal chunks
    // changes nothing. In 920 the 300 blanks alone encode to 400 characters, so the cut really
    // shortens the text. Chunk B is then measured from the wrong end and the exchange misplaces a
    // piece.
    const struct {
        int level;
        const char* what;
        std::string fileText;  // "" = no file at all
        const char* problem;   // a word the message must hold
    } cases[] = {
        {911, "missing file", "", "levels/911.pvr.ccz"},
        {912, "too short", std::string(quarn::level::kMinLevelTextLength - 1, 'A'), "characters"},
        {913, "not Base64", data->revertCode(std::string(200, '*')), "Base64"},
        {914, "trailing newline", data->getCode64(good) + "\n", "whitespace"},
        {915, "not a map document", data->getCode64("<map " + std::string(200, 'x')),
         "level 915"},
        {916, "no Items layer", data->getCode64(noItems.text()), "\"Items\""},
        {917, "no Info layer", data->getCode64(noInfo.text()), "\"Info\""},
        {918, "two Items layers", data->getCode64(twoItems), "2 tile layers named \"Items\""},
        {919, "2001 objects", data->getCode64(crowded.text()), "more than 2000 objects"},
        // Reported as an error in the XML declaration, where the misplaced chunk landed.
        {920, "cut short", data->getCode64(good + std::string(300, ' ')).substr(0, 400), "cut short"},
    };
    for (const auto& c : cases) {
        // An empty text writes no file, which is what makes 911 the missing-file case.
        if (!c.fileText.empty()) writeLevelFile(c.level, c.fileText);
        warnings.clear();
        EXPECT_EQ(data->createMapByLevel(c.level), nullptr) << c.what;
        // Checked before TileMapLayer::create loads the same level again and reports a second
        // time.
        const std::string& message = quarn::level::lastLevelError();
        EXPECT_NE(message.find("level " + std::to_string(c.level)), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(warnings.size(), 1u) << c.what;

        // The layer does its own load, so its single warning is counted afresh.
        warnings.clear();
        EXPECT_EQ(TileMapLayer::create(c.level), nullptr) << c.what;
        EXPECT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_TRUE(data->characters.empty()) << c.what;
    }
}

TEST_F(LevelLoading, ALevelOfAsManyObjectsAsAllowedLoads) {
    // Exactly at the limit; case 919 above is refused with one object more.
    const MapText full = mapOfObjects(2000);
    writeLevelFile(920, data->getCode64(full.text()));
    engine::RefPtr<engine::Node> map(data->createMapByLevel(920));
    EXPECT_NE(map.get(), nullptr) << quarn::level::lastLevelError();
}

TEST_F(LevelLoading, ALoadedLevelClearsTheLastError) {
    // No file is written for 918 in this test, so this load fails and leaves a message for the
    // next load to clear.
    EXPECT_EQ(data->createMapByLevel(918), nullptr);
    EXPECT_FALSE(quarn::level::lastLevelError().empty());
    writeLevel(919, MapText(3, 2).text());
    engine::RefPtr<engine::Node> node = data->createMapByLevel(919);
    EXPECT_NE(node.get(), nullptr);
    EXPECT_EQ(quarn::level::lastLevelError(), "");
}

class DecorationSheets : public LevelWorld {
protected:
    // The sheet cache is a shared singleton, so a theme left loaded would still be there for the
    // next test, and loadedTheme would then see two.
    void TearDown() override {
        data->removeAllBgCache();
        LevelWorld::TearDown();
    }

    static std::string sheet(int theme, const char* name) {
        return "map_decorates/" + std::to_string(theme) + "/" + name + ".plist";
    }
    // Returns the theme whose three sheets are loaded, or 0 for none. It uses EXPECT because the
    // fatal ASSERT macros need a function returning void.
    int loadedTheme() const {
        int found = 0;
        for (int theme = 1; theme <= 5; ++theme) {
            const bool all = cache().isSheetLoaded(sheet(theme, "bg1")) &&
                             cache().isSheetLoaded(sheet(theme, "bg2")) &&
                             cache().isSheetLoaded(sheet(theme, "light"));
            const bool any = cache().isSheetLoaded(sheet(theme, "bg1")) ||
                             cache().isSheetLoaded(sheet(theme, "bg2")) ||
                             cache().isSheetLoaded(sheet(theme, "light"));
            if (any) {
                EXPECT_TRUE(all) << "theme " << theme << " is half loaded";
                EXPECT_EQ(found, 0) << "two themes loaded";
                found = theme;
            }
        }
        return found;
    }
    static engine::SpriteSheetCache& cache() { return engine::SpriteSheetCache::instance(); }
};

TEST_F(DecorationSheets, ThemeOfEachLevel) {
    // From level 1 on, the themes cycle: (level - 1) % 5 + 1, so 69 gives 68 % 5 + 1 = 4 and 70
    // gives 5. Level 0 has to be handled apart, since the formula would give -1 % 5 + 1 = 0.
    const struct {
        int level;
        int theme;
    } cases[] = {{0, 1}, {1, 1}, {5, 5}, {6, 1}, {10, 5}, {11, 1}, {70, 5}, {3, 3}, {69, 4}};
    for (const auto& c : cases) {
        // cacheBg is tested from an empty cache, as loadedTheme reports a failure when two themes
        // are present.
        data->removeAllBgCache();
        data->cacheBg(c.level);
        EXPECT_EQ(loadedTheme(), c.theme) << "level " << c.level;
        EXPECT_NE(cache().frame("bg1.png"), nullptr) << "level " << c.level;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(DecorationSheets, RemovingDropsEveryThemeAndIsHarmlessTwice) {
    data->cacheBg(2);
    data->cacheBg(2);  // already loaded: nothing more
    EXPECT_EQ(loadedTheme(), 2);
    data->removeAllBgCache();
    EXPECT_EQ(loadedTheme(), 0);
    EXPECT_EQ(cache().frame("light.png"), nullptr);
    data->removeAllBgCache();
    // This frame belongs to no decoration theme, so clearing the themes must leave it in the
    // cache.
    EXPECT_NE(cache().frame("empty_tile.png"), nullptr) << "gameplay frames must stay";
}

// The director is shared by the whole test program, so its frame size, design size and policy are
// saved before a test changes them and put back afterwards.
class ForegroundHeight : public LevelWorld {
protected:
    void TearDown() override {
        director()->setFrameSize(previousFrame_);
        // A director that never had a design resolution has nothing to restore.
        if (previousDesign_.width > 0.f && previousDesign_.height > 0.f)
            director()->setDesignResolution(previousDesign_, previousPolicy_);
        LevelWorld::TearDown();
    }
    void SetUp() override {
        LevelWorld::SetUp();
        previousFrame_ = director()->frameSize();
        previousDesign_ = director()->designResolution();
        previousPolicy_ = director()->resolutionPolicy();
    }
    static engine::SceneDirector* director() { return engine::SceneDirector::instance(); }

private:
    engine::Size previousFrame_;
    engine::Size previousDesign_;
    engine::ResolutionPolicy previousPolicy_ = engine::ResolutionPolicy::NoBorder;
};

TEST_F(ForegroundHeight, WideViewGivesTheVisibleBottom) {
    // Here 640 is well below 1136 * 20 / 17, about 1336, so there is no excess height to add.
    director()->setFrameSize(engine::Size(1136, 640));
    director()->setDesignResolution(engine::Size(1136, 640), engine::ResolutionPolicy::NoBorder);
    EXPECT_FLOAT_EQ(data->getInitFgHeight(), director()->visibleOrigin().y);
}

TEST_F(ForegroundHeight, TallViewIsRaisedByTheExcessHeight) {
    director()->setFrameSize(engine::Size(640, 1136));
    director()->setDesignResolution(engine::Size(640, 1136), engine::ResolutionPolicy::NoBorder);
    // Height beyond 20/17 of the width counts as excess: 640 * 20 / 17 is about 752.94, and 1136 -
    // 752.94 = 383.06.
    const float expected = director()->visibleOrigin().y + (1136.f - 640.f * 20.f / 17.f);
    EXPECT_NEAR(data->getInitFgHeight(), expected, 1e-3);
    // The plain number guards against a mistake shared by the formula above and the code under
    // test.
    EXPECT_NEAR(data->getInitFgHeight() - director()->visibleOrigin().y, 383.06f, 0.01f);
}

}  // namespace
