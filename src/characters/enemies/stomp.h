#pragma once

class ArmatureCharacter;

// The two ways the player's stomp ends an enemy, shared by the enemy classes.
// Each falls back to hurting the player when the touch was not a stomp.
namespace stomp {

/// Kills on a stomp: the enemy freezes in its "death1" animation (played
/// fast) and leaves play 1 s later; the player bounces and a coin rises.
void killOrHurt(ArmatureCharacter& enemy);

/// Knocks out on a stomp: the enemy spins away in the player's direction
/// and leaves play 1 s later; the player bounces and a coin rises.
void knockOutOrHurt(ArmatureCharacter& enemy);

/// The player's hurt(), which itself ignores the call while protected.
void hurtPlayer();

}  // namespace stomp
