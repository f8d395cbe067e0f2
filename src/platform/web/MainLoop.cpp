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
    EM_ASM({ Module['iterations'] = $0; }, iterations);
}
}  // namespace

int MainLoop::run(Iteration each, void* game) {
    iteration = each;
    context = game;
    // 0: at the display's own rate; 1: main's stack is kept, as described above.
    emscripten_set_main_loop_arg(oneIteration, nullptr, 0, 1);
    return 0;
}
