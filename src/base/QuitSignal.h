#pragma once
// SIGINT and SIGTERM end the game like closing the window: the handler only raises a flag, and the menu and
// the frame loop turn it into the window's close flag, so the normal shutdown runs on the game's own thread.
class Window;

/// Catches SIGINT and SIGTERM where they still have their default action (a background job started by a
/// script has SIGINT ignored on purpose; that choice is kept).
void installQuitSignalHandlers();
/// True once either signal arrived.
bool quitSignalled();
/// Asks `window` to close when a quit signal arrived; called before each close test.
void closeOnQuitSignal(Window* window);
/// Forgets an arrived signal (tests raise one and must not leave it behind).
void clearQuitSignal();
