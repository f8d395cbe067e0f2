/*
 * Calls the iteration repeatedly on the caller's thread, adding no delay.
 */
#include "platform/MainLoop.h"

void MainLoop::run(Iteration iteration, void* context, Pacing /*pacing*/) {
    while (iteration(context)) {
    }
}
