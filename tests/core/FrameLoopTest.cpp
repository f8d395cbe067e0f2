// The passes of one frame: the rules settled before any pass draws, collected notes leave the world and the list,
// what is counted as rendered, the inactive vehicle, and the fixed physics steps of a frame.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameFixture.h"
#include "render/Mesh.h"
#include "view/Camera.h"

namespace {

using FrameLoopTest = GameFixture;

bool inWorld(btDiscreteDynamicsWorld* world, const btCollisionObject* body) {
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    return objects.findLinearSearch(const_cast<btCollisionObject*>(body)) < objects.size();
}

TEST_F(FrameLoopTest, TwoNotesCollectedInOneFrameLeaveWorldAndListAndTheBurstTakesTheLaterOne) {
    std::vector<SceneObject*> good = notesOfKind(GoodNote);
    SceneObject* first = good[0];
    SceneObject* later = good[1];
    ASSERT_LT(std::find(state.activeObjects.begin(), state.activeObjects.end(), first),
              std::find(state.activeObjects.begin(), state.activeObjects.end(), later));
    const int bodies = game.world->getNumCollisionObjects();
    const size_t listed = state.activeObjects.size();
    placeAtPlayer(first, -1);
    placeAtPlayer(later, 1);
    frames(1);

    EXPECT_EQ(state.collectedNotes, 2);
    EXPECT_EQ(game.world->getNumCollisionObjects(), bodies - 2);
    EXPECT_EQ(state.activeObjects.size(), listed - 2);
    for (SceneObject* note : {first, later}) {
        EXPECT_EQ(note->body, nullptr);
        EXPECT_EQ(note->shape, nullptr);
        EXPECT_NE(note->info, nullptr) << "the record stays with the note";
    }
    EXPECT_TRUE(state.particleBurstActive);
    // The rules start the burst before the frame draws, so that frame already sparkles and burns its time.
    EXPECT_NEAR(state.particleBurstTimer, 0.2 - state.deltaTime, 1e-6);
    EXPECT_EQ(state.particleBurstPosition, later->transform.position);

    // The burst burns down by each frame's measured time and is not restarted without a new note.
    double burnt = state.deltaTime;
    for (int i = 0; i < 3; ++i) {
        frames(1);
        burnt += state.deltaTime;
    }
    EXPECT_NEAR(state.particleBurstTimer, 0.2 - burnt, 1e-5);
}

/// What the rules decide in a frame, as one phase of the frame sees it.
struct RuleOutcome {
    std::string phase;
    int bodies = 0;
    size_t listed = 0;
    int collectedNotes = 0;
    bool burst = false, collectSoundPending = false, badNoteHit = false;
    Game::Phase loopPhase = Game::Phase::Play;
};
Game* observedGame = nullptr;  ///< not owned: the running test's
std::vector<RuleOutcome> outcomes;

void recordOutcome(const char* phase) {
    RuleOutcome seen;
    seen.phase = phase;
    seen.bodies = observedGame->world->getNumCollisionObjects();
    seen.listed = state.activeObjects.size();
    seen.collectedNotes = state.collectedNotes;
    seen.burst = state.particleBurstActive;
    seen.collectSoundPending = state.collectSoundPending;
    seen.badNoteHit = state.badNoteHit;
    seen.loopPhase = observedGame->phase;
    outcomes.push_back(seen);
}

// The frame flows one way: whatever the step touched is settled by the rules before the first pass draws, and no
// pass changes it afterwards. A good note: its body gone, the counter and the burst set, its sound played; a bad
// note: the pause decided.
TEST_F(FrameLoopTest, TheRulesHaveRunBeforeTheFirstPassDrawsAndNoPassChangesWhatTheyDecided) {
    struct Case {
        const char* what;
        int kind;
        int bodiesGone;
        int collected;
        bool burst;
        Game::Phase loopPhase;
    };
    const Case cases[] = {
        {"a good note", GoodNote, 1, 1, true, Game::Phase::Play},
        {"a bad note", BadNote, 0, 0, false, Game::Phase::BadNotePause},
    };
    observedGame = &game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.particleBurstActive = false;
        const int bodies = game.world->getNumCollisionObjects();
        const size_t listed = state.activeObjects.size();
        const int collectedBefore = state.collectedNotes;
        placeAtPlayer(notesOfKind(c.kind).front());
        outcomes.clear();
        game.phaseDone = recordOutcome;
        frames(1);
        game.phaseDone = nullptr;

        // The update ends with the view's phase; every later one draws.
        size_t firstDraw = 0;
        while (firstDraw < outcomes.size() && outcomes[firstDraw].phase != "sync") ++firstDraw;
        ++firstDraw;
        ASSERT_LT(firstDraw, outcomes.size()) << "no phase after the update";
        ASSERT_EQ(outcomes.back().phase, "swap");
        for (size_t i = firstDraw; i < outcomes.size(); ++i) {
            const RuleOutcome& seen = outcomes[i];
            SCOPED_TRACE(seen.phase);
            EXPECT_EQ(seen.bodies, bodies - c.bodiesGone);
            EXPECT_EQ(seen.listed, listed - static_cast<size_t>(c.bodiesGone));
            EXPECT_EQ(seen.collectedNotes, collectedBefore + c.collected);
            EXPECT_EQ(seen.burst, c.burst);
            EXPECT_FALSE(seen.collectSoundPending) << "the collect sound waits for no pass";
            EXPECT_FALSE(seen.badNoteHit);
            EXPECT_EQ(seen.loopPhase, c.loopPhase);
        }
    }
    observedGame = nullptr;
}

