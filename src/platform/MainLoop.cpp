#include "platform/MainLoop.h"

void MainLoop::run(Iteration iteration, void* context) {
    while (iteration(context)) {
    }
}
