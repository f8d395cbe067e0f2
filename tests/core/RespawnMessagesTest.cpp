// The line that says why the vehicle is back at the start: a fall, a bad note, a switch of vehicle. The rules stay
// as they were; only the line is new.
#include <algorithm>
#include <string>
#include <vector>

#include "core/GameFixture.h"

namespace {

class RespawnMessagesTest : public GameFixture {
protected:
    /// Every line the respawn messages may draw.
    static bool isRespawnLine(const std::string& text) {
        return text == "Fell off the stage" || text == "A red note: back to the start" ||
               text == "Switched to the droid" || text == "Switched to the character";
    }
    /// The respawn lines among those drawn, each once, in the order first drawn.
    std::vector<std::string> respawnLines(const std::vector<OnScreenText::DrawnLine>& drawn) {
        std::vector<std::string> found;
        for (const OnScreenText::DrawnLine& line : drawn)
            if (isRespawnLine(line.text) && std::find(found.begin(), found.end(), line.text) == found.end())
                found.push_back(line.text);
        return found;
    }
    enum class Cause { Fall, BadNote, Switch };
    /// Brings the cause about and plays the frame that puts the vehicle back.
    void bringAbout(Cause cause) {
        switch (cause) {
        case Cause::Fall: {
            Player* player = game.activePlayer();
            btTransform air;
            air.setIdentity();
            air.setOrigin(btVector3(-2, 30, 0));
            player->body->setWorldTransform(air);
            player->body->getMotionState()->setWorldTransform(air);
            player->body->setLinearVelocity(btVector3(0, -20, 0));
            player->body->activate(true);
            frames(1);
            break;
        }
        case Cause::BadNote: {
            SceneObject* note = notesOfKind(BadNote).front();
            placeAtPlayer(note);
            frames(1);
            // The vehicle stood at the start, where it is put back: the note leaves, or it would be touched again.
            game.world->removeRigidBody(note->body);
            ASSERT_EQ(game.phase, Game::Phase::BadNotePause);
            // Past the frozen second in one iteration: the loop plays on with the next frame.
            clock += Game::BadNotePauseSeconds + FrameTime;
            Clock::set(clock);
            game.iterate();
            ASSERT_EQ(game.phase, Game::Phase::Play);
            break;
        }
        case Cause::Switch:
            keys.press(GLFW_KEY_R);
            frames(1);
            keys.release(GLFW_KEY_R);
            frames(1);
            break;
        }
    }
};

TEST_F(RespawnMessagesTest, EachWayBackToTheStartSaysWhy) {
    struct Case {
        const char* name;
        Cause cause;
        const char* line;
    };
    const Case cases[] = {
        {"falling off", Cause::Fall, "Fell off the stage"},
        {"a bad note", Cause::BadNote, "A red note: back to the start"},
        {"switching to the droid", Cause::Switch, "Switched to the droid"},
        {"switching back to the character", Cause::Switch, "Switched to the character"},
    };
    std::vector<OnScreenText::DrawnLine> drawn;
    game.text.drawnLines = &drawn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawn.clear();
        frames(1);
        EXPECT_TRUE(respawnLines(drawn).empty()) << "a line before its cause";
        drawn.clear();
        bringAbout(c.cause);
        frames(1);
        EXPECT_EQ(respawnLines(drawn), std::vector<std::string>{c.line});
        // Shown for a second of play, like the toggles' lines, then gone.
        frames(60);
        drawn.clear();
        frames(2);
        EXPECT_TRUE(respawnLines(drawn).empty()) << "the line outlasted its second";
    }
    game.text.drawnLines = nullptr;
}

}  // namespace
