// The contact rules of the player's per-frame query: what each touched kind does to the game records.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "SceneFixture.h"
#include "scene/Note.h"
#include "scene/Player.h"

using namespace scenetest;

namespace {

/// Calls the sensor as Bullet's contact query does, with `first` and `second` as the two objects.
struct DirectContact {
    btBoxShape shape{btVector3(0.1f, 0.1f, 0.1f)};
    btCollisionObject first, second;
    btManifoldPoint point;

    DirectContact(ObjectInfo* firstRecord, ObjectInfo* secondRecord) {
        // Both objects point at this struct's own shape, so a copied DirectContact would still
        // refer to the shape of the one it was copied from.
        first.setCollisionShape(&shape);
        second.setCollisionShape(&shape);
        // The records travel as user pointers, the same way the scene's bodies carry theirs. Null
        // stands for a body without a record.
        first.setUserPointer(firstRecord);
        second.setUserPointer(secondRecord);
    }
    btScalar report(SceneObject::ContactSensorCallback& sensor) {
        btCollisionObjectWrapper a(nullptr, &shape, &first, first.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper b(nullptr, &shape, &second, second.getWorldTransform(), -1, -1);
        return sensor.addSingleResult(point, &a, 0, 0, &b, 0, 0);
    }
};

struct ContactCase {
    const char* name;
    int kind;  ///< -1: a body without any record
    bool alive;
    bool persistent;
    // expected
    bool badNoteHit;
    int collectedNotes;
    bool collectSound;
    bool itemReached;  ///< roomSwitchPending, rockItemCollected and resetNoteCounter together
    bool aliveAfter;
};

// A bad note hits whether or not it is alive, and its flag is left as it was. Good notes and
// special items react only while alive and are then marked not alive. The special item plays the
// collect sound but does not add to the note count.
const ContactCase contactCases[] = {
    {"bad note", BadNote, true, false, true, 0, false, false, true},
    {"bad note not alive", BadNote, false, false, true, 0, false, false, false},
    {"good note", GoodNote, true, false, false, 1, true, false, false},
    {"good note already collected", GoodNote, false, false, false, 0, false, false, false},
    {"special item live", SpecialItem, true, true, false, 0, true, true, false},
    {"special item hidden", SpecialItem, false, true, false, 0, false, false, false},
    {"surface", Surface, true, false, false, 0, false, false, true},
    {"instrument", Instrument, true, false, false, 0, false, false, true},
    {"screen", Screen, true, false, false, 0, false, false, true},
    {"another character", Character, true, false, false, 0, false, false, true},
    {"body without record", -1, true, false, false, 0, false, false, true},
};

class ContactSensor : public SceneTest {};

}  // namespace

TEST_F(ContactSensor, RulesByKindOfTouchedObject) {
    for (const ContactCase& c : contactCases) {
        SCOPED_TRACE(c.name);
        // Without this reset, the flags and the note count of one row would carry over into the
        // next.
        state.reset();
        ObjectInfo player(Character);
        // For the row without a record this object is only a stand-by: the contact gets null, and
        // the checks on it below show that it stays untouched.
        ObjectInfo other(c.kind < 0 ? Surface : c.kind);
        other.alive = c.alive;
        other.persistent = c.persistent;
        DirectContact contact(&player, c.kind < 0 ? nullptr : &other);
        SceneObject::ContactSensorCallback sensor(nullptr, &player);

        // Three points on the same object in one query, as Bullet reports a box resting on a box.
        for (int point = 0; point < 3; ++point) EXPECT_EQ(contact.report(sensor), 0.0f);

        // Contact with any kind in the table allows a jump, even a hidden item or a body without a
        // record.
        EXPECT_TRUE(player.touched);
        EXPECT_TRUE(player.canJump);
        EXPECT_EQ(state.badNoteHit, c.badNoteHit);
        // The alive flag is what keeps the count right: the first point collects the good note and
        // clears the flag, so the second and third find it already collected and the count is 1,
        // not 3.
        EXPECT_EQ(state.collectedNotes, c.collectedNotes);
        EXPECT_EQ(state.collectSoundPending, c.collectSound);
        EXPECT_EQ(state.roomSwitchPending, c.itemReached);
        EXPECT_EQ(state.rockItemCollected, c.itemReached);
        EXPECT_EQ(state.resetNoteCounter, c.itemReached);
        EXPECT_EQ(other.alive, c.aliveAfter);
        // One note is far from the ten that complete a room. With the state freshly reset, the
        // special item counts as the rock one, so the classic and game-won flags must stay clear.
        EXPECT_FALSE(state.allNotesCollected);
        EXPECT_FALSE(state.classicItemCollected);
        EXPECT_FALSE(state.gameWon);
        EXPECT_FALSE(state.playerResetPending);
        // The touched object's own contact flags are the player's business only.
        EXPECT_FALSE(other.touched);
        EXPECT_FALSE(other.canJump);
    }
}

TEST_F(ContactSensor, TenthNoteCompletesTheRoomNinthDoesNot) {
    ObjectInfo player(Character);
    SceneObject::ContactSensorCallback sensor(nullptr, &player);
    // Starting at 8 puts one contact on each side of the limit: 9 leaves the room incomplete, 10
    // completes it.
    state.collectedNotes = 8;

    ObjectInfo ninth(GoodNote);
    DirectContact(&player, &ninth).report(sensor);
    EXPECT_EQ(state.collectedNotes, 9);
    EXPECT_FALSE(state.allNotesCollected);

    ObjectInfo tenth(GoodNote);
    DirectContact(&player, &tenth).report(sensor);
    EXPECT_EQ(state.collectedNotes, 10);
    EXPECT_TRUE(state.allNotesCollected);
}

// The sensor takes the touched kind from the second object. With the pair swapped that is the
// player's own Character record, so the contact flags are set but the note in first place is
// neither collected nor counted as a hit.
TEST_F(ContactSensor, SwappedPairFindsThePlayersOwnRecordAndDoesNothing) {
    ObjectInfo player(Character);
    ObjectInfo note(GoodNote);
    ObjectInfo bad(BadNote);
    SceneObject::ContactSensorCallback sensor(nullptr, &player);

    DirectContact(&note, &player).report(sensor);
    DirectContact(&bad, &player).report(sensor);

    EXPECT_TRUE(player.touched);
    EXPECT_TRUE(player.canJump);
    EXPECT_TRUE(note.alive);
    EXPECT_EQ(state.collectedNotes, 0);
    EXPECT_FALSE(state.collectSoundPending);
    EXPECT_FALSE(state.badNoteHit);
}

// The same rules through the world's real query, run by the player's movement step, including the filters
// that decide which bodies the query looks at.
TEST_F(ContactSensor, PlayersQueryCollectsOverlappingNotesItMayCollideWith) {
    struct FilterCase {
        const char* name;
        int group, mask;
        bool linked;  ///< joined to the player by a constraint that disables their collisions
        bool collected;
    };
    // Bullet lets a pair through only if each body's group is in the other's mask. In the third
    // row the note's mask holds just the static bit (2) and the player is in the default group
    // (1), so 2 & 1 = 0 and the note is passed over. In the last row the filters match and the
    // constraint alone prevents the contact.
    const FilterCase cases[] = {
        {"default filters", btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, false, true},
        {"other group, accepts all", btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter, false, true},
        {"mask excludes the player's group", btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::StaticFilter, false,
         false},
        {"linked to the player", btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, true, false},
    };
    Mesh playerMesh("models/player.dae");
    Mesh noteMesh("models/note.dae");
    Texture colour("models/colour.png", false, 0);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.reset();
        // Declared before the player and the note, so it is destroyed after them and their
        // destructors still find a living world.
        PhysicsWorld physics;
        Player player(&playerMesh, nullptr, &colour, &physics.world, 1.0f);
        // Overlapping the player where it is created, so the query needs no simulation step.
        glm::vec3 start(Player::StartX, Player::StartY, Player::StartZ);
        // At scale 1 the half widths are 0.3 for the player and 0.1 for the note. Their sum of 0.4
        // exceeds the offset of 0.25, so the boxes overlap by 0.15 along x.
        Note good(&noteMesh, nullptr, &colour, &physics.world, start + glm::vec3(0.25f, 0, 0), GoodNote, 1.0f);
        // Group and mask are set when a body is added, and the note's constructor has already
        // added it, so it has to be taken out and added again.
        physics.world.removeRigidBody(good.body);
        physics.world.addRigidBody(good.body, c.group, c.mask);
        btPoint2PointConstraint* link = nullptr;
        if (c.linked) {
            link = new btPoint2PointConstraint(*player.body, *good.body, btVector3(0, 0, 0), btVector3(0, 0, 0));
            // The second argument turns off collisions between the two linked bodies, which is
            // what this row tests.
            physics.world.addConstraint(link, true);
        }

        player.updateMovement(camera, 1.0f / 60.0f);

        EXPECT_EQ(!good.info->alive, c.collected);
        EXPECT_EQ(state.collectedNotes, c.collected ? 1 : 0);
        EXPECT_EQ(player.info->touched, c.collected);
        if (link) {
            // The constraint refers to both bodies and belongs to this test, so it must leave the
            // world and be deleted before the note and the player are destroyed at the end of the
            // loop body.
            physics.world.removeConstraint(link);
            delete link;
        }
    }
}

TEST_F(ContactSensor, PlayersQueryHitsBadNoteEveryFrameItTouches) {
    Mesh playerMesh("models/player.dae");
    Mesh noteMesh("models/note.dae");
    Texture colour("models/colour.png", false, 0);
    PhysicsWorld physics;
    Player player(&playerMesh, nullptr, &colour, &physics.world, 1.0f);
    glm::vec3 start(Player::StartX, Player::StartY, Player::StartZ);
    Note bad(&noteMesh, nullptr, &colour, &physics.world, start + glm::vec3(0.25f, 0, 0), BadNote, 1.0f);
    // No simulation step runs between the calls, so the hit has to come from a new query in each
    // updateMovement, not from a contact that has just begun.
    for (int frame = 0; frame < 3; ++frame) {
        state.badNoteHit = false;  // the frame loop consumes it after each frame
        player.updateMovement(camera, 1.0f / 60.0f);
        EXPECT_TRUE(state.badNoteHit) << "frame " << frame;
    }
    // Unlike a good note, a bad one is not used up by the touch, which is why it can hit again in
    // the next frame.
    EXPECT_TRUE(bad.info->alive);
}
