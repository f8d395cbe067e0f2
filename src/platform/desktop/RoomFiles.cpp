/*
 * Reports arrival unconditionally, so a caller that waits for it goes on at once.
 */
#include "platform/RoomFiles.h"

bool RoomFiles::arrived() { return true; }
