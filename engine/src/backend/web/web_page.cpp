/*
 * Wraps the page's JavaScript functions in C++ ones, turning their integer answers into bool.
 */
#include "backend/web/web_page.h"

// Implemented in JavaScript (web_page.js, linked as a library of the page).
extern "C" {
void quarn_page_frame_done(int steps);
void quarn_page_hidden();
void quarn_page_game_ended();
void quarn_page_launch_failed();
// Plain C types only, with C linkage, so that the names match the JavaScript library's.
int quarn_page_open(const char* address);
int quarn_page_content_pending();
}

namespace engine::web {

void frameDone(int steps) { quarn_page_frame_done(steps); }

void pageHidden() { quarn_page_hidden(); }

void gameEnded() { quarn_page_game_ended(); }

void launchFailed() { quarn_page_launch_failed(); }

bool contentPending() { return quarn_page_content_pending() != 0; }

// The pointer is valid only during the call.
bool openInNewTab(const std::string& address) { return quarn_page_open(address.c_str()) != 0; }

}  // namespace engine::web
