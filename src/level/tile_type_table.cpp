/*
 * Turns the tileset's numeric tile ids into the sprite kinds the game acts on, by writing
 * id-to-kind pairs into a map the caller owns. One helper takes loose ids, the other an unbroken
 * run, and both simply assign, so entries already in the map stay unless their id is listed here.
 * No id is listed twice, so the order of the calls does not change the result.
 */
#include "level/tile_type_table.h"

#include <initializer_list>

namespace {

// Assignment through operator[] adds a missing id and replaces the kind of one already there.
void put(std::map<int, SpriteType>& table, std::initializer_list<int> ids, SpriteType type) {
    for (int id : ids) table[id] = type;
}

// Both ends count: 68 to 70 writes 68, 69 and 70. A last below first writes nothing.
void putRange(std::map<int, SpriteType>& table, int first, int last, SpriteType type) {
    for (int id = first; id <= last; ++id) table[id] = type;
}

}  // namespace

void fillTileTypeTable(std::map<int, SpriteType>& table) {
    put(table, {22}, SpriteType::Inert);
    put(table, {45}, SpriteType::HeroStart);
    put(table, {46}, SpriteType::Goal);
    put(table, {32}, SpriteType::BlockA);
    put(table, {33}, SpriteType::CoinBlock);
    put(table, {34}, SpriteType::HiddenBlock);
    put(table, {31}, SpriteType::BlockB);
    put(table, {35}, SpriteType::HarmfulTile);
    putRange(table, 68, 70, SpriteType::Bridge);
    putRange(table, 85, 88, SpriteType::Bridge);
    put(table, {130}, SpriteType::BatteryAttack);
    put(table, {121}, SpriteType::Normal1);
    put(table, {122}, SpriteType::Ghost);
    put(table, {123}, SpriteType::NormalAttack);
    put(table, {131}, SpriteType::NormalAttack2);
    put(table, {129}, SpriteType::Fly2);
    put(table, {124}, SpriteType::Prick);
    put(table, {125}, SpriteType::Fly);
    put(table, {126}, SpriteType::JumpWater);
    put(table, {127}, SpriteType::Mather);
    put(table, {128}, SpriteType::Sewer);
    put(table, {133}, SpriteType::JumpFire);
    put(table, {44}, SpriteType::Sword);
    put(table, {59}, SpriteType::BulletPickup);
    put(table, {60}, SpriteType::UnlimitedBulletPowerup);
    put(table, {20}, SpriteType::Coin);
    put(table, {23}, SpriteType::Heart);
    put(table, {24}, SpriteType::LifeHeart);
    put(table, {83}, SpriteType::Gem);
    put(table, {21}, SpriteType::Star);
    put(table, {36}, SpriteType::Clock);
    put(table, {91}, SpriteType::Lift);
    put(table, {7}, SpriteType::SideLift);
    put(table, {103}, SpriteType::DropLift);
    // The ids 3 and 4 fall in the gap between 2 and 5 because they become Solid2 below.
    put(table, {1, 2, 5, 19, 25, 26, 28, 29, 61, 62}, SpriteType::Solid);
    putRange(table, 13, 17, SpriteType::Solid);
    putRange(table, 37, 41, SpriteType::Solid);
    putRange(table, 49, 54, SpriteType::Solid);
    putRange(table, 73, 78, SpriteType::Solid);
    put(table, {3, 4}, SpriteType::Solid2);
}
