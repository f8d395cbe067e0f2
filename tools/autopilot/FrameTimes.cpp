/*
 * Collects timing samples of play and condenses them into a report. The phase hook is installed
 * first, one call then runs and times each frame, and the hook is removed at the end. Frame timing
 * and the static hook meet through two file-level variables, the instance being profiled and the
 * moment the current phase began, so only one instance can profile at a time. Samples pile up per
 * room as raw vectors and are reduced to percentiles only for the report, which leaves them
 * unchanged.
 */
#include "FrameTimes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Autopilot.h"
#include "base/GameState.h"
#include "core/Game.h"
#include "platform/GLFinish.h"
#include "platform/ProcessMemory.h"
#include "ui/GameInformation.h"

namespace {

using WallClock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;
constexpr int IdleWaits = 20;  ///< waits for an idle GL whose median is the cost of a wait alone
const char* const RoomKeys[2] = {"rock", "classic"};

/// The instance whose profiled frame is running: the phase hook is a plain function.
FrameTimes* profiling = nullptr;
WallClock::time_point phaseStart;

double millisecondsSince(WallClock::time_point t) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - t).count();
}

double millisecondsOf(WallClock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// Nearest rank on a sorted copy, so the caller's samples keep their order. Adding 0.5 before
// truncating rounds the rank: 20 values at p = 0.5 give 9.5 + 0.5 = 10, the upper of the two
// middle ones. The empty check must come first, since v.size() - 1 would wrap around.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(p * (v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

/// Milliseconds to the microsecond: the browser's clock is no finer, and the line stays short.
double rounded(double ms) { return std::round(ms * 1000.0) / 1000.0; }

}  // namespace

FrameTimes::FrameTimes(Game& game) : game(game) {}

void FrameTimes::begin() {
    game.phaseDone = phaseDone;
    // Drains work already queued, so the timed waits below start from an idle GL.
    GLFinish::wait();
    std::vector<double> waits;
    for (int i = 0; i < IdleWaits; ++i) {
        const WallClock::time_point t = WallClock::now();
        GLFinish::wait();
        waits.push_back(millisecondsSince(t));
    }
    idleWaitMs = percentile(waits, 0.5);
}

void FrameTimes::end() {
    game.phaseDone = nullptr;
    profiling = nullptr;
}

void FrameTimes::phaseDone(const char* phase) {
    if (!profiling) return;
    const WallClock::time_point waitStart = WallClock::now();
    GLFinish::wait();
    const double codeMs = std::chrono::duration<double, std::milli>(waitStart - phaseStart).count();
    profiling->profiledPhases.push_back({phase, codeMs, millisecondsSince(waitStart)});
    // Restarted after the wait and the push, so neither is charged to the next phase's code.
    phaseStart = WallClock::now();
}

bool FrameTimes::step(Autopilot& autopilot) {
    const int room = game.room == 0 ? 0 : 1;
    // Counted before the test, so frames 15, 30 and so on are profiled and the first is not.
    const bool profiled = ++frames % ProfileEvery == 0;
    profiling = profiled ? this : nullptr;
    profiledPhases.clear();
    double beforeFrameMs = 0.0;
    if (profiled) {
        const WallClock::time_point t = WallClock::now();
        GLFinish::wait();
        beforeFrameMs = millisecondsSince(t);
    }
    const WallClock::time_point start = phaseStart = WallClock::now();
    const double lastStartMs = lastFrameStartMs;
    // With no room switch, frame 15 leaves -1 here, so frame 16 adds no period and frame 17 adds
    // the one from 16 to 17.
    lastFrameStartMs = profiled ? -1.0 : millisecondsOf(start);
    const bool playing = autopilot.step();
    const double codeMs = millisecondsSince(start);
    const WallClock::time_point waitStart = WallClock::now();
    GLFinish::wait();
    const double outstandingMs = millisecondsSince(waitStart);
    const double frameMs = millisecondsSince(start);
    profiling = nullptr;

    // The frame of the room switch builds the next room: it is no frame of play in either.
    if ((game.room == 0 ? 0 : 1) != room) {
        // Without this the next frame could record a period spanning the switch.
        lastFrameStartMs = -1.0;
        return playing;
    }
    Room& r = rooms[room];
    if (!profiled) {
        // A profiled frame's start comes after its extra wait: only two frames timed whole make a period.
        if (lastStartMs >= 0.0) r.periodMs.push_back(millisecondsOf(start) - lastStartMs);
        r.frameMs.push_back(frameMs);
        r.codeMs.push_back(codeMs);
        r.outstandingMs.push_back(outstandingMs);
        return playing;
    }
    ++r.profiledFrames;
    r.beforeFrameMs.push_back(beforeFrameMs);
    for (const PhaseTime& done : profiledPhases) {
        auto p = std::find_if(r.phases.begin(), r.phases.end(), [&](const Phase& q) { return q.name == done.name; });
        // Growing the vector can invalidate p, so it is taken anew from insert.
        if (p == r.phases.end()) p = r.phases.insert(r.phases.end(), Phase{done.name, {}, {}, {}});
        p->codeMs.push_back(done.codeMs);
        p->glMs.push_back(done.glMs);
        p->ms.push_back(done.codeMs + done.glMs);
    }
    return playing;
}

std::string FrameTimes::json() const {
    Json out;
    out["width"] = state.screenWidth;
    out["height"] = state.screenHeight;
    // Includes room-switch frames, which neither room counts.
    out["frames"] = frames;
    out["profile_every"] = ProfileEvery;
    out["idle_wait_ms"] = rounded(idleWaitMs);
    for (int room = 0; room < 2; ++room) {
        const Room& r = rooms[room];
        Json phases = Json::object(), phasesCode = Json::object(), phasesGl = Json::object();
        double sum = 0.0;
        for (const Phase& p : r.phases) {
            phases[p.name] = rounded(percentile(p.ms, 0.5));
            phasesCode[p.name] = rounded(percentile(p.codeMs, 0.5));
            phasesGl[p.name] = rounded(percentile(p.glMs, 0.5));
            // Medians are added phase by phase, which need not give the median of whole frames:
            // phases of 1, 2, 9 ms and 9, 2, 1 ms over three frames add up to 4, while the frames'
            // totals have a median of 10.
            sum += percentile(p.ms, 0.5);
        }
        out[RoomKeys[room]] = {
            {"frames", r.frameMs.size()},
            {"median_ms", rounded(percentile(r.frameMs, 0.5))},
            {"p95_ms", rounded(percentile(r.frameMs, 0.95))},
            {"code_median_ms", rounded(percentile(r.codeMs, 0.5))},
            {"outstanding_median_ms", rounded(percentile(r.outstandingMs, 0.5))},
            {"period_median_ms", rounded(percentile(r.periodMs, 0.5))},
            {"profiled_frames", r.profiledFrames},
            {"before_frame_median_ms", rounded(percentile(r.beforeFrameMs, 0.5))},
            {"phases_median_ms", phases},
            {"phases_code_median_ms", phasesCode},
            {"phases_gl_median_ms", phasesGl},
            {"phases_sum_ms", rounded(sum)},
        };
    }
    out["peak_memory_kib"] = ProcessMemory::peakKiB();
    return out.dump();
}
