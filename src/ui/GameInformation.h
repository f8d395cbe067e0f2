#pragma once
// The 2D information layer: item icons, the note counter, the help and game-won screens. Owns every mesh,
// texture and shader it loads.
#include "base/Transform.h"

class Mesh;
class Texture;
class Shader;
class Camera;

class GameInformation {
public:
    GameInformation();
    ~GameInformation();
    GameInformation(const GameInformation&) = delete;
    GameInformation& operator=(const GameInformation&) = delete;

    void loadResources();
    /// loadResources in two halves, for a start-up that spreads its loading over loop iterations: the item cards
    /// and the counter's digits first, then the help and game-won screens, the programs and the silhouettes.
    void loadCards();
    void loadScreens();
    /// loadCards in two, in the same order, a loop iteration each: the cards' shapes, then their images and the
    /// digits.
    void loadCardShapes();
    void loadCardImages();
    /// loadScreens a share at a time (the help panels, the game-won panels, then the programs and the
    /// silhouettes), each big panel decoded and uploaded apart from the others; true once all are in.
    bool loadNextScreens();
    /// The counter's own rules, applied before it is drawn: zero from the goal on (the room switch clears the
    /// flag), and zero for anything it cannot show.
    void settleNoteCounter();
    void drawItems(Camera& camera);
    /// Draws, where the overlay goes, every picture the cards and the counter may show in play (each card won
    /// and not, every digit), so that none waits for its first draw in a frame of play.
    void warmUpItems(Camera& camera);
    /// True when it drew the keyboard's panel, over which the key list goes; false for a touch screen's own.
    bool drawHelpScreen(Camera& camera);
    /// The help and game-won panels' half width and height in the overlay's units (the panel is centred).
    static constexpr float PanelHalfWidth = 8.5f;
    static constexpr float PanelHalfHeight = 6.0f;
    void drawGameWonScreen(Camera& camera);
    /// Binds the digit texture of collectedNotes (1..10), else that of 0; returns it.
    Texture* bindNoteCounterTexture();

    int stage = 0;
    Mesh* itemRockMesh = nullptr;  ///< owned
    Mesh* itemClassicMesh = nullptr;  ///< owned
    Mesh* noteInformationMesh = nullptr;  ///< owned
    Mesh* helpScreenMesh = nullptr;  ///< owned
    Texture* rockItemTexture = nullptr;  ///< owned
    Texture* blankTexture = nullptr;  ///< owned
    Texture* classicItemTexture = nullptr;  ///< owned
    /// The counter's digits run from 0 to the notes of a room.
    static constexpr int HighestDigit = 10;
    Texture* digitTextures[HighestDigit + 1] = {};  ///< owned
    Texture* helpTexture = nullptr;  ///< owned
    Texture* helpTouchTexture = nullptr;  ///< owned: the help of a touch screen
    Texture* gameWonTexture = nullptr;  ///< owned
    Texture* gameWonTouchTexture = nullptr;  ///< owned: the game-won panel of a touch screen, with no Esc line
    Shader* textureShader = nullptr;  ///< owned
    Shader* whiteTransparentShader = nullptr;  ///< owned
    /// Grey shapes of the items, drawn over their blank cards until the items are won.
    Mesh* itemRockSilhouetteMesh = nullptr;  ///< owned
    Mesh* itemClassicSilhouetteMesh = nullptr;  ///< owned
    Texture* rockSilhouetteTexture = nullptr;  ///< owned
    Texture* classicSilhouetteTexture = nullptr;  ///< owned
    /// The shape lets a little of the white card show through, so it reads as a hint, not as the item.
    static constexpr float SilhouetteAlpha = 0.75f;
    Transform transform;

private:
    void drawElement(Mesh* mesh, Texture* texture, Shader* shader, Camera& camera, float alpha);
    /// An item's card: its picture once won, else the blank card with the item's grey shape over it.
    void drawItemCard(Mesh* card, Texture* picture, Mesh* silhouette, Texture* shape, bool won, Camera& camera);
    void drawFullScreen(Texture* texture, Camera& camera);

    int screenShares = 0;  ///< how many of loadNextScreens' shares are in
};
