// The settings in the running game: what the file holds is in play from the start, what the player changes in
// play is in the file at once, a damaged file leaves a game that plays, and --reset-settings starts from the
// defaults.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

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
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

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
        if (game.world) game.shutDown();
        Bindings::current() = Bindings::defaults();
        audio::setVolume(audio::MUSIC, audio::MAX_VOLUME);
        audio::setVolume(audio::EFFECTS, audio::MAX_VOLUME);
    }
    /// Start-up with the folder as the player's, past the menu; the stderr of start-up in `startUpErrors`.
    void start(bool resetSettings = false) {
        game.trial.dataFolder = folder;
        game.resetSettings = resetSettings;
        testing::internal::CaptureStderr();
        const bool started = startToMenu(game, keys, 400, 300) && passMenu(game, keys);
        startUpErrors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started);
        ASSERT_EQ(game.phase, Game::Phase::Play);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock += FrameTime;
            Clock::set(clock);
            game.frame();
        }
    }
    /// A key pressed and let go, and whatever that wrote on the disk.
    void tap(int key) {
        keys.press(key);
        frames(1);
        keys.release(key);
        frames(1);
        game.trial.finishWrites();
    }
    btVector3 position() { return game.activePlayer()->body->getWorldTransform().getOrigin(); }
    /// The vehicle moves while `key` is held for half a second.
    bool drivesWith(int key) {
        frames(60);
        const btVector3 before = position();
        keys.press(key);
        frames(30);
        keys.release(key);
        return (position() - before).length() > 0.2f;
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
    EXPECT_EQ(state.musicChannel->mixerVolume(), (20 * 128 + 50) / 100) << "the room's music plays at its volume";
    EXPECT_TRUE(drivesWith(GLFW_KEY_UP)) << "the bound key drives";
    EXPECT_FALSE(drivesWith(GLFW_KEY_W));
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
    EXPECT_NE(readFile(path).find("\"from-a-newer-game\""), std::string::npos);
}

TEST_F(SettingsGameTest, ADamagedFileCostsOneLineAndTheGamePlaysWithTheDefaults) {
    testsupport::writeFile(path, "{\"version\": 1, \"show-frame-rate\": tr");
    start();
    EXPECT_EQ(std::count(startUpErrors.begin(), startUpErrors.end(), '\n'), 1) << startUpErrors;
    EXPECT_NE(startUpErrors.find(path + " was damaged"), std::string::npos) << startUpErrors;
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
    EXPECT_EQ(readFile(path), ChosenFile);

    tap(GLFW_KEY_G);
    Settings onFile = Settings::load(folder, false);
    EXPECT_FALSE(onFile.showGhost);
    EXPECT_EQ(onFile.musicVolume, Settings().musicVolume) << "the defaults replace the file's values";
    EXPECT_TRUE(onFile.bindings == Bindings::defaults());
}

}  // namespace
