// The information layer drawn from fixture files: every element has its own place on screen and every
// texture its own grey, so one pixel read back tells which texture an element was drawn with, and the alpha
// channel tells with which alpha.
#include "ui/GameInformation.h"

#include "UiSupport.h"
#include "base/FakeTouch.h"
#include "base/FrameInput.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "view/Camera.h"

#include <filesystem>
#include <vector>

namespace {

// The greys must differ from one another, or a test could pass with the wrong texture. The digits
// fill 100 to 200 in steps of ten and the rest lie outside that range, so a new texture needs a
// value not yet in use.
constexpr int BlankGrey = 250, RockGrey = 40, ClassicGrey = 70, HelpGrey = 20, WonGrey = 230;
constexpr int HelpTouchGrey = 30, WonTouchGrey = 220;
constexpr int RockShapeGrey = 10, ClassicShapeGrey = 90;
// 0 gives 100 and 10 gives 200, which keeps the counter between ClassicShapeGrey at 90 and
// WonTouchGrey at 220.
int digitGrey(int n) { return 100 + 10 * n; }

// Element centres on the overlay plane (world units).
constexpr float RockX = -7.5f, ClassicX = -2.5f, CounterX = 3.5f, ItemsY = 4.5f;
// The middle of the panel box written in SetUp: x from -6 to 6 gives 0, y from -5 to 1 gives -2.
// The item cards begin at y 3, so they don't reach this point.
constexpr float ScreenX = 0.0f, ScreenY = -2.0f;
// The item shapes cover only the left strip of their cards, nearer than the cards, so the cards' own middles
// stay as they are.
constexpr float RockShapeX = -8.5f, ClassicShapeX = -3.5f;

// Builds a scratch folder of box models and one-grey pictures, loads the layer from it, and lets
// the tests draw into `target` and read pixels back. The tests steer the layer through the global
// `state`, which is reset before and after so that no flag or count passes from one test to the
// next. `information` belongs to the fixture: SetUp makes it and TearDown deletes it.
class GameInformationTest : public ::testing::Test {
protected:
    // The files have to be on disk before loadResources() runs, and the working directory must be
    // the scratch folder by then, as the layer asks for its files by relative paths.
    void SetUp() override {
        uitest::display();
        state.reset();
        dir = testsupport::scratchDir();
        const std::string folder = dir + "/res/BLENDER/Gameinformation/";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(dir + "/shader");
        // The box runs from x -9 to -6 and y 3 to 6, so its middle is RockX, ItemsY (-7.5, 4.5).
        // Moving a box here means moving its constant above too.
        testsupport::writeBoxModel(folder + "itemRock.dae", {{{-9, 3, -5}, {-6, 6, -1}}});
        testsupport::writeBoxModel(folder + "itemClassic.dae", {{{-4, 3, -5}, {-1, 6, -1}}});
        testsupport::writeBoxModel(folder + "noteinformation.dae", {{{2, 3, -5}, {5, 6, -1}}});
        testsupport::writeBoxModel(folder + "helpscreen.dae", {{{-6, -5, -5}, {6, 1, -1}}});
        uitest::writeGrey(folder + "white.png", BlankGrey);
        uitest::writeGrey(folder + "ledzeppelinPlectrum.jpg", RockGrey);
        uitest::writeGrey(folder + "cello.jpg", ClassicGrey);
        // Eleven pictures, because the counter has one for 10 as well as for the single digits.
        for (int n = 0; n <= 10; ++n) uitest::writeGrey(folder + std::to_string(n) + ".png", digitGrey(n));
        uitest::writeGrey(folder + "helpScreenTexture.png", HelpGrey);
        uitest::writeGrey(folder + "gameWonScreenTexture.png", WonGrey);
        uitest::writeGrey(folder + "helpTouchTexture.png", HelpTouchGrey);
        uitest::writeGrey(folder + "gameWonScreenTextureTouch.png", WonTouchGrey);
        // This strip ends at x -8, short of the card's middle at -7.5. Its front lies at z -0.5
        // against the card's -1, which puts it before the card.
        testsupport::writeBoxModel(folder + "itemRockSilhouette.dae", {{{-9, 3, -5}, {-8, 6, -0.5f}}});
        testsupport::writeBoxModel(folder + "itemClassicSilhouette.dae", {{{-4, 3, -5}, {-3, 6, -0.5f}}});
        uitest::writeGrey(folder + "plectrumSilhouette.png", RockShapeGrey);
        uitest::writeGrey(folder + "celloSilhouette.png", ClassicShapeGrey);
        uitest::writeOverlayShader(dir + "/shader/textureShader");
        uitest::writeOverlayShader(dir + "/shader/whiteTransparentShader");

        // Lasts until SetUp returns, by which time loading is done.
        uitest::WorkingDirectory cwd(dir);
        information = new GameInformation();
        information->loadResources();
    }
    // The GL error check comes before the delete, so that it judges the test's own calls and not
    // the clean-up.
    void TearDown() override {
        // Missing files leave unlinked programs whose use GL flags; with good files nothing may be flagged.
        if (allFilesPresent) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        // glGetError hands back and clears one flag per call, so it is called until none is left;
        // a flag left over would fail the next test's check.
        while (glGetError() != GL_NO_ERROR) {
        }
        delete information;
        glUseProgram(0);
        state.reset();
    }

