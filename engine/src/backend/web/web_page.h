#pragma once

// What the browser platform tells the page it runs in (web/quarn-page.js
// listens): each animation frame, the page being hidden, the end of the game.

#include <string>

namespace engine::web {

/// The save folder: persistent browser storage that the page mounts before
/// the game starts.
constexpr const char* kSaveFolder = "/save";

/// After each animation frame, with the logic steps it ran: the page saves
/// changed progress to the browser's storage and counts frames for its test
/// hooks.
void frameDone(int steps);
/// The page was hidden: progress is written out now, the sound stops.
void pageHidden();
/// The game ended or could not start: the page says so instead of a frozen picture.
void gameEnded();
void launchFailed();
/// Whether content that follows the page in the background (the music) is
/// still on its way; the page calls quarn_web_content_arrived once it is in.
bool contentPending();
/// Opens an address in a new browser tab; false when the browser refused.
bool openInNewTab(const std::string& address);

}  // namespace engine::web
