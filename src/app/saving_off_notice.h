#pragma once

// What a copy of the game tells the player when it cannot save: another copy
// is using the save folder.

#include <string>

/// The one line for the terminal and the screen, naming the folder; "" when
/// the game's settings store saves or saving was turned off on purpose.
std::string savingOffMessage();

/// Shows the message above every scene, at the top of the visible area, on
/// the scene director's notification node (made when there is none).
void showSavingOffNotice(const std::string& message);
