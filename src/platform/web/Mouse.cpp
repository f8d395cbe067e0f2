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

// The page's pointer is free whenever the canvas does not hold the lock: giving up the lock is all freeing takes.
// Captured again, it waits for play's next frame to say whether the free camera wants it.
void Mouse::freePointer(bool freed) {
    if (freed) wantCapture(false);
}

// The mouse's place in the page and its button, a press between two reads kept until the next (`struck`).
EM_JS(void, followPointer, (), {
    var at = Module["pointerAt"] = {x: -1, y: -1, down: false, struck: false};
    function follow(event) {
        if (event.pointerType && event.pointerType !== "mouse") return;
        at.x = event.clientX;
        at.y = event.clientY;
    }
    document.addEventListener("pointermove", follow);
    document.addEventListener("pointerdown", function(event) {
        follow(event);
        if (event.button !== 0 || (event.pointerType && event.pointerType !== "mouse")) return;
        at.down = true;
        at.struck = true;
    });
    document.addEventListener("pointerup", function(event) { if (event.button === 0) at.down = false; });
});

EM_JS(int, tonal_read_pointer, (float* out), {
    var canvas = Module["canvas"];
    var at = Module["pointerAt"];
    if (!canvas || !at || document.pointerLockElement === canvas) return 0;
    var box = canvas.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return 0;
    HEAPF32[(out >> 2)] = (at.x - box.left) / box.width;
    HEAPF32[(out >> 2) + 1] = (at.y - box.top) / box.height;
    HEAPF32[(out >> 2) + 2] = at.down || at.struck ? 1 : 0;
    at.struck = false;
    return 1;
});

bool Mouse::pointer(PointerState* pointer) {
    static bool following = false;
    if (!following) followPointer();
    following = true;
    float values[3] = {};
    if (!tonal_read_pointer(values)) return false;
    pointer->x = values[0];
    pointer->y = values[1];
    pointer->down = values[2] != 0.0f;
    return true;
}
