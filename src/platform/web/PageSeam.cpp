#include "platform/PageSeam.h"

#include <emscripten.h>

#include <string>

#include "platform/PageKeys.h"

// The page's side is src/platform/web/page/page.js: Module.tonalScreen hears the screen, Module.tonalKeys the keys
// it keeps from the browser, and on a page opened
// with ?test Module.tonalTest holds the report, the win request and the held world's steps.

bool PageSeam::testing() { return EM_ASM_INT({ return Module['tonalTest'] ? 1 : 0; }) == 1; }

void PageSeam::showScreen(const char* screen) {
    EM_ASM({ if (Module['tonalScreen']) Module['tonalScreen'](UTF8ToString($0)); }, screen);
}

// Flags cross as 0 or 1; with `noteLeft` 0 the page gets null, whatever `noteX` and `noteZ` hold.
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

void PageSeam::keepKeys(const std::vector<int>& keys) {
    // One text, the DOM's codes separated by spaces (none holds one), rather than an array built call by call.
    std::string codes;
    for (const std::string& code : pageKeyCodes(keys)) codes += (codes.empty() ? "" : " ") + code;
    EM_ASM({ if (Module['tonalKeys']) Module['tonalKeys'](UTF8ToString($0).split(' ').filter(Boolean)); },
           codes.c_str());
}

bool PageSeam::takeWinRequest() {
    // Taking clears the flag, so a request is answered true once, and two made before a take count
    // as one.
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
