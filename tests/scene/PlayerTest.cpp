// The player's driving, turning, jumping, wheel placement, variants and respawn, frame by frame in a real world.
#include <cmath>
#include <memory>

#include "SceneFixture.h"
#include "base/FrameInput.h"
#include "audio/Audio.h"
#include "scene/Player.h"

using namespace scenetest;

namespace {

constexpr double Dt = 1.0 / 60.0;

class PlayerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        bodyMesh = new Mesh("models/player.dae");
        colour = new Texture("models/colour.png", false, 0);
        physics = new PhysicsWorld();
        player = new Player(bodyMesh, nullptr, colour, &physics->world, 1.0f);
        // The world's steps drive the player as the game's do: its jump before a step, its controls after it.
        physics->world.setInternalTickCallback(
            [](btDynamicsWorld* world, btScalar) {
                static_cast<PlayerTest*>(world->getWorldUserInfo())->player->beginStep();
            },
            this, true);
        physics->world.setInternalTickCallback(
            [](btDynamicsWorld* world, btScalar seconds) {
                PlayerTest* test = static_cast<PlayerTest*>(world->getWorldUserInfo());
                test->player->endStep();
                test->player->updateMovement(test->camera, seconds);
            },
            this, false);
    }
    void TearDown() override {
        delete player;
        delete floor;
        delete physics;
        delete colour;
        delete bodyMesh;
        SceneTest::TearDown();
    }

    /// A wide floor whose top (y = 0) lies under the start position.
    void addFloor() {
        floor = new StaticBox(&physics->world, btVector3(20, 0.5f, 20), btVector3(Player::StartX, -0.5f, 0), Surface);
    }
    /// One frame as the game runs it: the input snapshot, then one world step, after which the player reads its
    /// actions and contacts.
    void frame() {
        FrameInput::current().sample();
        state.deltaTime = Dt;
        physics->step(Dt);
    }
    /// Falls from the start onto the floor and settles there.
    void land() {
        for (int i = 0; i < 200 && !player->info->touched; ++i) frame();
        ASSERT_TRUE(player->info->touched) << "never landed";
        for (int i = 0; i < 30; ++i) frame();
        ASSERT_LT(player->body->getLinearVelocity().length(), 0.01f);
    }
    btVector3 velocity() const { return player->body->getLinearVelocity(); }
    float forwardSpeed() const {
        glm::vec3 f = player->transform.getForward();
        return velocity().dot(btVector3(f.x, f.y, f.z));
    }

    Mesh* bodyMesh = nullptr;
    Texture* colour = nullptr;
    PhysicsWorld* physics = nullptr;
    StaticBox* floor = nullptr;
    Player* player = nullptr;
};

/// What one movement step did, compared against the state before it.
struct Reaction {
    btVector3 velocity;
    float heading, frontHeading, backHeading;
    btVector3 force;
    bool canJump;

    static Reaction of(const Player& p) {
        return {p.body->getLinearVelocity(), p.transform.turnAngle,   p.frontWheel->turnAngle,
                p.backWheel->turnAngle,      p.body->getTotalForce(), p.info->canJump};
    }
    bool same(const Reaction& o) const {
        return velocity == o.velocity && heading == o.heading && frontHeading == o.frontHeading &&
               backHeading == o.backHeading && force == o.force && canJump == o.canJump;
    }
};

const int drivingKeys[] = {GLFW_KEY_W, GLFW_KEY_S, GLFW_KEY_A, GLFW_KEY_D, GLFW_KEY_SPACE};

}  // namespace

