// The player's settings in the running game: taken in as start-up begins, put into play whenever they change,
// written back when they differ from the file. Game's own steps, kept apart from the frame.
#include "core/Game.h"

#include "audio/Audio.h"
#include "base/GameState.h"

#include <memory>

void Game::readSettings() {
    settings = Settings::load(trial.dataFolder, resetSettings);
    savedSettings = settings;
    state.showHelp = settings.showHelpAtStart;
    applySettings();
}

void Game::applySettings() {
    state.showFps = settings.showFps;
    state.showGhost = settings.showGhost;
    Bindings::current() = settings.bindings;
    audio::setVolume(audio::MUSIC, settings.musicVolume);
    audio::setVolume(audio::EFFECTS, settings.effectsVolume);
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