    // Reads the value stored in the program, which GL keeps after another program, or none, is in
    // use. If the uniform doesn't exist the query fails and leaves alpha at -1, which matches no
    // expected value.
    static float alphaUniform(const Shader* shader) {
        float alpha = -1.0f;
        glGetUniformfv(shader->program, glGetUniformLocation(shader->program, "alpha"), &alpha);
        return alpha;
    }

    std::string dir;
    uitest::Target target;
    Camera camera{glm::vec3(-4, 1, 0), 45.0f, 1.5f, 0.01f, 1200.0f, 45.0f, 0.0f};
    GameInformation* information = nullptr;
    // Set to false by the test that loads from an empty folder, so that TearDown skips its error
    // check.
    bool allFilesPresent = true;
};

TEST_F(GameInformationTest, StartsAtStageZeroWithAnOriginTransform) {
    EXPECT_EQ(information->stage, 0);
    EXPECT_EQ(information->transform.position, glm::vec3(0.0f));
    EXPECT_EQ(information->transform.scale, glm::vec3(1.0f));
}

TEST_F(GameInformationTest, ItemIconsLightUpWithTheirFlags) {
    struct Case {
        bool rock, classic;
    };
    // All four pairs of flags are tried, so an icon that follows the other item's flag is caught.
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "rock " << c.rock << ", classic " << c.classic);
        state.rockItemCollected = c.rock;
        state.classicItemCollected = c.classic;
        // Without this a pixel left by the preceding case could pass for one drawn now.
        target.clear();
        information->drawItems(camera);
        EXPECT_EQ(target.at(RockX, ItemsY)[0], c.rock ? RockGrey : BlankGrey);
        EXPECT_EQ(target.at(ClassicX, ItemsY)[0], c.classic ? ClassicGrey : BlankGrey);
        EXPECT_EQ(target.at(RockX, ItemsY)[3], 255) << "icons are opaque";
        EXPECT_FLOAT_EQ(alphaUniform(information->textureShader), 1.0f);
    }
}

