// The player's settings in the running game: taken in as start-up begins, put into play whenever they change,
// written back when they differ from the file. Game's own steps, kept apart from the frame.
#include "core/Game.h"

#include "audio/Audio.h"
#include "base/GameState.h"

#include <memory>

void Game::readSettings() {
    settings = Settings::load(trial.dataFolder, resetSettings);
    savedSettings = settings;
    renderScaleUnderCommandLine = settings.renderScale;
    renderScaleHeldByCommandLine = state.renderScaleGiven;
    state.showHelp = settings.showHelpAtStart;
    applySettings();
}

void Game::applySettings() {
    state.showFps = settings.showFps;
    state.showGhost = settings.showGhost;
    Bindings::current() = settings.bindings;
    audio::setVolume(audio::MUSIC, settings.musicVolume);
    audio::setVolume(audio::EFFECTS, settings.effectsVolume);
    state.lookSensitivity = settings.lookSensitivity;
    state.invertLook = settings.invertLook;
    state.cameraTurnsBehind = settings.camera == Settings::CameraBehind;
    // --render-scale holds for the run until the player chooses another scale in the options screen, which is
    // the newer word (even a choice of the saved scale again). The command line's scale is never in `settings`,
    // so the file keeps its own.
    if (settings.renderScale != renderScaleUnderCommandLine) renderScaleHeldByCommandLine = false;
    const float chosen = renderScaleHeldByCommandLine ? state.renderScaleChoice
                                                      : static_cast<float>(settings.renderScale) / 100.0f;
    // Fixed again only when it changes: the automatic choice keeps the scale it has come to between two calls.
    const float inPlay = renderScale.automatic ? 0.0f : renderScale.scale;
    if (chosen >= 0.0f && chosen != inPlay) renderScale.fix(chosen);
}

void Game::keepChangedSettings() {
    // The keys of play change some of them without the options screen.
    settings.showFps = state.showFps;
    settings.showGhost = state.showGhost;
    settings.musicVolume = audio::volume(audio::MUSIC);
    settings.effectsVolume = audio::volume(audio::EFFECTS);
    settings.bindings = Bindings::current();
    if (settings.sameChoices(savedSettings)) return;
    savedSettings = settings;
    if (!settings.writing) return;
    // Written away from the frame, on a copy; a failed write stops the next ones, as a failure in place would.
    Settings* kept = &settings;
    auto written = std::make_shared<bool>(true);
    trial.writer.post([copy = settings, written]() mutable { *written = copy.save(); },
                      [kept, written]() {
                          if (!*written) kept->writing = false;
                      });
}
