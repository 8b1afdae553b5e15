#pragma once

// Level drafts: a level drawn as text in segments, turned into a Tiled map.
//
//   // a comment
//   theme 1                 ground set and decorations (1 meadow ... 5 castle)
//   segment                 starts a block of rows; blocks are joined left to right
//   ......@.....
//   ############
//
// Every segment has the same number of rows, all of one length.
// The characters are those of glyphs.h. The three cells to the right of a lift
// marker (V, Z, D) must be '.', and get the lift's track.
//
// A draft may also be put together from named pieces of a piece library:
//
//   height 13               rows of the level (default: those of its first segment)
//   use steps               the piece "steps", raised with sky rows to the height
//   use walkers n=a *=o     the same with every 'n' drawn as 'a' and gems as coins
//
// A library is a text of pieces, each a line "piece NAME" followed by its rows
// (all of one length, at most the level's height), "//" lines being comments.

#include <string>
#include <string_view>

namespace quarn::levels {

/// Turns a draft into the text of a Tiled map in the authoring form. Fails
/// with a message naming the line or the cell at fault.
bool draftToMap(std::string_view draft, std::string& document, std::string& error);

/// The same for a draft whose "use" lines take pieces from library.
bool draftToMap(std::string_view draft, std::string_view library, std::string& document, std::string& error);

}  // namespace quarn::levels
