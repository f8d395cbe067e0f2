/*
 * Compares physics steps taken with wall time elapsed, over stretches of frames that open after a
 * warm-up and close at a room change, at the time limit or when play stops. begin() has to come
 * before the first step(), which times each frame and adds to the totals. json() only reads those
 * totals, so it gives whole figures once step() has returned false and the last stretch is closed.
 */
#include "WorldSpeed.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "Autopilot.h"
#include "base/GameState.h"
#include "core/Game.h"
#include "platform/Clock.h"
#include "ui/GameInformation.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr double WorldStep = 1.0 / 60.0;  ///< seconds of world time per physics step
const char* const RoomKeys[2] = {"rock", "classic"};

// Takes its own copy to sort, so the caller's samples keep their order. The index is rounded to
// the nearest sample without interpolation: at p = 0.5, four values give 0.5 * 3 + 0.5 = 2, the
// upper of the middle two.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(p * (v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double rounded(double x) { return std::round(x * 1000.0) / 1000.0; }

}  // namespace

WorldSpeed::WorldSpeed(Game& game, double seconds) : game(game), seconds(seconds) {}

void WorldSpeed::begin(Autopilot& autopilot) {
    autopilot.realTime = true;
    Clock::useRealTime();
}

// Includes the stretch still open, so the time limit can be tested in mid-stretch; bad-note pauses
// count towards it too.
double WorldSpeed::countedSecondsAt(WallClock::time_point t) const {
    return countedSeconds + (counting ? std::chrono::duration<double>(t - stretchStart).count() : 0.0);
}

void WorldSpeed::closeStretch(WallClock::time_point end, long long steps) {
    countedSeconds += std::chrono::duration<double>(end - stretchStart).count();
    countedSteps += steps - stretchSteps;
    counting = false;
}

bool WorldSpeed::step(Autopilot& autopilot) {
    if (over) return false;
    const WallClock::time_point now = WallClock::now();
    const int room = game.room == 0 ? 0 : 1;
    const long long stepsBefore = state.worldSteps;
    // A period is known only when the next frame starts, so it is booked here under the previous
    // frame's room and pause flag.
    if (counting) {
        const double period = std::chrono::duration<double>(now - lastFrameStart).count();
        if (lastFrameFrozen)
            pausedSeconds += period;
        else
            periodMs[lastFrameRoom].push_back(period * 1e3);
        if (countedSecondsAt(now) >= seconds) {
            closeStretch(now, stepsBefore);
            over = true;
            return false;
        }
        if (room == 0 && countedSecondsAt(now) >= seconds / 2.0) autopilot.switchAt = autopilot.frameNumber;
    }
    lastFrameStart = now;
    lastFrameFrozen = game.phase == Game::Phase::BadNotePause;
    lastFrameRoom = room;
    const bool playing = autopilot.step();
    const WallClock::time_point end = WallClock::now();
    if (!counting) {
        if (--warmUpFramesLeft <= 0) {
            counting = true;
            // Both marks start at this frame's end, which keeps the last warm-up frame out of the
            // first period.
            stretchStart = lastFrameStart = end;
            stretchSteps = state.worldSteps;
        }
    } else if ((game.room == 0 ? 0 : 1) != room) {
        // Closing at the frame's start, with the step count from before it, drops the switch frame
        // from both time and steps.
        closeStretch(now, stepsBefore);
        warmUpFramesLeft = WarmUpFrames;
    } else {
        workMs.push_back(std::chrono::duration<double, std::milli>(end - now).count());
    }
    if (!playing) {
        if (counting) closeStretch(end, state.worldSteps);
        over = true;
    }
    return playing;
}

std::string WorldSpeed::json() const {
    // For example, 1200 steps are 20 world seconds; over 25 unpaused wall seconds that gives a
    // world speed of 0.8.
    const double wall = countedSeconds - pausedSeconds;
    const double world = static_cast<double>(countedSteps) * WorldStep;
    const size_t frames = periodMs[0].size() + periodMs[1].size();
    std::vector<double> periods = periodMs[0];
    periods.insert(periods.end(), periodMs[1].begin(), periodMs[1].end());
    Json out;
    out["width"] = state.screenWidth;
    out["height"] = state.screenHeight;
    out["world_speed"] = rounded(wall > 0.0 ? world / wall : 0.0);
    out["world_seconds"] = rounded(world);
    out["wall_seconds"] = rounded(wall);
    out["paused_seconds"] = rounded(pausedSeconds);
    out["frames"] = frames;
    out["fps"] = rounded(wall > 0.0 ? frames / wall : 0.0);
    out["period_median_ms"] = rounded(percentile(periods, 0.5));
    out["work_median_ms"] = rounded(percentile(workMs, 0.5));
    // The scale the automatic choice stood at when the run ended, and how often it changed on the way.
    out["render_scale"] = rounded(game.renderScale.scale);
    out["render_scale_changes"] = game.renderScale.changes;
    for (int room = 0; room < 2; ++room) {
        double sum = 0.0;
        for (double ms : periodMs[room]) sum += ms;
        out[RoomKeys[room]] = {{"frames", periodMs[room].size()},
                               {"fps", rounded(sum > 0.0 ? periodMs[room].size() * 1e3 / sum : 0.0)},
                               {"period_median_ms", rounded(percentile(periodMs[room], 0.5))}};
    }
    return out.dump();
}