TEST_F(PlayerTest, KeysActOnlyAfterTouchingAndWithTheFollowCamera) {
    // In the air, straight after creation: nothing touched yet.
    for (int key : drivingKeys) {
        SCOPED_TRACE(key);
        player->info->canJump = true;  // even a jump the record would allow is ignored
        heldKeys() = {key};
        FrameInput::current().sample();
        Reaction before = Reaction::of(*player);
        player->updateMovement(camera, static_cast<float>(Dt));
        EXPECT_TRUE(Reaction::of(*player).same(before));
    }

    addFloor();
    heldKeys().clear();
    land();

    for (bool follow : {false, true}) {
        for (int key : drivingKeys) {
            SCOPED_TRACE(std::string(follow ? "follow camera, key " : "free camera, key ") + std::to_string(key));
            camera->followMode = follow;
            heldKeys() = {key};
            FrameInput::current().sample();
            Reaction before = Reaction::of(*player);
            player->updateMovement(camera, static_cast<float>(Dt));
            // The query still runs with the free camera: the floor contact is seen either way.
            EXPECT_TRUE(player->info->touched);
            EXPECT_EQ(!Reaction::of(*player).same(before), follow);
            player->body->clearForces();
            player->body->setLinearVelocity(btVector3(0, 0, 0));
        }
    }
}

TEST_F(PlayerTest, HoldingWForHalfASecondAddsTwoAndAHalfAlongTheHeading) {
    // Without friction the floor takes nothing of the impulses, so what the steps in between keep is exactly
    // what the driving gave; gravity and the floor act only vertically.
    addFloor();
    floor->body.setFriction(0.0f);
    player->body->setFriction(0.0f);
    land();
    player->body->setLinearVelocity(btVector3(0, 0, 0));  // resting: only contact jitter to drop
    const float heading = 0.3f;
    player->transform.turnAngle = heading;

    heldKeys() = {GLFW_KEY_W};
    FrameInput::current().sample();
    double expectedRoll = 0.0;
    for (int i = 1; i <= 30; ++i) {
        frame();
        // The wheels roll back (sign -1) with the horizontal speed of this frame, i impulses of 5/60 so far.
        expectedRoll -= Dt * (i * 5.0 / 60.0) * (std::cos(heading) + std::sin(heading)) * 5.0;
    }
    EXPECT_NEAR(forwardSpeed(), 2.5f, 1e-4f);
    glm::vec3 f = player->transform.getForward();
    btVector3 sideways = velocity() - forwardSpeed() * btVector3(f.x, f.y, f.z);
    EXPECT_NEAR(sideways.length(), 0.0f, 1e-4f);
    EXPECT_NEAR(player->frontWheel->rollAngle, expectedRoll, 1e-3);
    EXPECT_NEAR(player->backWheel->rollAngle, expectedRoll, 1e-3);
    EXPECT_EQ(player->rollSign, -1);

    // S pushes back just as hard and turns the wheels the other way.
    heldKeys() = {GLFW_KEY_S};
    FrameInput::current().sample();
    float rollBefore = player->frontWheel->rollAngle;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_NEAR(forwardSpeed(), 0.0f, 1e-4f);
    EXPECT_EQ(player->rollSign, 1);
    EXPECT_GT(player->frontWheel->rollAngle, rollBefore);
}

TEST_F(PlayerTest, HoldingAForASecondTurnsOneRadianAndAWinsOverD) {
    addFloor();
    land();
    struct TurnCase {
        const char* name;
        std::set<int> keys;
        float turn;
    };
    const TurnCase cases[] = {
        {"A", {GLFW_KEY_A}, 1.0f}, {"A and D", {GLFW_KEY_A, GLFW_KEY_D}, 1.0f}, {"D", {GLFW_KEY_D}, -1.0f}};
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        float body = player->transform.turnAngle, front = player->frontWheel->turnAngle,
              back = player->backWheel->turnAngle;
        heldKeys() = c.keys;
        FrameInput::current().sample();
        for (int i = 0; i < 60; ++i) frame();
        EXPECT_NEAR(player->transform.turnAngle - body, c.turn, 1e-5f);
        EXPECT_NEAR(player->frontWheel->turnAngle - front, c.turn, 1e-5f);
        EXPECT_NEAR(player->backWheel->turnAngle - back, c.turn, 1e-5f);
        // Only the pictures turn: the body keeps its orientation and stays where it stood.
        EXPECT_EQ(player->body->getWorldTransform().getRotation(), btQuaternion::getIdentity());
        EXPECT_LT(velocity().length(), 1e-3f);
    }
}

