#include "FixedView.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>

#include "Screenshot.h"
#include "base/GameState.h"
#include "core/Game.h"
#include "trial/GhostPath.h"
#include "scene/Player.h"
#include "ui/GameInformation.h"
#include "view/Camera.h"

namespace {

// Where a vehicle comes to rest on either room's floor: its centre's height once dropped at the start.
constexpr float OnTheFloor = 0.13f;

/// Each room near (the player's own follow distance) and far (the room ahead: its notes, stage parts and cinema
/// screen); the help and the game-won screen over a near view; the menu is drawn by the menu's own pass.
const FixedView Views[] = {
    {"menu", 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0, FixedView::StartMenu},
    {"rock", 0, -1.5f, OnTheFloor, -1.5f, 1.28f, 2.0f, 1.0f, 12.0, FixedView::None},
    {"rock-far", 0, -8.0f, OnTheFloor, -6.0f, 0.0f, 6.0f, 2.5f, 40.0, FixedView::None},
    {"classic", 1, -5.3f, OnTheFloor, -8.2f, 0.0f, 2.0f, 1.0f, 12.0, FixedView::None},
    {"classic-far", 1, -20.0f, OnTheFloor, -6.0f, 0.0f, 6.0f, 2.5f, 40.0, FixedView::None},
    {"help", 0, -1.5f, OnTheFloor, -1.5f, 1.28f, 2.0f, 1.0f, 12.0, FixedView::HelpScreen},
    {"won", 1, -1.5f, OnTheFloor, -1.5f, 1.28f, 2.0f, 1.0f, 12.0, FixedView::GameWonScreen},
    {"ghost", 0, -1.5f, OnTheFloor, -1.5f, 1.28f, 2.6f, 1.1f, 12.0, FixedView::None, true},
};

/// Beside the vehicle, a little ahead and turned a little away: a ghost the view shows whole, side by side.
constexpr float GhostAhead = 0.25f, GhostAside = 0.5f, GhostTurn = 0.5f;

/// A best run of one moment, standing beside the view's vehicle in its room.
GhostPath ghostBeside(const FixedView& view) {
    const float forwardX = std::cos(view.heading), forwardZ = -std::sin(view.heading);
    GhostPath::Sample sample;
    sample.x = view.x + GhostAhead * forwardX + GhostAside * forwardZ;
    sample.y = view.y;
    sample.z = view.z + GhostAhead * forwardZ - GhostAside * forwardX;
    sample.turnAngle = view.heading + GhostTurn;
    sample.room = static_cast<std::uint8_t>(view.room);
    GhostPath path;
    path.record(1, sample);
    return path;
}

/// The frame's picture is taken when it is complete, before the swap (see Screenshot.h).
const std::string* pendingShot = nullptr;  ///< not owned: the path of the view being drawn
bool shotSaved = false;

void photographFinishedFrame(const char* phase) {
    if (!pendingShot || std::strcmp(phase, "help") != 0) return;
    shotSaved = saveBackBuffer(*pendingShot);
    pendingShot = nullptr;
}

/// Puts the vehicle's body, standing still, at `origin`: where the world's motion states, the frame's sync and
/// the camera will all find it, since the world takes no step to move it.
void place(Player* player, const btVector3& origin, float heading) {
    btTransform where;
    where.setIdentity();
    where.setOrigin(origin);
    btRigidBody* body = player->body;
    body->setWorldTransform(where);
    body->setInterpolationWorldTransform(where);
    body->getMotionState()->setWorldTransform(where);
    const btVector3 still(0.0f, 0.0f, 0.0f);
    body->setLinearVelocity(still);
    body->setAngularVelocity(still);
    body->setInterpolationLinearVelocity(still);
    body->setInterpolationAngularVelocity(still);
    player->syncPosition();
    player->transform.turnAngle = heading;
}

}  // namespace

const FixedView* FixedView::find(const std::string& name) {
    for (const FixedView& view : Views)
        if (name == view.name) return &view;
    return nullptr;
}

std::string FixedView::names() {
    std::string all;
    for (const FixedView& view : Views) all += std::string(all.empty() ? "" : " ") + view.name;
    return all;
}

bool FixedView::draw(Game& game, const std::string& path) const {
    // No frame time passes from here on: the play started at the clock's time, and the world steps only when
    // the clock moves on.
    if (room == 1 && game.room == 0) {
        state.rockItemCollected = true;
        state.roomSwitchPending = true;
        game.iterate();
    }
    state.showHelp = overlay == HelpScreen;
    state.gameWon = overlay == GameWonScreen;
    // The won screen's times show for a run the trial has seen won, as they do at the end of a play.
    game.trial.run.won = state.gameWon;
    state.classicItemCollected = state.gameWon;
    state.particleBurstActive = false;
    state.animationClock = screenImage;
    game.trial.bestRun = ghostAhead ? ghostBeside(*this) : GhostPath();
    state.showGhost = true;

    place(game.activePlayer(), btVector3(x, y, z), heading);
    Camera& camera = *game.camera;
    camera.followMode = true;
    camera.followDistance = distance;
    camera.followHeight = height;
    camera.placeBehind(game.activePlayer()->transform);

    pendingShot = &path;
    shotSaved = false;
    void (*phaseDoneBefore)(const char*) = game.phaseDone;
    game.phaseDone = photographFinishedFrame;
    game.iterate();
    game.phaseDone = phaseDoneBefore;
    pendingShot = nullptr;
    return shotSaved;
}
