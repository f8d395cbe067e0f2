#include "platform/MainLoop.h"

#include <emscripten.h>

#include <cstdio>

// The browser's event loop must get control back after every frame, so the iteration runs from its animation
// frames instead of a loop here. `run` does not return: main's frame, and the game living in it, stay as they
// are while the page runs, and the code after `run` in main is never reached. The end is told to the page
// (Module.gameEnded(status), when it defines one), which says so in its own words.

namespace {
MainLoop::Iteration iteration = nullptr;
void* context = nullptr;  ///< not owned: main's game
long iterations = 0;
MainLoop::Pacing pacing = MainLoop::Pacing::Display;

void oneIteration(void* /*unused*/) {
    const int status = iteration(context);
    if (status >= 0) {
        emscripten_cancel_main_loop();
        std::printf("Tonalwayfarer: the game has ended\n");
        // The page shows the last line the game wrote when it ended on an error: it must have arrived.
        std::fflush(nullptr);
        EM_ASM({ if (Module['gameEnded']) Module['gameEnded']($0); }, status);
        return;
    }
    // The page and its tests follow the game through this count.
    ++iterations;
    // The timing can be changed only once the loop exists, and `run` never returns to do it: the first
    // iteration does. The next one is then scheduled as soon as the page has handled its events.
    if (iterations == 1 && pacing == MainLoop::Pacing::Unpaced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    EM_ASM({ Module['iterations'] = $0; }, iterations);
}
}  // namespace

int MainLoop::run(Iteration each, void* game, Pacing pace) {
    iteration = each;
    context = game;
    pacing = pace;
    // 0: at the display's own rate; 1: main's stack is kept, as described above.
    emscripten_set_main_loop_arg(oneIteration, nullptr, 0, 1);
    return 0;
}
