/*
 * Defines the one game-wide state instance, constructed with its start values.
 */
#include "base/GameState.h"

GameState state;
