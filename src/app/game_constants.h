#pragma once

// Game-wide constants shared by every subsystem. Motion values are per frame
// (60 frames per second); sizes and positions are in design points.

#include <array>

#include "engine/geometry.h"

// The area the game is laid out on; the middle 960 points of its width are
// always visible (see designResolutionFor).
inline constexpr engine::Size designSize(1136.f, 640.f);

// Side of a map tile, points; every level's map must use this tile size.
inline constexpr float tileSide = 52.f;

// Default acceleration of every character, points per frame per frame.
inline constexpr engine::Vec2 gravity(0.f, -0.8f);
// Speed limits, points per frame: x = the horizontal magnitude, y = the
// lowest (most negative) vertical velocity.
inline constexpr engine::Vec2 characterSpeedLimit(5.f, -16.f);
inline constexpr engine::Vec2 playerSpeedLimit(5.f, -12.f);
inline constexpr engine::Vec2 hitSpeedLimit(20.f, -16.f);  // a knocked-out character
// Velocity a character starts with, points per frame.
inline constexpr engine::Vec2 initialVelocity(-1.f, 0.f);

// Armatures registered at start-up, in registration order.
inline constexpr std::array<const char*, 15> armatureNames = {
    "end",   "hero",   "sword", "normal1",   "ghost",     "normal_armor", "normal_armor2",  "prick",
    "fly",   "mather", "sewer", "fly_armor", "jump_fire", "jump_water",   "battery_attack",
};
inline constexpr std::array<const char*, 3> armatureNames2 = {"normal_attack", "normal_attack2", "fly2"};

// The three instructions of the first-level tutorial, in the order shown.
inline constexpr const char* tutorialText1 = "Move hero left and right!";
inline constexpr const char* tutorialText2 = "Hold the jump button down for higher jumps!";
inline constexpr const char* tutorialText3 = "Shoot at enemies!";

// Level decoration sheets are "map_decorates/<theme>/<name>.plist".
inline constexpr std::array<const char*, 5> bgCacheThemes = {"1", "2", "3", "4", "5"};
inline constexpr std::array<const char*, 3> bgCacheNames = {"bg1", "bg2", "light"};
