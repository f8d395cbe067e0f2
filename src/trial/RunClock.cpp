#include "trial/RunClock.h"

#include <cmath>
#include <cstdio>

std::string RunClock::format(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) seconds = 0.0;
    // Hundredths as a whole number first, so 59.999 s reads 0:59.99 and never 0:60.00.
    const long long hundredths = static_cast<long long>(std::floor(seconds * 100.0 + 1e-6));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}
