#include "platform/PageSeam.h"

#include <emscripten.h>

// The page's side is src/platform/web/page/page.js: Module.tonalScreen hears the screen, and on a page opened
// with ?test Module.tonalTest holds the report, the win request and the held world's steps.

bool PageSeam::testing() { return EM_ASM_INT({ return Module['tonalTest'] ? 1 : 0; }) == 1; }

void PageSeam::showScreen(const char* screen) {
    EM_ASM({ if (Module['tonalScreen']) Module['tonalScreen'](UTF8ToString($0)); }, screen);
}

EM_JS(void, tonal_report_to_test,
      (float x, float y, float z, int notes, double steps, int stage, int won, float line, float fx, float fz,
       int noteLeft, float noteX, float noteZ), {
    var seam = Module['tonalTest'];
    if (!seam) return;
    seam.position = [x, y, z];
    seam.notes = notes;
    seam.worldSteps = steps;
    seam.stage = stage;
    seam.won = won != 0;
    seam.lineLayoutPixels = line;
    seam.forward = [fx, fz];
    seam.goodNote = noteLeft ? [noteX, noteZ] : null;
});

void PageSeam::report(const PageReport& r) {
    tonal_report_to_test(r.x, r.y, r.z, r.notes, static_cast<double>(r.worldSteps), r.stage, r.won ? 1 : 0,
                         r.lineLayoutPixels, r.forwardX, r.forwardZ, r.goodNoteLeft ? 1 : 0, r.goodNoteX, r.goodNoteZ);
}

bool PageSeam::takeWinRequest() {
    return EM_ASM_INT({
               var seam = Module['tonalTest'];
               if (!seam || !seam.winRequested) return 0;
               seam.winRequested = false;
               return 1;
           }) == 1;
}

int PageSeam::takeHeldSteps(int most) {
    return EM_ASM_INT({
        var seam = Module['tonalTest'];
        if (!seam || !seam.held) return -1;
        var steps = Math.min($0, seam.stepsAsked);
        seam.stepsAsked -= steps;
        return steps;
    }, most);
}
