#include "platform/RoomFiles.h"

#include <emscripten.h>

// The page sets Module.roomsPending while it still fetches the rooms' part of the data and clears it once that
// part is in the file system; a page that fetches all the data before the game runs never sets it.
bool RoomFiles::arrived() { return EM_ASM_INT({ return Module['roomsPending'] ? 0 : 1; }) != 0; }
