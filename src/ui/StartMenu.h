#pragma once
// The start menu, one pass per loop iteration: a full-screen picture until Enter starts the game, O (or a click
// or tap on its line) opens the options, or the window is to close. Owns the menu's mesh, texture and program.
#include <functional>

class Camera;
class Mesh;
class Shader;
class Texture;
class Window;

class StartMenu {
public:
    enum Outcome { Waiting, Start, Options, Close };

    /// The options' line, drawn over the card by whoever sets `decorate`: its baseline and the band a click or a
    /// tap opens the options in, as shares of the screen down from its top.
    static constexpr float OptionsLineY = 0.955f;
    static constexpr float OptionsBandTop = 0.9f;
    static constexpr float OptionsBandBottom = 1.0f;

    StartMenu();
    ~StartMenu();
    StartMenu(const StartMenu&) = delete;
    StartMenu& operator=(const StartMenu&) = delete;

    /// Draws the menu once and shows it, unless the window is already to close (Close, nothing drawn) or Enter
    /// is held (Start: tested before the swap, so that the pass that sees Enter is never shown and play begins
    /// at once). A quit signal closes the window like its close button.
    Outcome pass(Window& window, Camera& camera);

    /// Called, when set, once the card is drawn and before `drawn`: the game draws the options' line there.
    std::function<void()> decorate;
    /// Enter starts only once it has been let go: set when the options screen, left with Enter, gives the menu
    /// back.
    bool confirmWaitsForRelease = false;

    /// Called, when set, once each pass has drawn the menu and before it is shown: a tool that takes the menu's
    /// picture reads it there. Null in play.
    static void (*drawn)();

    Mesh* mesh = nullptr;        ///< owned
    Texture* texture = nullptr;  ///< owned
    Texture* touchTexture = nullptr;  ///< owned: the same card asking for a tap
    Texture* fillTexture = nullptr;   ///< owned: the card's edge colours, stretched over the rest of the screen
    Shader* shader = nullptr;    ///< owned
};
