// The options screen in the running game: opened over the start menu or the pause, its changes put into play at
// once and written like every other change of the settings, and Back to where it was opened from. Game's own
// steps, kept apart from the frame.
#include "core/Game.h"

#include "platform/GL.h"

#include <vector>

#include "base/FrameInput.h"
#include "base/GameState.h"
#include "platform/Mouse.h"
#include "platform/Window.h"
#include "ui/OptionsScreen.h"
#include "ui/StartMenu.h"
#include "view/Display.h"

namespace {
// The panel's own colours: the help panel's gold for what is chosen, its white and its soft blue.
constexpr float Gold[3] = {1.0f, 206.0f / 255.0f, 84.0f / 255.0f};
constexpr float White[3] = {240.0f / 255.0f, 240.0f / 255.0f, 250.0f / 255.0f};
constexpr float Soft[3] = {180.0f / 255.0f, 180.0f / 255.0f, 210.0f / 255.0f};
constexpr float Panel[3] = {0.06f, 0.07f, 0.16f};
/// The window height the options' type sizes were chosen at; the type follows the window's height from there.
constexpr float ChosenAtHeight = 800.0f;
/// The pause's options line: under "Paused", in the top middle, and the band of the screen a click or tap on
/// it lands in (shares of the screen down from its top).
constexpr float PausedOptionsLineY = 0.76f;
constexpr float PausedOptionsLineScale = 0.8f;
constexpr float PausedOptionsBandTop = 0.07f;
constexpr float PausedOptionsBandBottom = 0.17f;
}  // namespace

void Game::openOptions() {
    if (options) return;
    options = new OptionsScreen(&settings);
    Mouse::freePointer(true);
}

void Game::closeOptions() {
    delete options;
    options = nullptr;
    const FrameInput& input = FrameInput::current();
    quitWaitsForRelease = input.held(Action::Quit);
    if (menu) menu->confirmWaitsForRelease = input.held(Action::Confirm);
    // The paused world shows again as it was, with its own lines.
    if (phase == Phase::Paused) drawPausedFrame();
}

bool Game::optionsAskedInPause() const {
    const FrameInput& input = FrameInput::current();
    const bool onLine = input.clicked() && input.pointerY() >= PausedOptionsBandTop &&
                        input.pointerY() <= PausedOptionsBandBottom;
    return input.moved(ScreenMove::Options) || onLine;
}

bool Game::optionsIteration() {
    const OptionsScreen::Outcome outcome = options->update(FrameInput::current());
    if (outcome == OptionsScreen::Outcome::Changed) applySettings();
    if (outcome == OptionsScreen::Outcome::Back) {
        closeOptions();
        return true;
    }
    if (phase == Phase::Paused) {
        // The frame draws the options over the frozen world and writes what changed after its swap.
        drawPausedFrame();
        return true;
    }
    showOptionsOverMenu();
    return true;
}

void Game::showOptionsOverMenu() {
    glClearColor(Panel[0], Panel[1], Panel[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawOptions();
    if (StartMenu::drawn) StartMenu::drawn();
    display->window.swapBuffers();
    display->window.pollEvents();
    // The menu runs no frame, so what a frame does after its swap is done here.
    keepChangedSettings();
    trial.afterSwap();
}

void Game::drawOptions() {
    if (!options) return;
    if (phase == Phase::Paused) {
        // A panel of its own over the frozen world, which shows around it.
        const int marginX = state.screenWidth / 12, marginY = state.screenHeight / 40;
        glEnable(GL_SCISSOR_TEST);
        glScissor(marginX, marginY, state.screenWidth - 2 * marginX, state.screenHeight - 2 * marginY);
        glClearColor(Panel[0], Panel[1], Panel[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    std::vector<OptionsScreen::Line> lines;
    options->lines(lines, FrameInput::current().touchPresent());
    const float scale = static_cast<float>(state.screenHeight) / ChosenAtHeight / state.overlayScale;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    text.bind();
    for (const OptionsScreen::Line& line : lines) {
        const float* colour = line.tone == OptionsScreen::Tone::Focus || line.tone == OptionsScreen::Tone::Title
                                  ? Gold
                              : line.tone == OptionsScreen::Tone::Note ? Soft
                                                                       : White;
        text.colour(colour[0], colour[1], colour[2]);
        const OnScreenText::Anchor anchor = line.align == OptionsScreen::Align::Right    ? OnScreenText::Anchor::Right
                                            : line.align == OptionsScreen::Align::Centre ? OnScreenText::Anchor::Centre
                                                                                         : OnScreenText::Anchor::Left;
        text.drawAnchored(line.text, 2.0f * line.x - 1.0f, 1.0f - 2.0f * line.y, anchor, line.size * scale);
    }
}

void Game::drawMenuOptionsLine() {
    const bool touch = FrameInput::current().touchPresent();
    const float scale = static_cast<float>(state.screenHeight) / ChosenAtHeight / state.overlayScale;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    text.bind();
    text.colour(Gold[0], Gold[1], Gold[2]);
    text.drawAnchored(touch ? "Options: tap here" : "O: Options", 0.0f, 1.0f - 2.0f * StartMenu::OptionsLineY,
                      OnScreenText::Anchor::Centre, scale);
}

void Game::drawPausedOptionsLine() {
    text.drawCentred(FrameInput::current().touchPresent() ? "Options: tap here" : "O: Options",
                     PausedOptionsLineY, PausedOptionsLineScale);
}
