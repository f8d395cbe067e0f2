// The settings in the running game: what the file holds is in play from the start, what the player changes in
// play is in the file at once, a damaged file leaves a game that plays, and --reset-settings starts from the
// defaults.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/Audio.h"
#include "base/Bindings.h"
#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "base/Settings.h"
#include "core/Game.h"
#include "core/GameStart.h"
#include "platform/Clock.h"
#include "scene/Player.h"
#include "view/Camera.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs a whole Game per test on a scratch folder that stands in for the player's data folder. A
// test usually writes settings.json first, then calls start(), which takes the game through its
// menu into play, and then compares the global state, the audio volumes and the game's own values
// with what the file said. Time is simulated: frames() pushes the fixture's clock into Clock
// before each frame, so a count of frames is a length of play. Before settings.json is read back,
// pending writes are finished, either by tap() or by finishWrites() directly. The render scale
// cases reuse the same fixture with parameters.
constexpr double FrameTime = 1.0 / 60.0;

/// A settings file away from every default the running game shows.
const char* const ChosenFile = R"({
  "version": 1,
  "music-volume": 20,
  "effects-volume": 30,
  "show-help-at-start": false,
  "show-frame-rate": true,
  "show-ghost": false,
  "bindings": {"drive-forward": {"keys": [265]}},
  "from-a-newer-game": [1, 2]
}
)";

using testsupport::readFile;

class SettingsGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
        folder = testsupport::scratchDir();
        path = folder + "/settings.json";
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too, and a start-up may have failed, so
        // there may be no world to shut down.
        if (game.world) game.shutDown();
        // The bindings and volumes live outside the Game and would outlast it: without this, a
        // test run later in the same process would begin with the arrow key and the volumes 20 and
        // 30 of ChosenFile.
        Bindings::current() = Bindings::defaults();
        audio::setVolume(audio::MUSIC, audio::MAX_VOLUME);
        audio::setVolume(audio::EFFECTS, audio::MAX_VOLUME);
    }
    /// Start-up with the folder as the player's, past the menu; the stderr of start-up in `startUpErrors`. With
    /// `renderScale`, the command line says --render-scale and it.
    void start(bool resetSettings = false, const char* renderScale = nullptr) {
        // The folder and the reset flag go in before start-up, which is when the settings are
        // taken from the file.
        game.trial.dataFolder = folder;
        game.resetSettings = resetSettings;
        // The capture ends before the assertions below, so a failed start cannot leave it open;
        // GoogleTest allows only one capture of stderr at a time.
        testing::internal::CaptureStderr();
        bool started = false;
        if (renderScale) {
            state.reset();
            keys.press(GLFW_KEY_ENTER);
            // Named strings, because argv needs writable characters that stay alive during
            // startUp(). The count of 7 passed below has to match the array.
            std::string name = "tonalwayfarer", option = "--render-scale", scale = renderScale, w = "400", h = "300",
                        windowed = "0", refresh = "60";
            char* argv[] = {name.data(), option.data(), scale.data(), w.data(),
                            h.data(),    windowed.data(), refresh.data()};
            // Here -1 is the result that lets the game go on; with another one, passMenu() is not
            // tried.
            started = game.startUp(7, argv) == -1 && passMenu(game, keys);
        } else {
            started = startToMenu(game, keys, 400, 300) && passMenu(game, keys);
        }
        startUpErrors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started);
        ASSERT_EQ(game.phase, Game::Phase::Play);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves on by exactly 1/60 s before the frame, so 60 frames are one second
            // however fast the machine runs. It carries on from call to call and never steps back.
            clock += FrameTime;
            Clock::set(clock);
            game.frame();
        }
    }
    /// A key pressed and let go, and whatever that wrote on the disk.
    void tap(int key) {
        // The press and the release each get a frame of their own, so the game sees the key go
        // down and come up and a second tap of the same key counts as a new press.
        keys.press(key);
        frames(1);
        keys.release(key);
        frames(1);
        game.trial.finishWrites();
    }
    btVector3 position() { return game.activePlayer()->body->getWorldTransform().getOrigin(); }
    /// The vehicle moves while `key` is held for half a second.
    bool drivesWith(int key) {
        // A second without keys comes first, so that motion left from an earlier check is not
        // taken for driving: the first test asks about Up and then at once about W. The 0.2 leaves
        // room for a small drift.
        frames(60);
        const btVector3 before = position();
        keys.press(key);
        frames(30);
        keys.release(key);
        return (position() - before).length() > 0.2f;
    }

    /// The angle over the floor between where the camera looks at the vehicle and where the vehicle faces.
    float angleBehind() {
        // The height is left out and atan2 takes the cross and dot products in x and z, so neither
        // vector needs normalising. A bearing of (0, 1) and a facing of (1, 0) give atan2(-1, 0),
        // about 1.57 once the sign is dropped; 0 means the camera is straight behind, and the
        // largest value is pi.
        const Transform& vehicle = game.activePlayer()->transform;
        const glm::vec3 bearing = vehicle.position - game.camera->eye, facing = vehicle.getForward();
        return std::fabs(std::atan2(bearing.x * facing.z - bearing.z * facing.x,
                                    bearing.x * facing.x + bearing.z * facing.z));
    }
    /// Turns the vehicle on the spot for a second, then lets the camera settle for two.
    void turnOnTheSpot() {
        keys.press(GLFW_KEY_A);
        frames(60);
        keys.release(GLFW_KEY_A);
        frames(120);
    }

    std::string folder, path, startUpErrors;
    HeldKeys keys;
    Game game;
    double clock = 0.0;
};