TEST_F(PlayerTest, SpaceJumpsOnlyWhenAllowedAndNotRising) {
    // In the air with no floor, so the query finds no contact and the record is what the test sets.
    struct JumpCase {
        const char* name;
        bool touched, canJump;
        float vy;
        bool jumps;
    };
    const JumpCase cases[] = {
        {"at rest", true, true, 0.0f, true},
        {"rising at exactly 0.1", true, true, 0.1f, true},
        {"falling", true, true, -3.0f, true},
        {"rising at 0.2", true, true, 0.2f, false},
        {"jump already used", true, false, 0.0f, false},
        {"never touched", false, true, 0.0f, false},
    };
    heldKeys() = {GLFW_KEY_SPACE};
    FrameInput::current().sample();
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        player->info->touched = c.touched;
        player->info->canJump = c.canJump;
        player->body->setLinearVelocity(btVector3(0, c.vy, 0));
        player->body->clearForces();
        player->updateMovement(camera, static_cast<float>(Dt));
        EXPECT_EQ(player->jumpPending, c.jumps) << "the next step carries the jump out";
        player->jumpPending = false;
        EXPECT_EQ(player->info->canJump, c.canJump && !c.jumps);
    }
}

TEST_F(PlayerTest, SpaceHeldJumpsAgainOnlyAfterANewLanding) {
    addFloor();
    land();
    const float restY = player->body->getWorldTransform().getOrigin().y();
    heldKeys() = {GLFW_KEY_SPACE};
    FrameInput::current().sample();
    std::vector<int> jumpFrames;
    float vyAfterFirstJump = 0.0f;
    int airborneFramesNotRising = 0;
    for (int i = 0; i < 150; ++i) {
        frame();
        float y = player->body->getWorldTransform().getOrigin().y();
        if (i == 1) vyAfterFirstJump = velocity().y();
        if (player->jumpPending) {
            jumpFrames.push_back(i);
            // Only ever from the floor (the landing frame included, where the impact eats most of it).
            EXPECT_LT(y, restY + 0.01f) << "jump in the air at frame " << i;
        } else if (y > restY + 0.1f && velocity().y() <= 0.1f) {
            ++airborneFramesNotRising;  // Space held and not rising: only the missing contact stops a jump
        }
    }
    ASSERT_GE(jumpFrames.size(), 2u);
    EXPECT_EQ(jumpFrames[0], 0);
    // One step of 300 N on 1 kg, less gravity over that step.
    EXPECT_NEAR(vyAfterFirstJump, 5.0f - 10.0f / 60.0f, 0.01f);
    EXPECT_GT(airborneFramesNotRising, 10);
    // The next jump comes with the landing about a second later.
    EXPECT_GT(jumpFrames[1], 50);
}

TEST_F(PlayerTest, WheelPlacementAtHeadingZero) {
    const float c = 0.05f / std::sqrt(2.0f);
    const glm::vec3 p(1, 2, 3);
    const glm::vec3 untouched(9, 9, 9);
    struct PlaceCase {
        const char* name;
        bool front;
        const char* side;
        bool moves;
        glm::vec3 offset;  ///< before the drop
        bool dropped;
    };
    const PlaceCase cases[] = {
        {"front RIGHT", true, "RIGHT", true, {c, 0, c}, true},
        {"front LEFT", true, "LEFT", true, {c, 0, -c}, true},
        {"front MIDDLE", true, "MIDDLE", true, {0, 0, 0}, false},
        {"back RIGHT", false, "RIGHT", true, {-c, 0, -c}, true},
        {"back LEFT", false, "LEFT", true, {-c, 0, c}, true},
        {"front lower case", true, "right", false, {}, false},
        {"front mixed case", true, "Left", false, {}, false},
        {"front trailing blank", true, "RIGHT ", false, {}, false},
        {"front empty", true, "", false, {}, false},
        {"back MIDDLE", false, "MIDDLE", false, {}, false},
        {"back lower case", false, "left", false, {}, false},
    };
    player->transform.position = p;
    for (const PlaceCase& k : cases) {
        SCOPED_TRACE(k.name);
        Transform* wheel = k.front ? player->frontWheel : player->backWheel;
        wheel->position = untouched;
        if (k.front)
            player->placeFrontWheel(k.side);
        else
            player->placeBackWheel(k.side);
        glm::vec3 expected = k.moves ? p + k.offset + glm::vec3(0, k.dropped ? player->wheelDrop : 0.0f, 0) : untouched;
        EXPECT_NEAR(wheel->position.x, expected.x, 1e-6f);
        EXPECT_NEAR(wheel->position.y, expected.y, 1e-6f);
        EXPECT_NEAR(wheel->position.z, expected.z, 1e-6f);
    }
}