TEST_F(FrameLoopTest, RenderedCountTakesLiveObjectsInViewButNeverTheInactiveVehicle) {
    Camera& camera = *game.camera;
    Player* inactive = game.inactivePlayer();
    ASSERT_TRUE(inWorld(game.world, inactive->body)) << "the inactive vehicle keeps its body";

    // The next frame culls against the camera as it stands now.
    camera.updateFrustum();
    auto radius = [](SceneObject* o) {
        btVector3 s = o->mesh->size();
        return std::max(0.5f * s.x(), std::max(0.5f * s.y(), 0.5f * s.z()));
    };
    // One translucent object in view is counted once, in the opaque pass rather than the shadow pass.
    for (SceneObject* note : notesOfKind(GoodNote))
        if (camera.sphereInFrustum(note->transform.position, radius(note))) {
            note->alpha = 0.7f;
            break;
        }
    int expected = 0, inactiveInView = 0, translucentInView = 0;
    for (SceneObject* o : state.activeObjects) {
        if (!o->info->alive) continue;
        const bool inView = camera.sphereInFrustum(o->transform.position, radius(o));
        if (o->mesh == inactive->mesh) {
            inactiveInView += inView;
            continue;
        }
        if (o->alpha != 1.0f) translucentInView += inView;
        expected += inView;
    }
    ASSERT_EQ(inactiveInView, 1) << "the test needs the inactive vehicle in view";
    ASSERT_EQ(translucentInView, 1) << "the test needs the translucent note in view";
    ASSERT_LT(expected, static_cast<int>(state.activeObjects.size()) - 1) << "the test needs something out of view";
    frames(1);
    EXPECT_EQ(state.renderedObjectCount, expected);
    EXPECT_TRUE(inWorld(game.world, inactive->body));
}

TEST_F(FrameLoopTest, AOneSecondStallStepsTheWorldByFourFixedStepsAtMost) {
    SceneObject* note = notesOfKind(BadNote).back();
    btTransform high;
    high.setIdentity();
    high.setOrigin(btVector3(0, 40, 30));
    note->body->setWorldTransform(high);
    note->body->getMotionState()->setWorldTransform(high);
    note->body->setLinearVelocity(btVector3(0, 0, 0));
    note->body->activate(true);

    const long long stepsBefore = state.worldSteps;
    clock += 1.0;
    Clock::set(clock);
    game.frame();
    EXPECT_DOUBLE_EQ(state.deltaTime, 1.0);
    // Below 15 frames a second the world slows down instead of spending ever longer frames catching up.
    EXPECT_EQ(state.worldSteps - stepsBefore, 4);
    const float fallen = 40.0f - note->body->getWorldTransform().getOrigin().y();
    EXPECT_GT(fallen, 0.0f);
    EXPECT_LT(fallen, 0.1f) << "a whole second of falling would be 5 units";
    EXPECT_NEAR(note->body->getLinearVelocity().y(), -4 * 10.0f / 60.0f, 1e-4f) << "four steps of gravity";
}

}  // namespace

namespace {

using ShadowPictureTest = GameFixture;

float luminanceAt(const std::array<unsigned char, 3>& p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

TEST_F(ShadowPictureTest, TheVehicleCastsItsShadowOntoTheStage) {
    state.showHelp = false;
    frames(2);
    // The light looks from just above the origin towards (0, 0, -5): shadows fall as streaks towards -z, low
    // and narrow. Compare a point of the streak with the stage just in front of and behind it, at the same
    // distance from the guitar's centre (its finish shades radially).
    const btVector3 p = game.activePlayer()->body->getWorldTransform().getOrigin();
    btVector3 floorMin, floorMax;
    game.activePlayer()->body->getAabb(floorMin, floorMax);
    auto screenPixel = [&](float x, float y, float z) {
        glm::vec4 clip = game.camera->viewProjection() * glm::vec4(x, y, z, 1.0f);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_LT(std::fabs(ndc.x), 1.0f);
        EXPECT_LT(std::fabs(ndc.y), 1.0f);
        return pixelAt(0.5f * ndc.x + 0.5f, 0.5f * ndc.y + 0.5f);
    };
    const float floorY = floorMin.y() + 0.01f;
    const float shadowed = luminanceAt(screenPixel(p.x(), floorY, p.z() - 0.6f));
    const float nearer = luminanceAt(screenPixel(p.x() - 0.35f, floorY, p.z() - 0.6f));
    const float farther = luminanceAt(screenPixel(p.x() + 0.35f, floorY, p.z() - 0.6f));
    EXPECT_LT(shadowed, 0.9f * nearer) << "shadowed " << shadowed << ", lit nearer " << nearer;
    EXPECT_LT(shadowed, 0.9f * farther) << "shadowed " << shadowed << ", lit farther " << farther;
}

}  // namespace
