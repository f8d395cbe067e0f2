/*
 * Runs the iteration back to back while it returns a negative number; the first result of 0 or
 * more ends the loop and is returned.
 */
#include "platform/MainLoop.h"

int MainLoop::run(Iteration iteration, void* context, Pacing /*pacing*/) {
    int status = -1;
    while ((status = iteration(context)) < 0) {
    }
    return status;
}
