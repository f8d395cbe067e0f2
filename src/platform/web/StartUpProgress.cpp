#include "platform/StartUpProgress.h"

#include <emscripten.h>

#include <cstdio>

// The page defines Module.startUpProgress(done, total, next) to draw its bar; a page without one (a test page)
// still reads the console line at the end. The menu's first picture is drawn by the very next iteration.
void StartUpProgress::report(int done, int total, const char* next) {
    EM_ASM({
        if (Module['startUpProgress']) Module['startUpProgress']($0, $1, $2 ? UTF8ToString($2) : null);
    }, done, total, next);
    if (!next) std::printf("Tonalwayfarer: start menu shown\n");
}

// Module.startUpStepTook(what, seconds) keeps the steps behind the menu in the page's timings.
void StartUpProgress::took(const char* what, double seconds) {
    EM_ASM({
        if (Module['startUpStepTook']) Module['startUpStepTook'](UTF8ToString($0), $1);
    }, what, seconds);
}

void StartUpProgress::loaded() { std::printf("Tonalwayfarer: everything loaded\n"); }
