#include "Autopilot.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>

#include "core/Game.h"
#include "core/GameState.h"
#include "core/Input.h"
#include "scene/Player.h"
#include "ui/GameInformation.h"

namespace {

constexpr float TurnDeadZone = 0.04f;   ///< radians of heading error left uncorrected
constexpr float ThrustCone = 0.35f;     ///< thrust only while the heading is this close to the wanted push
constexpr float SpeedSlack = 0.2f;      ///< velocity errors below this need no push
constexpr float ArrivalSlowdown = 1.6f; ///< wanted speed per unit of remaining distance

/// Heading angle of a horizontal direction, in the vehicle's convention: forward is (cos a, 0, -sin a).
float headingOf(float x, float z) { return std::atan2(-z, x); }

float wrapAngle(float a) {
    while (a > M_PI) a -= 2.0f * static_cast<float>(M_PI);
    while (a < -M_PI) a += 2.0f * static_cast<float>(M_PI);
    return a;
}

int readAutopilotKey(GLFWwindow*, int key) { return autopilotKeys().count(key) ? GLFW_PRESS : GLFW_RELEASE; }

}  // namespace

std::set<int>& autopilotKeys() {
    static std::set<int> keys;
    return keys;
}

Autopilot::Autopilot(Game& game, std::vector<Waypoint> rockRoute, std::vector<Waypoint> classicRoute)
    : game(game) {
    routes[0] = std::move(rockRoute);
    routes[1] = std::move(classicRoute);
}

void Autopilot::report(const std::string& event) {
    std::printf("frame %d: %s\n", frameNumber, event.c_str());
    std::fflush(stdout);
}

void Autopilot::frame() {
    ++frameNumber;
    glfwSetTime(frameNumber * FrameTime);
    game.frame();
}

void Autopilot::begin(bool startAsDroid) {
    keyReader = readAutopilotKey;
    std::set<int>& keys = autopilotKeys();
    keys.clear();
    if (startAsDroid) {
        // R acts on release: hold it for one frame, let go in the next.
        keys = {GLFW_KEY_R};
        frame();
        keys.clear();
        frame();
        report("switched to the droid");
    }
}

void Autopilot::end() {
    autopilotKeys().clear();
    keyReader = glfwGetKey;
}

bool Autopilot::play(bool startAsDroid, int frameLimit) {
    begin(startAsDroid);
    while (frameNumber < frameLimit && step()) {
    }
    end();
    return state.gameWon;
}

bool Autopilot::step() {
    if (!game.running() || state.gameWon) return false;
    const int stage = game.information->stage;
    const int notes = state.collectedNotes;
    Player* player = game.activePlayer();
    const bool touchedBefore = player->info->touched;
    const float verticalSpeed = player->body->getLinearVelocity().y();

    steer();
    frame();

    if (game.information->stage != stage) {
        roomSwitchFrame = frameNumber;
        next = 0;
        report("room switch to the classical room");
    } else if (state.gameWon) {
        gameWonFrame = frameNumber;
        report("game won");
    } else {
        if (state.collectedNotes > notes)
            report("note collected (" + std::to_string(state.collectedNotes) + "/10)");
        // A respawn makes a fresh body that has touched nothing yet (the old body's memory may be reused).
        if (game.activePlayer() == player && touchedBefore && !player->info->touched) {
            ++respawns;
            next = 0;
            if (verticalSpeed < -10.0f) {
                report("respawn after a fall");
            } else {
                ++badNotesHit;
                report("bad note hit, respawn");
            }
        }
    }
    if (afterFrame) afterFrame(frameNumber);
    return !state.gameWon;
}

void Autopilot::steer() {
    std::set<int>& keys = autopilotKeys();
    keys.clear();
    const std::vector<Waypoint>& route = routes[game.information->stage == 0 ? 0 : 1];
    Player* player = game.activePlayer();
    if (!player->info->touched || route.empty()) return;

    const btVector3 p = player->body->getWorldTransform().getOrigin();
    const btVector3 v = player->body->getLinearVelocity();
    if (next >= route.size()) next = route.size() - 1;
    const Waypoint* target = &route[next];
    float dx = target->x - p.x(), dz = target->z - p.z();
    float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < target->radius && next + 1 < route.size()) {
        if (target->jump) jumpArmed = true;
        ++next;
        target = &route[next];
        dx = target->x - p.x();
        dz = target->z - p.z();
        distance = std::sqrt(dx * dx + dz * dz);
    }
    if (jumpArmed && player->info->canJump && v.y() <= 0.1f) {
        keys.insert(GLFW_KEY_SPACE);
        jumpArmed = false;
    }
    if (distance < 1e-4f) return;

    // Steer the push, not the nose: the body keeps its velocity when the vehicle turns, so aim the thrust at
    // the difference between the wanted and the actual velocity.
    const float wantedSpeed = std::fmin(target->speed, ArrivalSlowdown * distance + 0.6f);
    const float ex = dx / distance * wantedSpeed - v.x();
    const float ez = dz / distance * wantedSpeed - v.z();
    const float error = std::sqrt(ex * ex + ez * ez);
    if (error < SpeedSlack) return;

    const glm::vec3 forward = player->transform.getForward();
    const float heading = headingOf(forward.x, forward.z);
    const float wanted = headingOf(ex, ez);
    float turn = wrapAngle(wanted - heading);
    bool reverse = false;
    // Backing up is quicker than turning round when the push is wanted behind the vehicle.
    if (std::fabs(turn) > 2.0f) {
        turn = wrapAngle(turn + static_cast<float>(M_PI));
        reverse = true;
    }
    if (turn > TurnDeadZone)
        keys.insert(GLFW_KEY_A);
    else if (turn < -TurnDeadZone)
        keys.insert(GLFW_KEY_D);
    if (std::fabs(turn) < ThrustCone) keys.insert(reverse ? GLFW_KEY_S : GLFW_KEY_W);
}
