#include "platform/Mouse.h"

#include <emscripten.h>

// Emscripten's GLFW cannot move the cursor: its glfwSetCursorPos does nothing, and glfwGetCursorPos gives the
// pointer's place on the canvas (or, while locked, the sum of all movement so far). Read through the desktop's
// calls, the free camera would turn by that whole place every frame and spin without end. Here the page adds
// up the pointer's own movement, only while the canvas holds the pointer lock (a click on it), as the desktop
// counts it only while its window holds the captured cursor; recentre sets the sum back to 0, 0.

namespace {
bool counting = false;
/// What the page was last told: -1 before the first word, so the first call always reaches it.
int toldWanted = -1;
}  // namespace

EM_JS(void, countPointerTravel, (), {
    var travel = Module["pointerTravel"] = {x: 0, y: 0};
    document.addEventListener("mousemove", function(event) {
        if (document.pointerLockElement !== Module["canvas"]) return;
        travel.x += event.movementX || 0;
        travel.y += event.movementY || 0;
    });
});
// Read by the canvas's click (web/Window.cpp) and by the page, which tells a lock the player ended (Escape) from
// one the game gave up. A lock the game no longer wants goes at once: the pointer is the page's again.
EM_JS(void, tellPointerWanted, (int wanted), {
    Module["pointerWanted"] = wanted !== 0;
    if (!wanted && document.pointerLockElement === Module["canvas"] && document.exitPointerLock)
        document.exitPointerLock();
});
EM_JS(double, pointerTravelX, (), { return Module["pointerTravel"].x; });
EM_JS(double, pointerTravelY, (), { return Module["pointerTravel"].y; });
EM_JS(void, forgetPointerTravel, (), {
    Module["pointerTravel"].x = 0;
    Module["pointerTravel"].y = 0;
});

void Mouse::cursor(double* x, double* y) {
    if (!counting) countPointerTravel();
    counting = true;
    *x = pointerTravelX();
    *y = pointerTravelY();
}

void Mouse::recentre() {
    if (!counting) countPointerTravel();
    counting = true;
    forgetPointerTravel();
}

void Mouse::wantCapture(bool wanted) {
    // Asked every frame of play: only a change is worth a call into the page.
    if (toldWanted == static_cast<int>(wanted)) return;
    toldWanted = wanted ? 1 : 0;
    tellPointerWanted(toldWanted);
}
