#include "Autopilot.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "base/GameState.h"
#include "base/Input.h"
#include "core/Game.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "scene/Player.h"
#include "scene/SceneObject.h"
#include "ui/GameInformation.h"

namespace {

// Driving on the ground.
constexpr float TurnDeadZone = 0.04f;   ///< radians of heading error left uncorrected
constexpr float ThrustCone = 0.35f;     ///< thrust only while the heading is this close to the wanted push
constexpr float SpeedSlack = 0.2f;      ///< velocity errors below this need no push
constexpr float Braking = 2.5f;         ///< deceleration an arrival is planned with: friction alone gives it
constexpr float PassingGap = 0.6f;      ///< centre distance kept from the other vehicle
constexpr float EscapeRange = 1.0f;     ///< the other vehicle this close to the start is driven away from
constexpr float EscapeDistance = 0.9f;

// Jumps: the run-up along the flight's line, the take-off, the flight.
constexpr float Gravity = 10.0f;
constexpr float JumpSpeed = 5.0f;       ///< upward speed a jump starts with
constexpr float MinTakeOffSpeed = 1.0f;
constexpr float MaxTakeOffSpeed = 3.5f;
constexpr float LineGain = 1.2f;        ///< per second: how hard a run-up pulls back onto its line
constexpr float MaxLineCorrection = 0.6f;    ///< sideways speed a run-up may use to get back onto its line
constexpr float LineErrorForTurning = 0.6f;  ///< around a jump, smaller errors leave the nose on the line
constexpr float LinePushSlack = 0.1f;   ///< around a jump, push when the error along the nose is this big
constexpr float TakeOffAlignment = 0.96f;    ///< cosine between nose and flight wanted at the take-off
constexpr float TakeOffSpeedShare = 0.8f;    ///< share of the flight's speed wanted at the take-off
constexpr float TakeOffDrift = 0.35f;        ///< sideways speed allowed at the take-off
constexpr float LateTakeOffOffset = 0.5f;    ///< off the line by less than this, a late take-off still jumps
constexpr float RunUpOvershoot = 0.3f;  ///< a take-off missed by more than this is run up to again
constexpr float RunUpLength = 0.8f;     ///< where a missed take-off is run up from, behind its point
constexpr float AirPushCone = 1.0f;     ///< in a flight, push only when an end is this close to the error
constexpr float MaxAirSpeed = 4.5f;     ///< the flight is never asked to go faster than this sideways
constexpr float ShortestFlight = 0.05f; ///< seconds; keeps the flight's wanted speed finite at touch-down
constexpr float StandingTolerance = 0.15f;  ///< underside this close to a surface's top: standing on it

constexpr float FallSpeed = -10.0f;     ///< a respawn at this vertical speed or faster came from a fall

/// Heading angle of a horizontal direction, in the vehicle's convention: forward is (cos a, 0, -sin a).
float headingOf(float x, float z) { return std::atan2(-z, x); }

float wrapAngle(float a) {
    while (a > M_PI) a -= 2.0f * static_cast<float>(M_PI);
    while (a < -M_PI) a += 2.0f * static_cast<float>(M_PI);
    return a;
}

bool readAutopilotKey(int key) { return autopilotKeys().count(key) > 0; }

float underside(Player* player) {
    btVector3 lo, hi;
    player->shape->getAabb(player->body->getWorldTransform(), lo, hi);
    return lo.y();
}

/// The sideways speed that carries a jump `distance` far onto a surface `rise` above the one it leaves: a
/// jump starts upwards at 5 units per second.
float takeOffSpeed(float distance, float rise) {
    const float discriminant = JumpSpeed * JumpSpeed - 2.0f * Gravity * rise;
    if (discriminant <= 0.0f) return MaxTakeOffSpeed;
    const float flight = (JumpSpeed + std::sqrt(discriminant)) / Gravity;
    return std::clamp(distance / flight, MinTakeOffSpeed, MaxTakeOffSpeed);
}

/// On something, and neither rising nor falling: a jump has come down (or never left).
bool grounded(Player* player) {
    return player->info->canJump && std::fabs(player->body->getLinearVelocity().y()) < 0.5f;
}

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

const std::vector<Waypoint>& Autopilot::route() const { return routes[game.room == 0 ? 0 : 1]; }

void Autopilot::report(const std::string& event) {
    std::printf("frame %d: %s\n", frameNumber, event.c_str());
    std::fflush(stdout);
}

void Autopilot::frame() {
    ++frameNumber;
    // The autopilot owns the game's clock, so that every frame is exactly 1/60 s long and a run repeats itself
    // exactly: the wall time spent drawing never leaks into the frame time. The bad-note pause still lasts its
    // second: the clock jumps over it, and the game's own loop iteration ends it and plays the frame.
    if (!realTime) {
        pausedSeconds += game.badNotePauseLeft();
        Clock::set(frameNumber * FrameTime + pausedSeconds);
    }
    game.iterate();
}

void Autopilot::begin(bool startAsDroid) {
    keyReader = readAutopilotKey;
    std::set<int>& keys = autopilotKeys();
    keys.clear();
    if (startAsDroid) {
        // R acts on release: hold it for one frame, let go in the next.
        keys = {key::R};
        frame();
        keys.clear();
        frame();
        report("switched to the droid");
    }
}

void Autopilot::playAgain() {
    std::set<int>& keys = autopilotKeys();
    keys = {key::Enter};
    frame();
    keys.clear();
    runStartFrame = frameNumber;
    next = resumeFrom = 0;
    notesAtTarget = 0;
    jumpArmed = false;
    escaping = false;
    roomSwitchFrame = gameWonFrame = -1;
    badNotesHit = falls = respawns = 0;
    report("new run from the rock room");
}

void Autopilot::end() {
    autopilotKeys().clear();
    keyReader = Keyboard::down;
}

bool Autopilot::step() {
    if (!game.running()) return false;
    const bool wonBefore = state.gameWon;
    const int stage = game.room;
    const int notes = state.collectedNotes;
    Player* player = game.activePlayer();
    const bool touchedBefore = player->info->touched;
    const float verticalSpeed = player->body->getLinearVelocity().y();

    if (switchAt >= 0 && frameNumber - runStartFrame >= switchAt && stage == 0) state.roomSwitchPending = true;
    steer();
    frame();

    if (game.room != stage) {
        roomSwitchFrame = frameNumber;
        next = 0;
        jumpArmed = false;
        notesAtTarget = state.collectedNotes;
        escaping = false;
        report("room switch to the classical room");
    } else if (state.gameWon && !wonBefore) {
        gameWonFrame = frameNumber;
        report("game won");
    } else {
        if (state.collectedNotes > notes)
            report("note collected (" + std::to_string(state.collectedNotes) + "/10)");
        // A respawn makes a fresh body that has touched nothing yet (the old body's memory may be reused).
        if (game.activePlayer() == player && touchedBefore && !player->info->touched) {
            ++respawns;
            const bool fell = verticalSpeed < FallSpeed;
            if (fell) {
                ++falls;
                report("respawn after a fall");
            } else {
                ++badNotesHit;
                report("bad note hit, respawn");
            }
            restartRoute(fell);
        }
    }
    if (traceEvery > 0 && frameNumber % traceEvery == 0) trace();
    if (afterFrame) afterFrame(frameNumber);
    return !state.gameWon;
}

void Autopilot::restartRoute(bool afterFall) {
    const std::vector<Waypoint>& r = route();
    jumpArmed = false;
    notesAtTarget = state.collectedNotes;
    if (r.empty()) return;
    escapeOther();
    if (afterFall && next < r.size() && r[next].fall) {
        ++next;
        return;
    }
    // Back to the latest waypoint that can be driven to straight from the start.
    while (next > 0 && !r[std::min(next, r.size() - 1)].resume) --next;
}

void Autopilot::escapeOther() {
    // Both vehicles start at one point, so the other one often stands right beside the fresh one: first
    // move straight away from it, then round it to wherever the route goes.
    escaping = false;
    Player* other = game.inactivePlayer();
    if (!other->body) return;
    const btVector3 o = other->body->getWorldTransform().getOrigin();
    btVector3 away(Player::StartX - o.x(), 0.0f, Player::StartZ - o.z());
    if (away.length() > EscapeRange) return;
    away = away.length() > 1e-3f ? away / away.length() : btVector3(1.0f, 0.0f, 0.0f);
    escape = Waypoint{Player::StartX + away.x() * EscapeDistance, Player::StartZ + away.z() * EscapeDistance};
    escape.speed = 1.5f;
    escape.arrival = 1.0f;
    escape.radius = 0.3f;
    escaping = true;
}

void Autopilot::traceLayout() {
    for (SceneObject* object : state.activeObjects) {
        if (!object->body || !object->shape) continue;
        btVector3 lo, hi;
        object->shape->getAabb(object->body->getWorldTransform(), lo, hi);
        std::printf("layout kind %d alive %d box %.3f %.3f %.3f .. %.3f %.3f %.3f\n", object->info->kind,
                    object->info->alive, lo.x(), lo.y(), lo.z(), hi.x(), hi.y(), hi.z());
    }
}

void Autopilot::trace() {
    if (frameNumber == 120 || frameNumber == roomSwitchFrame + 120) traceLayout();
    Player* player = game.activePlayer();
    if (!player->body) return;
    const btVector3 p = player->body->getWorldTransform().getOrigin();
    const btVector3 v = player->body->getLinearVelocity();
    const glm::vec3 forward = player->transform.getForward();
    btVector3 o(0.0f, 0.0f, 0.0f);
    if (Player* other = game.inactivePlayer(); other->body) o = other->body->getWorldTransform().getOrigin();
    std::printf("trace %d: stage %d waypoint %zu pos %.2f %.2f %.2f vel %.2f %.2f %.2f heading %.2f other %.2f %.2f %.2f\n",
                frameNumber, game.room, next, p.x(), p.y(), p.z(), v.x(), v.y(), v.z(),
                headingOf(forward.x, forward.z), o.x(), o.y(), o.z());
}

void Autopilot::advanceRoute() {
    const std::vector<Waypoint>& r = route();
    Player* player = game.activePlayer();
    const btVector3 p = player->body->getWorldTransform().getOrigin();
    while (next < r.size()) {
        const Waypoint& w = r[next];
        const float distance = std::hypot(w.x - p.x(), w.z - p.z());
        bool reached = distance < w.radius;
        if (const Waypoint* landing = landingAfter(w)) {
            // A take-off is reached on its line, wherever along the last bit of the run-up, once the vehicle
            // points along the flight and moves nearly fast enough for it: the flight has no time to turn.
            const btVector3 line = flightLine(w, *landing);
            const btVector3 fromTakeOff(p.x() - w.x, 0.0f, p.z() - w.z);
            const float along = fromTakeOff.dot(line);
            const btVector3 v = player->body->getLinearVelocity();
            const btVector3 sideways = btVector3(v.x(), 0.0f, v.z()) - line * v.dot(line);
            const float speed = takeOffSpeed(std::hypot(landing->x - w.x, landing->z - w.z),
                                             landing->landing - underside(player));
            const glm::vec3 forward = player->transform.getForward();
            const float alignment = std::fabs(forward.x * line.x() + forward.z * line.z());
            const float off = (fromTakeOff - line * along).length();
            const bool ready = alignment > TakeOffAlignment && v.dot(line) > TakeOffSpeedShare * speed &&
                               sideways.length() < TakeOffDrift;
            // Past the point the edge is near: a jump that is not quite ready beats running off the edge.
            reached = (along > -w.radius && along < RunUpOvershoot && off < w.radius && ready) ||
                      (along >= 0.0f && along < RunUpOvershoot && off < LateTakeOffOffset);
        }
        if (w.landing != Waypoint::OnTheGround)
            reached = reached && grounded(player) && std::fabs(underside(player) - w.landing) < StandingTolerance;
        if (w.note && state.collectedNotes > notesAtTarget) reached = true;
        if (!reached) break;
        if (next + 1 == r.size()) {
            // After the win the route is driven again and again, for runs that go on playing.
            if (state.gameWon) next = 0;
            break;
        }
        if (w.jump) jumpArmed = true;
        ++next;
        notesAtTarget = state.collectedNotes;
    }
    if (next >= r.size()) next = r.size() - 1;

    // A jump that came down short, back where it started: run up to the take-off point again.
    const Waypoint& target = r[next];
    if (!jumpArmed && next > 0 && r[next - 1].jump && target.landing != Waypoint::OnTheGround && grounded(player) &&
        std::fabs(underside(player) - target.landing) >= StandingTolerance)
        --next;
}

void Autopilot::steer() {
    std::set<int>& keys = autopilotKeys();
    keys.clear();
    Player* player = game.activePlayer();
    if (!player->info->touched || route().empty()) return;

    if (escaping) {
        const btVector3 p = player->body->getWorldTransform().getOrigin();
        if (std::hypot(escape.x - p.x(), escape.z - p.z()) < escape.radius) {
            escaping = false;
        } else {
            push(wantedVelocity(escape, false), false, btVector3(0.0f, 0.0f, 0.0f));
            return;
        }
    }
    advanceRoute();
    if (jumpArmed && player->info->canJump && player->body->getLinearVelocity().y() <= 0.1f) {
        keys.insert(key::Space);
        jumpArmed = false;
    }
    const Waypoint& target = route()[next];
    const bool airborne = target.landing != Waypoint::OnTheGround && !player->info->canJump;
    // Around a jump the nose is kept on the line of the flight, the only direction a flight can push in.
    btVector3 line(0.0f, 0.0f, 0.0f);
    if (const Waypoint* landing = landingAfter(target))
        line = flightLine(target, *landing);
    else if (target.landing != Waypoint::OnTheGround && next > 0 && route()[next - 1].jump)
        line = flightLine(route()[next - 1], target);
    push(wantedVelocity(target, airborne), airborne, line);
}

btVector3 Autopilot::flightLine(const Waypoint& takeOff, const Waypoint& landing) {
    btVector3 line(landing.x - takeOff.x, 0.0f, landing.z - takeOff.z);
    return line / line.length();
}

const Waypoint* Autopilot::landingAfter(const Waypoint& target) const {
    const std::vector<Waypoint>& r = route();
    // Only a take-off of the route itself has a landing after it (the escape from the other vehicle has none).
    if (!target.jump || std::less<const Waypoint*>()(&target, r.data()) ||
        !std::less<const Waypoint*>()(&target, r.data() + r.size()))
        return nullptr;
    const size_t index = static_cast<size_t>(&target - r.data());
    if (index + 1 >= r.size() || r[index + 1].landing == Waypoint::OnTheGround) return nullptr;
    return &r[index + 1];
}

btVector3 Autopilot::wantedVelocity(const Waypoint& target, bool airborne) const {
    Player* player = game.activePlayer();
    const btVector3 p = player->body->getWorldTransform().getOrigin();
    const btVector3 v = player->body->getLinearVelocity();
    float dx = target.x - p.x(), dz = target.z - p.z();

    if (airborne) {
        // In the air nothing brakes: ask for the sideways velocity that covers the rest of the way in exactly
        // the time left until the underside comes down to the landing's top.
        const float height = underside(player) - target.landing;
        const float discriminant = v.y() * v.y() + 2.0f * Gravity * height;
        float timeLeft = discriminant > 0.0f ? (v.y() + std::sqrt(discriminant)) / Gravity : ShortestFlight;
        timeLeft = std::max(timeLeft, ShortestFlight);
        btVector3 wanted(dx / timeLeft, 0.0f, dz / timeLeft);
        if (wanted.length() > MaxAirSpeed) wanted *= MaxAirSpeed / wanted.length();
        return wanted;
    }

    if (const Waypoint* landing = landingAfter(target)) {
        // The run-up follows the line of the flight, so that the jump leaves in the direction it is to go.
        btVector3 line(landing->x - target.x, 0.0f, landing->z - target.z);
        const float flight = line.length();
        line /= flight;
        const btVector3 fromTakeOff(p.x() - target.x, 0.0f, p.z() - target.z);
        const float along = fromTakeOff.dot(line);
        if (along < RunUpOvershoot) {
            const btVector3 aside = fromTakeOff - line * along;
            const float speed = takeOffSpeed(flight, landing->landing - underside(player));
            btVector3 back = -aside * LineGain;
            if (back.length() > MaxLineCorrection) back *= MaxLineCorrection / back.length();
            return line * speed + back;
        }
        // Past the take-off point and off the line: go back behind it and run up again.
        dx -= line.x() * RunUpLength;
        dz -= line.z() * RunUpLength;
    }

    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < 1e-4f) return btVector3(0.0f, 0.0f, 0.0f);
    // Slow down in time to arrive at the waypoint's own speed.
    const float wantedSpeed =
        std::min(target.speed, std::sqrt(target.arrival * target.arrival + 2.0f * Braking * distance));
    btVector3 direction(dx / distance, 0.0f, dz / distance);

