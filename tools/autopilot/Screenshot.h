#pragma once
// The screenshots of the autopilot and of the benchmark: one PNG of the window's back buffer.
#include <string>

/// Saves the back buffer, at the game's window size, as a PNG at `path`; false when the file could not be
/// written. Called when the frame is complete and before the swap: after the swap an X server without a
/// compositor hands back a black front buffer.
bool saveBackBuffer(const std::string& path);
