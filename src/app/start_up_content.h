#pragma once

namespace engine {
class SpriteSheetCache;
}

// What the game loads once at start-up and keeps for the whole run, so that
// creating a level or a character never reads a sheet or an armature from
// storage. A missing or bad file is reported by name and skipped.

/// The sheets "images.plist", then "res/pics.plist".
void loadStartUpSheets(engine::SpriteSheetCache& cache);
/// The 18 armatures, by picture, frame sheet and definition, in the order of
/// armatureNames then armatureNames2: each is read on first use, and the
/// application reads the rest once the first frame is shown.
void declareStartUpArmatures();
