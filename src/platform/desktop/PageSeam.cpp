#include "platform/PageSeam.h"

// A desktop window runs in no page.
void PageSeam::showScreen(const char* /*screen*/) {}
void PageSeam::keepKeys(const std::vector<int>& /*keys*/) {}
bool PageSeam::testing() { return false; }
void PageSeam::report(const PageReport& /*report*/) {}
bool PageSeam::takeWinRequest() { return false; }
int PageSeam::takeHeldSteps(int /*most*/) { return -1; }
