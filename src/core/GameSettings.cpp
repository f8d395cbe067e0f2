// The player's settings in the running game: taken in as start-up begins, written back when play changes one.
// Game's own steps, kept apart from the frame.
#include "core/Game.h"

#include "audio/Audio.h"
#include "base/GameState.h"

#include <memory>

void Game::applySettings() {
    settings = Settings::load(trial.dataFolder, resetSettings);
    state.showHelp = settings.showHelpAtStart;
    state.showFps = settings.showFps;
    state.showGhost = settings.showGhost;
    Bindings::current() = settings.bindings;
    audio::setVolume(audio::MUSIC, settings.musicVolume);
    audio::setVolume(audio::EFFECTS, settings.effectsVolume);
}

void Game::keepChangedSettings() {
    const int music = audio::volume(audio::MUSIC);
    const int effects = audio::volume(audio::EFFECTS);
    if (state.showFps == settings.showFps && state.showGhost == settings.showGhost && music == settings.musicVolume &&
        effects == settings.effectsVolume && Bindings::current() == settings.bindings)
        return;
    settings.showFps = state.showFps;
    settings.showGhost = state.showGhost;
    settings.musicVolume = music;
    settings.effectsVolume = effects;
    settings.bindings = Bindings::current();
    if (!settings.writing) return;
    // Written away from the frame, on a copy; a failed write stops the next ones, as a failure in place would.
    Settings* kept = &settings;
    auto written = std::make_shared<bool>(true);
    trial.writer.post([copy = settings, written]() mutable { *written = copy.save(); },
                      [kept, written]() {
                          if (!*written) kept->writing = false;
                      });
}