// Until an item is won its blank card carries the item's grey shape, see-through as the game blends it; the won
// item's picture stands alone.
TEST_F(GameInformationTest, ItemShapesCoverTheBlankCardsUntilTheItemsAreWon) {
    // Blending is turned on here because the mixed grey under test arises only when GL combines
    // the shape with the card already drawn beneath it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float a = GameInformation::SilhouetteAlpha;
    ASSERT_GT(a, 0.0f);
    ASSERT_LT(a, 1.0f) << "the shape is drawn translucent over the card";
    // The grey that source-alpha blending leaves over a blank card. With an alpha of 0.5, for
    // example, a shape of grey 10 would give 0.5 * 10 + 0.5 * 250 = 130. The checks below allow 2
    // either way for rounding to whole colour levels.
    auto overBlank = [a](int grey) { return a * grey + (1.0f - a) * BlankGrey; };
    struct Case {
        bool rock, classic;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "rock " << c.rock << ", classic " << c.classic);
        state.rockItemCollected = c.rock;
        state.classicItemCollected = c.classic;
        target.clear();
        information->drawItems(camera);
        // Both points lie in the strips the shapes cover. For a won item the picture's own grey
        // must show there, which proves that the shape is left out.
        const int rock = target.at(RockShapeX, ItemsY)[0], classic = target.at(ClassicShapeX, ItemsY)[0];
        if (c.rock)
            EXPECT_EQ(rock, RockGrey);
        else
            EXPECT_NEAR(rock, overBlank(RockShapeGrey), 2.0f);
        if (c.classic)
            EXPECT_EQ(classic, ClassicGrey);
        else
            EXPECT_NEAR(classic, overBlank(ClassicShapeGrey), 2.0f);
    }
    // Blending is state of the whole GL context, and the other tests compare unmixed greys.
    glDisable(GL_BLEND);
}

TEST_F(GameInformationTest, CounterShowsOneToTenAndAnythingElseAsAResetZero) {
    for (int notes : {-3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 42}) {
        SCOPED_TRACE(notes);
        // 10 is still shown as itself, while 11, 42 and -3 all become 0.
        const int shown = notes >= 1 && notes <= 10 ? notes : 0;

        state.collectedNotes = notes;
        information->settleNoteCounter();
        Texture* bound = information->bindNoteCounterTexture();
        EXPECT_EQ(bound, information->digitTextures[shown]);
        GLint binding = 0;
        // Asks GL what is really bound, since the returned pointer alone wouldn't prove that the
        // bind took place.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        EXPECT_EQ(static_cast<GLuint>(binding), information->digitTextures[shown]->id);
        EXPECT_EQ(state.collectedNotes, shown);

        // The count is put back because the first half has already turned a value such as 42 into
        // 0; the drawn half must start from the raw value too.
        state.collectedNotes = notes;
        information->settleNoteCounter();
        target.clear();
        information->drawItems(camera);
        EXPECT_EQ(target.at(CounterX, ItemsY)[0], digitGrey(shown));
        EXPECT_EQ(state.collectedNotes, shown);
    }
}

TEST_F(GameInformationTest, ReachedGoalResetsTheCounterEveryFrame) {
    state.resetNoteCounter = true;
    // Both counts could be shown as they are, with greys 200 and 140, so reading 100 proves that
    // the flag overrides them. The second round shows that the flag still works after one reset.
    for (int notes : {10, 4}) {
        state.collectedNotes = notes;
        information->settleNoteCounter();
        target.clear();
        information->drawItems(camera);
        EXPECT_EQ(state.collectedNotes, 0);
        EXPECT_EQ(target.at(CounterX, ItemsY)[0], digitGrey(0));
    }
    EXPECT_TRUE(state.resetNoteCounter) << "the room switch clears it, not the overlay";
}

TEST_F(GameInformationTest, HelpAndGameWonScreensSeeThroughOnlyWhileTransparencyIsOn) {
    struct Case {
        bool gameWon;
        bool transparency;
        int grey;
        float alpha;
    };
    for (Case c : {Case{false, true, HelpGrey, 0.7f}, Case{false, false, HelpGrey, 1.0f},
                   Case{true, true, WonGrey, 0.7f}, Case{true, false, WonGrey, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << (c.gameWon ? "game won" : "help") << ", transparency " << c.transparency);
        state.transparency = c.transparency;
        target.clear();
        // Puts a program in use beforehand, so that finding none at the end is the draw's doing
        // and not just how the case began.
        glUseProgram(information->textureShader->program);
        if (c.gameWon)
            information->drawGameWonScreen(camera);
        else
            information->drawHelpScreen(camera);
        std::array<int, 4> pixel = target.at(ScreenX, ScreenY);
        EXPECT_EQ(pixel[0], c.grey);
        // 0.7 * 255 is 178.5, so the tolerance of 1 accepts rounding to 178 or 179. The grey above
        // is compared exactly, as nothing is blended here.
        EXPECT_NEAR(pixel[3], c.alpha * 255.0f, 1.0f);
        EXPECT_FLOAT_EQ(alphaUniform(information->whiteTransparentShader), c.alpha);
        // Starts at -1 so that a failed query can't be taken for program 0.
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0) << "no program is left in use";
    }
}