TEST_F(SettingsGameTest, TheFileIsInPlayFromTheStartAndAChangeInPlayIsWrittenAtOnce) {
    testsupport::writeFile(path, ChosenFile);
    start();
    EXPECT_EQ(startUpErrors.find("settings"), std::string::npos) << startUpErrors;
    EXPECT_FALSE(state.showHelp);
    EXPECT_TRUE(state.showFps);
    EXPECT_FALSE(state.showGhost);
    EXPECT_EQ(audio::volume(audio::MUSIC), 20);
    EXPECT_EQ(audio::volume(audio::EFFECTS), 30);
    ASSERT_NE(state.musicChannel, nullptr);
    // Rounded to the nearest whole step: 20 * 128 + 50 is 2610, and the integer division by 100
    // gives 26 for an exact 25.6.
    EXPECT_EQ(state.musicChannel->mixerVolume(), (20 * 128 + 50) / 100) << "the room's music plays at its volume";
    EXPECT_TRUE(drivesWith(GLFW_KEY_UP)) << "the bound key drives";
    // The file's key list replaces the default one instead of adding to it, so W no longer drives.
    EXPECT_FALSE(drivesWith(GLFW_KEY_W));
    // Finishing the writes first matters: a write still under way could otherwise slip past the
    // comparison.
    game.trial.finishWrites();
    EXPECT_EQ(readFile(path), ChosenFile) << "nothing changed, nothing written";

    tap(GLFW_KEY_F2);
    EXPECT_FALSE(state.showFps);
    Settings onFile = Settings::load(folder, false);
    EXPECT_FALSE(onFile.showFps) << "the frame rate's toggle is kept";
    tap(GLFW_KEY_G);
    onFile = Settings::load(folder, false);
    EXPECT_TRUE(onFile.showGhost) << "the ghost's toggle is kept";
    // The help opened and closed again in play leaves the start's choice alone.
    tap(GLFW_KEY_F1);
    EXPECT_TRUE(state.showHelp);
    onFile = Settings::load(folder, false);
    EXPECT_FALSE(onFile.showHelpAtStart);
    EXPECT_EQ(onFile.musicVolume, 20);
    EXPECT_EQ(onFile.bindings.of(Action::DriveForward).keys, std::vector<int>{GLFW_KEY_UP});
    // An entry this game does not know has to survive its rewriting of the file.
    EXPECT_NE(readFile(path).find("\"from-a-newer-game\""), std::string::npos);
}

