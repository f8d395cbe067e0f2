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

    static constexpr const char* CardPath = "./res/BLENDER/GUI/backgroundMenu.png";
    static constexpr const char* TouchCardPath = "./res/BLENDER/GUI/backgroundMenuTouch.png";

    /// Loads the card for the input at hand (the tap card on a touch screen), so that the menu can show sooner.
    StartMenu();
    ~StartMenu();
    /// The card that the constructor left out; until then the one loaded shows whatever the input.
    void loadOtherCard();
    StartMenu(const StartMenu&) = delete;
    StartMenu& operator=(const StartMenu&) = delete;

    /// Draws the menu once and shows it, unless the window is already to close (Close, nothing drawn), O or a
    /// click or tap on the options' line asks for the options (Options), or Enter is held (Start: tested before
    /// the swap, so that the pass that sees Enter is never shown and play begins at once). A quit signal closes
    /// the window like its close button.
    Outcome pass(Window& window, Camera& camera);
    /// The pass in two halves, so that a caller can draw over the card in between: draw, then show. `canStart`
    /// false (the game still loading) shows the picture even with Enter held, and says so in `startAsked`.
    void draw(Camera& camera);
    Outcome show(Window& window, bool canStart = true);
    /// The last show saw Enter (or a tap) that it could not act on yet.
    bool startAsked = false;

    /// Called, when set, once the card is drawn and before `drawn`: the game draws the options' line there.
    std::function<void()> decorate;
    /// Enter starts only once it has been let go: set when the options screen, left with Enter, gives the menu
    /// back.
    bool confirmWaitsForRelease = false;

    /// Called, when set, once each pass has drawn the menu and before it is shown: a tool that takes the menu's
    /// picture reads it there. Null in play.
    static void (*drawn)();

    Mesh* mesh = nullptr;        ///< owned
    Texture* texture = nullptr;  ///< owned; null until loadOtherCard on a touch screen
    Texture* touchTexture = nullptr;  ///< owned: the same card asking for a tap; null until loadOtherCard elsewhere
    Texture* fillTexture = nullptr;   ///< owned: the card's edge colours, stretched over the rest of the screen
    Shader* shader = nullptr;    ///< owned
};
