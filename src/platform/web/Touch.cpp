#include "platform/Touch.h"

#include <emscripten.h>

// The page keeps its controls' state in Module.tonalTouch (src/platform/web/page/page.js); one call a frame takes it:
// what is held, and what was struck since the last take.
EM_JS(int, tonal_take_touch, (float* out), {
    var touch = Module['tonalTouch'];
    if (!touch) return 0;
    var values = touch.take();
    for (var i = 0; i < values.length; ++i) HEAPF32[(out >> 2) + i] = values[i];
    return 1;
});

namespace {
/// The order of the page's values: present, stick x, stick y, jump, switch, pause, help, tapped, portrait, and
/// where the last tap landed (x, y).
constexpr int ValueCount = 11;
}  // namespace

bool Touch::read(TouchState* touch) {
    float values[ValueCount] = {};
    if (!tonal_take_touch(values)) return false;
    touch->present = values[0] != 0.0f;
    touch->stickX = values[1];
    touch->stickY = values[2];
    touch->jump = values[3] != 0.0f;
    touch->switchVehicle = values[4] != 0.0f;
    touch->pause = values[5] != 0.0f;
    touch->help = values[6] != 0.0f;
    touch->tapped = values[7] != 0.0f;
    touch->portrait = values[8] != 0.0f;
    touch->tapX = values[9];
    touch->tapY = values[10];
    return true;
}