// A touch screen has panels of its own (no keys on them); a screen without touch keeps the keys' panels.
TEST_F(GameInformationTest, ATouchScreenShowsTheTouchHelpAndGameWonPanels) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "no touch");
        FakeTouch fingers;
        FakeTouch::fingers().present = touch;
        // The presence of touch is set first, because the snapshot taken here is what carries it
        // to the drawing code.
        FrameInput::current().sample();
        for (bool gameWon : {false, true}) {
            target.clear();
            if (gameWon)
                information->drawGameWonScreen(camera);
            else
                information->drawHelpScreen(camera);
            const int expected = gameWon ? (touch ? WonTouchGrey : WonGrey) : (touch ? HelpTouchGrey : HelpGrey);
            EXPECT_EQ(target.at(ScreenX, ScreenY)[0], expected) << (gameWon ? "game won" : "help");
        }
    }
    // The snapshot is shared by the whole test program, and the last round leaves it saying that
    // touch is present.
    FrameInput::current().clear();
}

TEST_F(GameInformationTest, EveryDrawLeavesTheCameraWhereItWas) {
    for (bool followMode : {true, false}) {
        SCOPED_TRACE(followMode ? "follow camera" : "free camera");
        camera.followMode = followMode;
        // The comparisons below are exact, so a draw that shifts the camera and comes back with a
        // rounding remainder fails.
        const glm::vec3 before = camera.position();
        information->drawItems(camera);
        EXPECT_EQ(camera.position(), before);
        information->drawHelpScreen(camera);
        EXPECT_EQ(camera.position(), before);
        information->drawGameWonScreen(camera);
        EXPECT_EQ(camera.position(), before);
    }
}

// Every file missing: each load says so, in the order the layer loads them, and drawing stays harmless.
TEST_F(GameInformationTest, LoadsInItsOrderAndSurvivesMissingFiles) {
    allFilesPresent = false;
    // A new scratch folder with nothing written to it, so every relative path the layer tries is
    // missing.
    uitest::WorkingDirectory cwd(testsupport::scratchDir());
    GameInformation empty;
    // Both streams are needed: the models are reported on stdout, the textures and shaders on
    // stderr. Order is checked within each stream, not between the two.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    empty.loadResources();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    // Looks for each name from the end of the match before it. A name that appears only earlier in
    // the log is therefore not found, and the failure names it; other text between the names is
    // allowed.
    auto inOrder = [](const std::string& log, const std::vector<std::string>& names) {
        size_t at = 0;
        for (const std::string& name : names) {
            size_t found = log.find(name, at);
            if (found == std::string::npos) return testing::AssertionFailure() << name << " missing or out of order";
            at = found + name.size();
        }
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(inOrder(out, {"itemRock.dae", "itemClassic.dae", "noteinformation.dae", "helpscreen.dae",
                              "itemRockSilhouette.dae", "itemClassicSilhouette.dae"}))
        << out;
    std::vector<std::string> loads = {"white.png", "ledzeppelinPlectrum.jpg", "cello.jpg"};
    // The folder in front keeps "0.png" from matching the tail of "10.png".
    for (int n = 0; n <= 10; ++n) loads.push_back("Gameinformation/" + std::to_string(n) + ".png");
    for (const char* name : {"helpScreenTexture.png", "gameWonScreenTexture.png", "shader/textureShader",
                             "shader/whiteTransparentShader", "plectrumSilhouette.png", "celloSilhouette.png"})
        loads.push_back(name);
    EXPECT_TRUE(inOrder(err, loads)) << err;

    // The alpha of 0 checked below is the cleared target's own, so any panel drawn over that point
    // would show.
    target.clear();
    empty.drawItems(camera);
    empty.drawHelpScreen(camera);
    empty.drawGameWonScreen(camera);
    EXPECT_EQ(target.at(ScreenX, ScreenY)[3], 0) << "nothing to draw";
}

}  // namespace
