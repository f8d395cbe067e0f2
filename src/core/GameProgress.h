#pragma once
// The frame loop's side of the game rules: room switch and game won, respawn, end-of-frame sounds and the
// one-second bad-note pause.
class Game;

/// Room switch (stage 0) or game won (stage 1), when roomSwitchPending.
void applyRoomSwitch(Game& game);
/// Respawn when falling (vertical speed <= -15) or on request.
void applyRespawn(Game& game);
/// Collect sound, or else the bad-note pause and respawn.
void applyEndOfFrame(Game& game);
