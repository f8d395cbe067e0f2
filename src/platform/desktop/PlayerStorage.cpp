#include "platform/PlayerStorage.h"

// A written file is on the disk already: SafeFile flushed it.
void PlayerStorage::changed() {}