TEST_F(SettingsGameTest, ADamagedFileCostsOneLineAndTheGamePlaysWithTheDefaults) {
    // Cut off in the middle of a value, as a file that was only partly written would be.
    testsupport::writeFile(path, "{\"version\": 1, \"show-frame-rate\": tr");
    start();
    EXPECT_EQ(std::count(startUpErrors.begin(), startUpErrors.end(), '\n'), 1) << startUpErrors;
    EXPECT_NE(startUpErrors.find(path + " was damaged"), std::string::npos) << startUpErrors;
    // The damaged file is put aside under a new name, so its content is not lost.
    EXPECT_TRUE(fs::exists(path + ".bad"));
    EXPECT_TRUE(state.showHelp);
    EXPECT_FALSE(state.showFps);
    EXPECT_TRUE(state.showGhost);
    EXPECT_EQ(audio::volume(audio::MUSIC), audio::MAX_VOLUME);
    EXPECT_TRUE(drivesWith(GLFW_KEY_W));
}

TEST_F(SettingsGameTest, ResetSettingsStartsFromTheDefaultsAndTheNextChangeWritesThem) {
    testsupport::writeFile(path, ChosenFile);
    start(true);
    EXPECT_TRUE(state.showHelp);
    EXPECT_FALSE(state.showFps);
    EXPECT_TRUE(state.showGhost);
    EXPECT_EQ(audio::volume(audio::MUSIC), audio::MAX_VOLUME);
    EXPECT_TRUE(drivesWith(GLFW_KEY_W));
    game.trial.finishWrites();
    // The reset alone leaves the file as it was; only the change below replaces it.
    EXPECT_EQ(readFile(path), ChosenFile);

    tap(GLFW_KEY_G);
    Settings onFile = Settings::load(folder, false);
    EXPECT_FALSE(onFile.showGhost);
    // The whole set in play is written, not just the changed entry, so the file's 20 for the music
    // gives way to the default.
    EXPECT_EQ(onFile.musicVolume, Settings().musicVolume) << "the defaults replace the file's values";
    EXPECT_TRUE(onFile.bindings == Bindings::defaults());
}

/// The file's render-scale entry and --render-scale's word (null: none), and the scale the game then plays at.
struct RenderScaleCase {
    // Pasted into the JSON as it stands, so a word needs its own quotes: "\"auto\"" but plain 50.
    const char* onFile;
    const char* commandLine;
    bool automatic;
    float scale;
};

class RenderScaleSettingTest : public SettingsGameTest, public ::testing::WithParamInterface<RenderScaleCase> {};

TEST_P(RenderScaleSettingTest, TheSavedScaleIsInPlayAndTheCommandLinesHoldsTheRunWithoutBeingWritten) {
    const RenderScaleCase& c = GetParam();
    const std::string file = std::string(R"({"version": 1, "render-scale": )") + c.onFile + "}\n";
    testsupport::writeFile(path, file);
    start(false, c.commandLine);
    // The command line's word wins where there is one: 50 in the file with 100 given plays at 1.0.
    EXPECT_EQ(game.renderScale.automatic, c.automatic);
    EXPECT_FLOAT_EQ(game.renderScale.scale, c.scale);
    frames(2);
    EXPECT_FLOAT_EQ(state.renderScale, c.scale) << "the frame was not drawn at the scale";
    // A change of another setting writes the file: its scale stays the file's own.
    tap(GLFW_KEY_F2);
    const std::string written = readFile(path);
    // Without this check the comparison below could pass on a file that was never rewritten.
    ASSERT_NE(written, file) << "the frame rate's toggle was not written";
    Settings fileAsWritten;
    bool whole = false;
    // The original text is parsed to learn which scale it means, so the cases need no expected
    // setting of their own.
    ASSERT_EQ(Settings::read(file, &fileAsWritten, &whole), "");
    EXPECT_EQ(Settings::load(folder, false).renderScale, fileAsWritten.renderScale) << written;
}

INSTANTIATE_TEST_SUITE_P(Scales, RenderScaleSettingTest,
                         ::testing::Values(RenderScaleCase{"50", nullptr, false, 0.5f},
                                           RenderScaleCase{"75", nullptr, false, 0.75f},
                                           RenderScaleCase{"100", nullptr, false, 1.0f},
                                           RenderScaleCase{"\"auto\"", nullptr, true, 1.0f},
                                           RenderScaleCase{"50", "100", false, 1.0f},
                                           RenderScaleCase{"\"auto\"", "75", false, 0.75f},
                                           RenderScaleCase{"50", "auto", true, 1.0f}),
                         [](const ::testing::TestParamInfo<RenderScaleCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the quotes go: "auto" with 75 becomes file_auto_given_75.
                             std::string name = std::string("file_") + info.param.onFile + "_given_" +
                                                (info.param.commandLine ? info.param.commandLine : "nothing");
                             name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
                             return name;
                         });

