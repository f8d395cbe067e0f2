/*
 * Defines the one global state object that the game's files share.
 */
#include "core/GameState.h"

GameState state;