TEST_F(PlayerTest, DroidIsChosenByItsExactTexturePath) {
    EXPECT_FLOAT_EQ(player->wheelDrop, -0.09297f);
    EXPECT_EQ(player->wheelMesh->size(), btVector3(WheelSize.x, WheelSize.y, WheelSize.z));

    struct VariantCase {
        const char* path;
        bool droid;
    };
    const VariantCase cases[] = {
        {"./res/BLENDER/Gameinformation/white.png", true},
        {"res/BLENDER/Gameinformation/white.png", false},  // the same file, named differently
        {"./res/BLENDER/Gameinformation/White.png", false},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.path);
        Texture texture(c.path, false, 0);
        Player other(bodyMesh, nullptr, &texture, &physics->world, 1.0f);
        const glm::vec3& wheel = c.droid ? DroidWheelSize : WheelSize;
        EXPECT_EQ(other.wheelMesh->size(), btVector3(wheel.x, wheel.y, wheel.z));
        EXPECT_FLOAT_EQ(other.wheelDrop, c.droid ? 0.0f : -0.09297f);
    }
}

TEST_F(PlayerTest, RespawnBuildsAFreshBodyAtTheStart) {
    addFloor();
    land();
    heldKeys() = {GLFW_KEY_W, GLFW_KEY_A};
    FrameInput::current().sample();
    for (int i = 0; i < 20; ++i) frame();
    heldKeys().clear();
    const float heading = player->transform.turnAngle;
    btCollisionShape* shape = player->shape;
    const int bodies = physics->bodies();

    player->respawn();

    EXPECT_EQ(physics->bodies(), bodies);
    EXPECT_EQ(player->shape, shape);
    EXPECT_EQ(player->body->getCollisionShape(), shape);
    EXPECT_EQ(player->body->getWorldTransform().getOrigin(), btVector3(-2, 5, 0));
    EXPECT_EQ(player->body->getWorldTransform().getRotation(), btQuaternion::getIdentity());
    EXPECT_EQ(player->body->getLinearVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(player->body->getInvMass(), 1.0f);
    EXPECT_EQ(player->body->getAngularFactor(), btVector3(0, 0, 0));
    EXPECT_TRUE(player->body->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    EXPECT_EQ(player->body->getUserPointer(), player->info);
    EXPECT_EQ(player->info->kind, Character);
    EXPECT_FALSE(player->info->touched);
    EXPECT_FALSE(player->info->canJump);
    EXPECT_FLOAT_EQ(player->transform.turnAngle, heading);

    // The new body is the one in the world: it falls, lands, and obeys again.
    heldKeys() = {GLFW_KEY_A};
    FrameInput::current().sample();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FLOAT_EQ(player->transform.turnAngle, heading);
    heldKeys().clear();
    land();
    EXPECT_NEAR(player->body->getWorldTransform().getOrigin().x(), -2.0f, 1e-4f);
}

TEST_F(PlayerTest, DestroyingAPlayerReleasesItsBodyAndAudio) {
    const int systems = audio::System::liveSystems();
    const int bodies = physics->bodies();
    Player* other = new Player(bodyMesh, nullptr, colour, &physics->world, 1.0f);
    other->playJumpSound();
    EXPECT_EQ(audio::System::liveSystems(), systems + 1);
    EXPECT_EQ(physics->bodies(), bodies + 1);
    other->respawn();
    delete other;
    EXPECT_EQ(audio::System::liveSystems(), systems);
    EXPECT_EQ(physics->bodies(), bodies);
}
