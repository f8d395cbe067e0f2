// The player's settings file: what a damaged or foreign file turns into, a round trip that keeps what another
// version of the game wrote, and --reset-settings.
#include "base/Settings.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

using testsupport::lineCount;

/// Every value away from its default, so that a value lost on the way shows.
Settings chosen() {
    Settings s;
    s.musicVolume = 30;
    s.effectsVolume = 0;
    s.lookSensitivity = 2.5f;
    s.invertLook = true;
    s.renderScale = Settings::Scale75;
    s.camera = Settings::CameraBehind;
    s.showHelpAtStart = false;
    s.showFps = true;
    s.showGhost = false;
    s.bindings.bindKey(Action::Jump, GLFW_KEY_J);
    return s;
}

void expectSame(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.musicVolume, b.musicVolume);
    EXPECT_EQ(a.effectsVolume, b.effectsVolume);
    EXPECT_FLOAT_EQ(a.lookSensitivity, b.lookSensitivity);
    EXPECT_EQ(a.invertLook, b.invertLook);
    EXPECT_EQ(a.renderScale, b.renderScale);
    EXPECT_EQ(a.camera, b.camera);
    EXPECT_EQ(a.showHelpAtStart, b.showHelpAtStart);
    EXPECT_EQ(a.showFps, b.showFps);
    EXPECT_EQ(a.showGhost, b.showGhost);
    EXPECT_TRUE(a.bindings == b.bindings);
}

