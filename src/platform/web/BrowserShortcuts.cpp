#include "platform/web/BrowserShortcuts.h"

#include <emscripten.h>

// By the key's place on the keyboard (event.code), as the game's keys are meant. F7 and F10 to F12 are left to
// the browser: the game has no use for them, and F11 and F12 are the player's full screen and developer tools.
// Escape is the browser's own way out of full screen and the pointer lock: left alone.
EM_JS(void, holdOffGameKeys, (), {
    var gameKeys = ["Space", "F1", "F2", "F3", "F4", "F5", "F6", "F8", "F9"];
    window.addEventListener("keydown", function(event) {
        if (gameKeys.indexOf(event.code) >= 0) event.preventDefault();
    }, true);
});

void BrowserShortcuts::holdOff() { holdOffGameKeys(); }
