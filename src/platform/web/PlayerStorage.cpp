#include "platform/PlayerStorage.h"

#include <emscripten.h>

// The page's start-up (src/platform/web/page/player-storage.js) mounted the player's folder on IndexedDB and filled it
// from there; a page without it (the autopilot's, whose files are its own) has nothing to copy.
void PlayerStorage::changed() {
    EM_ASM({
        if (Module['playerStorageChanged']) Module['playerStorageChanged']();
    });
}