// A file that is no settings file costs one line, the defaults, and is set aside whole as settings.json.bad. A
// settings file with damaged entries costs one line too: those entries take their defaults, the good ones stay,
// a copy of the file as it was is kept as .bad and the file is written back with what was good.
TEST(SettingsTest, DamagedOrForeignFileGivesDefaultsOneLineAndIsSetAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> plant;
        bool wholeFile;
        const char* why;
        std::function<void(const Settings&)> expect;  ///< beyond what every case checks
    };
    auto text = [](const std::string& content) {
        return [content](const std::string& path) { testsupport::writeFile(path, content); };
    };
    const Settings defaults;
    const Case cases[] = {
        {"empty", text(""), true, "empty", nullptr},
        {"blank lines", text("\n  \n"), true, "empty", nullptr},
        {"garbage", text("\x7f" "ELF not json at all {"), true, "not JSON", nullptr},
        {"cut short", text("{\"version\": 1, \"music-volume\": 4"), true, "not JSON", nullptr},
        {"a list", text("[1, 2, 3]"), true, "not a settings file", nullptr},
        {"another program's object", text("{\"name\": \"some-package\", \"private\": true}"), true,
         "not a settings file", nullptr},
        {"a version that is no number", text("{\"version\": \"one\", \"show-ghost\": false}"), true,
         "not a settings file", nullptr},
        {"a folder in its place", [](const std::string& path) { fs::create_directories(path + "/inside"); }, true,
         "not a file", nullptr},
        {"wrong types", text(R"({"version": 1, "music-volume": "loud", "invert-look": 1, "camera": 2,
                                 "show-ghost": false, "bindings": [1]})"),
         false, "music-volume is \"loud\"",
         [&](const Settings& s) {
             EXPECT_EQ(s.musicVolume, defaults.musicVolume);
             EXPECT_EQ(s.invertLook, defaults.invertLook);
             EXPECT_EQ(s.camera, defaults.camera);
             EXPECT_TRUE(s.bindings == defaults.bindings);
             EXPECT_FALSE(s.showGhost) << "the good entry beside the damaged ones is kept";
         }},
        {"out of range", text(R"({"version": 1, "music-volume": 30, "effects-volume": 150, "render-scale": 60,
                                  "look-sensitivity": 0, "camera": "left"})"),
         false, "effects-volume is 150",
         [&](const Settings& s) {
             EXPECT_EQ(s.musicVolume, 30) << "the good entry beside the damaged ones is kept";
             EXPECT_EQ(s.effectsVolume, defaults.effectsVolume);
             EXPECT_EQ(s.renderScale, defaults.renderScale);
             EXPECT_FLOAT_EQ(s.lookSensitivity, defaults.lookSensitivity);
             EXPECT_EQ(s.camera, defaults.camera);
         }},
        {"a key that no keyboard has", text(R"({"version": 1, "bindings": {"jump": {"keys": [99999]}}})"), false,
         "bindings: jump", [&](const Settings& s) { EXPECT_TRUE(s.bindings == defaults.bindings); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = testsupport::scratchDir();
        const std::string path = folder + "/settings.json";
        c.plant(path);
        const bool wasFolder = fs::is_directory(path);
        const std::string before = wasFolder ? "" : readFile(path);

        testing::internal::CaptureStderr();
        const Settings s = Settings::load(folder, false);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_NE(err.find(path + ".bad"), std::string::npos) << err;

        ASSERT_TRUE(fs::exists(path + ".bad"));
        EXPECT_EQ(fs::is_directory(path + ".bad"), wasFolder);
        if (!wasFolder) {
            EXPECT_EQ(readFile(path + ".bad"), before) << "the file as it was is kept";
        }
        if (c.wholeFile) {
            EXPECT_FALSE(fs::exists(path)) << "a file that is no settings file is moved aside";
            expectSame(s, defaults);
        } else {
            c.expect(s);
            // Written back with the good entries and defaults in place of the damaged ones: the next start reads
            // it without a word.
            testing::internal::CaptureStderr();
            const Settings again = Settings::load(folder, false);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            expectSame(again, s);
        }
        // What the game writes next is a good file again.
        Settings written = s;
        EXPECT_TRUE(written.save());
        testing::internal::CaptureStderr();
        expectSame(Settings::load(folder, false), s);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// Every setting goes into the file and back. What the file holds that this game does not know (a newer game's
// setting, at the top or beside our own) is written again with ours; a setting the file does not name keeps its
// default.
TEST(SettingsTest, RoundTripKeepsEveryValueAndTheEntriesOfOtherVersions) {
    const std::string folder = testsupport::scratchDir() + "/share/tonalwayfarer";
    Settings first = Settings::load(folder, false);
    expectSame(first, Settings());
    EXPECT_FALSE(fs::exists(folder)) << "reading creates nothing";
    Settings mine = chosen();
    mine.path = first.path;
    ASSERT_TRUE(mine.save());
    expectSame(Settings::load(folder, false), mine);
    const std::string written = readFile(folder + "/settings.json");
    EXPECT_NE(written.find("\n  \"music-volume\": 30,\n"), std::string::npos) << "pretty, one entry a line:\n"
                                                                              << written;
    EXPECT_NE(written.find("\"look-sensitivity\": 2.5,"), std::string::npos) << written;

    // A newer game's file: entries of its own, and only some of ours.
    testsupport::writeFile(folder + "/settings.json", R"({
  "version": 3,
  "colour-blind-mode": {"kind": "deuteranopia", "strength": 0.8},
  "music-volume": 40,
  "show-ghost": false,
  "subtitles": true
})");
    testing::internal::CaptureStderr();
    Settings newer = Settings::load(folder, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a newer game's file is no damaged file";
    EXPECT_FALSE(fs::exists(folder + "/settings.json.bad"));
    EXPECT_EQ(newer.musicVolume, 40);
    EXPECT_FALSE(newer.showGhost);
    Settings expected;
    expected.musicVolume = 40;
    expected.showGhost = false;
    expectSame(newer, expected);

    newer.effectsVolume = 10;
    ASSERT_TRUE(newer.save());
    const std::string again = readFile(folder + "/settings.json");
    EXPECT_NE(again.find("\"colour-blind-mode\": {\n    \"kind\": \"deuteranopia\",\n    \"strength\": 0.8\n  }"),
              std::string::npos) << again;
    EXPECT_NE(again.find("\"subtitles\": true"), std::string::npos) << again;
    expected.effectsVolume = 10;
    Settings reread = Settings::load(folder, false);
    expectSame(reread, expected);
    // Kept through a second write too: what was read, not only what was on file at the first.
    reread.showFps = true;
    ASSERT_TRUE(reread.save());
    EXPECT_NE(readFile(folder + "/settings.json").find("\"subtitles\": true"), std::string::npos);
}

// --reset-settings leaves the command line as it would be without it and starts from the defaults; the file stays
// as it was until the game writes its settings again.
TEST(SettingsTest, ResetSettingsStartsFromTheDefaultsAndLeavesTheRestOfTheCommandLine) {
    std::string words[] = {"tonalwayfarer", "--reset-settings", "800", "600", "0", "60"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = 6;
    EXPECT_TRUE(Settings::resetFromCommandLine(argc, argv.data()));
    ASSERT_EQ(argc, 5);
    EXPECT_STREQ(argv[1], "800");
    EXPECT_STREQ(argv[4], "60");
    EXPECT_EQ(argv[5], nullptr);
    EXPECT_FALSE(Settings::resetFromCommandLine(argc, argv.data()));
    EXPECT_EQ(argc, 5);

    const std::string folder = testsupport::scratchDir();
    Settings mine = chosen();
    mine.path = folder + "/settings.json";
    ASSERT_TRUE(mine.save());
    const std::string onFile = readFile(mine.path);
    Settings reset = Settings::load(folder, true);
    expectSame(reset, Settings());
    EXPECT_EQ(readFile(mine.path), onFile) << "only read, or not even that";
    ASSERT_TRUE(reset.save());
    expectSame(Settings::load(folder, false), Settings());
}

// Without a folder nothing is read or written; where the folder cannot be made the game says so once.
TEST(SettingsTest, NoFolderOrAnUnwritableOneKeepsNothing) {
    Settings none = Settings::load("", false);
    EXPECT_FALSE(none.save());

    const std::string blocker = testsupport::scratchDir() + "/a-file";
    testsupport::writeFile(blocker, "x");
    Settings blocked = Settings::load(blocker + "/tonalwayfarer", false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(blocked.save());
    EXPECT_FALSE(blocked.save());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("cannot be kept"), std::string::npos) << err;
}

TEST(SettingsTest, EachChoiceAloneMakesTwoSettingsDifferSoThatItAloneIsWritten) {
    // The game writes the file when the choices differ from those last written: a change of any one must count.
    const std::vector<std::pair<const char*, std::function<void(Settings&)>>> changes = {
        {"music volume", [](Settings& s) { s.musicVolume = 40; }},
        {"effects volume", [](Settings& s) { s.effectsVolume = 40; }},
        {"look sensitivity", [](Settings& s) { s.lookSensitivity = 2.0f; }},
        {"invert look", [](Settings& s) { s.invertLook = !s.invertLook; }},
        {"render scale", [](Settings& s) { s.renderScale = Settings::Scale50; }},
        {"camera", [](Settings& s) { s.camera = Settings::CameraBehind; }},
        {"help at start", [](Settings& s) { s.showHelpAtStart = !s.showHelpAtStart; }},
        {"frame rate", [](Settings& s) { s.showFps = !s.showFps; }},
        {"ghost", [](Settings& s) { s.showGhost = !s.showGhost; }},
        {"bindings", [](Settings& s) { s.bindings.swapKey(Action::Jump, GLFW_KEY_J); }},
    };
    const Settings defaults;
    EXPECT_TRUE(defaults.sameChoices(Settings{}));
    for (const auto& [what, change] : changes) {
        Settings changed;
        change(changed);
        EXPECT_FALSE(changed.sameChoices(defaults)) << what;
        EXPECT_FALSE(defaults.sameChoices(changed)) << what;
    }
    Settings elsewhere;
    elsewhere.path = "/elsewhere/settings.json";
    EXPECT_TRUE(elsewhere.sameChoices(defaults)) << "the path is no choice";
}

}  // namespace
