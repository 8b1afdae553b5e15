#pragma once

#include <map>

#include "level/sprite_type.h"

/// Fills `table` with the kind of every tile id of the game's tileset that
/// means something to the game (73 ids); ids left out are scenery or empty.
/// A different tileset needs a different table.
void fillTileTypeTable(std::map<int, SpriteType>& table);
