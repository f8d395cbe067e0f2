#include "base/QuitSignal.h"

#include "platform/Window.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t quitRequested = 0;

extern "C" void onQuitSignal(int) { quitRequested = 1; }

void catchSignal(int number) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction wanted {};
    wanted.sa_handler = onQuitSignal;
    sigemptyset(&wanted.sa_mask);
    // Restarted system calls: a signal in the middle of a file read must not turn into a load error.
    wanted.sa_flags = SA_RESTART;
    sigaction(number, &wanted, nullptr);
}

}  // namespace

void installQuitSignalHandlers() {
    catchSignal(SIGINT);
    catchSignal(SIGTERM);
}

bool quitSignalled() { return quitRequested != 0; }

void closeOnQuitSignal(Window* window) {
    if (quitRequested && window) window->requestClose();
}

void clearQuitSignal() { quitRequested = 0; }
