#pragma once
// The hand-written routes through the two rooms: every good note, around the bad ones, to the goal item.
#include <vector>

#include "Autopilot.h"

std::vector<Waypoint> rockRoute();
std::vector<Waypoint> classicRoute();