    // The other vehicle stands wherever the start left it and is heavy to push: pass it on the side away from it.
    Player* other = game.inactivePlayer();
    if (other->body) {
        const btVector3 o = other->body->getWorldTransform().getOrigin();
        const btVector3 toOther(o.x() - p.x(), 0.0f, o.z() - p.z());
        const float ahead = toOther.dot(direction);
        const btVector3 aside = toOther - direction * ahead;
        if (std::fabs(o.y() - p.y()) < 0.5f && ahead > 0.0f && ahead < distance && aside.length() < PassingGap) {
            btVector3 side = aside.length() > 1e-3f ? -aside / aside.length() : btVector3(-direction.z(), 0, direction.x());
            btVector3 beside = toOther + side * PassingGap;
            direction = beside / beside.length();
        }
    }
    return direction * wantedSpeed;
}

void Autopilot::push(const btVector3& wantedVelocity, bool airborne, const btVector3& line) {
    std::set<int>& keys = autopilotKeys();
    Player* player = game.activePlayer();
    const btVector3 v = player->body->getLinearVelocity();

    // Steer the push, not the nose: the body keeps its velocity when the vehicle turns, so aim the thrust at
    // the difference between the wanted and the actual velocity.
    const float ex = wantedVelocity.x() - v.x();
    const float ez = wantedVelocity.z() - v.z();
    const float error = std::sqrt(ex * ex + ez * ez);
    const glm::vec3 forward = player->transform.getForward();
    const float heading = headingOf(forward.x, forward.z);
    const bool onLine = line.length2() > 0.5f;

    if (airborne) {
        // No time to turn round in a flight: push along whichever end points roughly at the error (a push
        // along the nose leaves the error across it as it is), and turn that end towards the error, or
        // towards the flight's line once the error is small.
        float turn = wrapAngle(headingOf(ex, ez) - heading);
        if (std::fabs(turn) > 0.5f * static_cast<float>(M_PI)) turn = wrapAngle(turn + static_cast<float>(M_PI));
        const float along = ex * forward.x + ez * forward.z;
        if (std::fabs(turn) < AirPushCone && along > LinePushSlack) keys.insert(key::W);
        if (std::fabs(turn) < AirPushCone && along < -LinePushSlack) keys.insert(key::S);
        if (onLine && error < LineErrorForTurning) {
            turn = wrapAngle(headingOf(line.x(), line.z()) - heading);
            if (std::fabs(turn) > 0.5f * static_cast<float>(M_PI)) turn = wrapAngle(turn + static_cast<float>(M_PI));
        }
        if (turn > TurnDeadZone)
            keys.insert(key::A);
        else if (turn < -TurnDeadZone)
            keys.insert(key::D);
        return;
    }
    if (onLine && error < LineErrorForTurning) {
        // Running up to a jump with little to correct: line the nose up with the flight meanwhile.
        const float along = ex * forward.x + ez * forward.z;
        if (along > LinePushSlack) keys.insert(key::W);
        if (along < -LinePushSlack) keys.insert(key::S);
        const float turn = wrapAngle(headingOf(line.x(), line.z()) - heading);
        if (turn > TurnDeadZone)
            keys.insert(key::A);
        else if (turn < -TurnDeadZone)
            keys.insert(key::D);
        return;
    }

    if (error < SpeedSlack) return;
    float turn = wrapAngle(headingOf(ex, ez) - heading);
    bool reverse = false;
    // Backing up is quicker than turning round when the push is wanted behind the vehicle.
    if (std::fabs(turn) > 2.0f) {
        turn = wrapAngle(turn + static_cast<float>(M_PI));
        reverse = true;
    }
    if (turn > TurnDeadZone)
        keys.insert(key::A);
    else if (turn < -TurnDeadZone)
        keys.insert(key::D);
    if (std::fabs(turn) < ThrustCone) keys.insert(reverse ? key::S : key::W);
}