TEST_F(SettingsGameTest, ARenderScaleChosenInPlayTakesOverAndTheAutomaticScaleKeepsItsStep) {
    testsupport::writeFile(path, R"({"version": 1, "render-scale": 50})");
    start(false, "100");
    ASSERT_FLOAT_EQ(game.renderScale.scale, 1.0f);
    // The setting still holds the file's 50 here, yet 1.0 has to stay: applying unchanged settings
    // is not a new choice.
    game.applySettings();
    EXPECT_FLOAT_EQ(game.renderScale.scale, 1.0f) << "the command line's scale let go without a new choice";
    game.settings.renderScale = Settings::Scale75;
    game.applySettings();
    EXPECT_FALSE(game.renderScale.automatic);
    EXPECT_FLOAT_EQ(game.renderScale.scale, 0.75f) << "the player's new choice did not take over";
    // The same 50 that the command line overrode at the start now counts, because the player has
    // chosen since.
    game.settings.renderScale = Settings::Scale50;
    game.applySettings();
    EXPECT_FLOAT_EQ(game.renderScale.scale, 0.5f) << "the file's scale chosen again gave the command line's back";
    game.settings.renderScale = Settings::ScaleAuto;
    game.applySettings();
    ASSERT_TRUE(game.renderScale.automatic);
    // The automatic choice has come down to a step of its own: putting the settings in again leaves it there.
    game.renderScale.scale = 0.8f;
    // The setting is still automatic, so applying it must not put the scale back to the 1.0 it
    // starts from.
    game.applySettings();
    EXPECT_FLOAT_EQ(game.renderScale.scale, 0.8f);
}

TEST_F(SettingsGameTest, TheLookAndTheCameraAreInPlayFromTheFileAndAgainWhenChanged) {
    testsupport::writeFile(path, R"({"version": 1, "look-sensitivity": 2.5, "invert-look": true, "camera": "behind"})");
    start();
    EXPECT_FLOAT_EQ(state.lookSensitivity, 2.5f);
    EXPECT_TRUE(state.invertLook);
    ASSERT_TRUE(state.cameraTurnsBehind);
    turnOnTheSpot();
    // In radians: 0.05 is about 3 degrees, while the 0.5 asked of the follow camera below is about
    // 29.
    EXPECT_LT(angleBehind(), 0.05f) << "the camera did not come round behind the turned vehicle";

    game.settings.camera = Settings::CameraFollow;
    game.settings.lookSensitivity = 0.5f;
    game.settings.invertLook = false;
    // Values changed in game.settings reach the state through this call, and the file read at the
    // end of the test shows they are written as well.
    game.applySettings();
    EXPECT_FLOAT_EQ(state.lookSensitivity, 0.5f);
    EXPECT_FALSE(state.invertLook);
    turnOnTheSpot();
    EXPECT_GT(angleBehind(), 0.5f) << "the follow camera of old swung round with the vehicle";
    game.trial.finishWrites();
    const Settings onFile = Settings::load(folder, false);
    EXPECT_EQ(onFile.camera, Settings::CameraFollow);
    EXPECT_FLOAT_EQ(onFile.lookSensitivity, 0.5f);
}

TEST_F(SettingsGameTest, PuttingTheSettingsInPlayAgainLeavesTheHelpAsThePlayerLeftIt) {
    // "Show help at start" is for the next start: neither it nor any other change opens or closes the help now.
    start();
    // The scratch folder holds no settings file, so the help is open by default.
    ASSERT_TRUE(state.showHelp);
    tap(GLFW_KEY_F1);
    ASSERT_FALSE(state.showHelp);
    game.settings.musicVolume = 50;
    game.applySettings();
    EXPECT_FALSE(state.showHelp) << "another option's change opened the help again";
    tap(GLFW_KEY_F1);
    ASSERT_TRUE(state.showHelp);
    game.settings.showHelpAtStart = false;
    game.applySettings();
    EXPECT_TRUE(state.showHelp) << "the choice for the next start closed the help now";
}

}  // namespace
