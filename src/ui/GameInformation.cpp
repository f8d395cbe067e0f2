/*
 * Draws the flat layer over the scene: the two item cards and the note counter during play, and
 * one large panel for help or for the won game. Loading runs in shares, cards first and screens
 * after, and the shaders come with the last share, so nothing here can be drawn before that one is
 * in. The drawing methods enter the camera's overlay, send their pieces through drawElement and
 * hand the camera its earlier position back. They share one transform, which rests at the origin
 * and is moved only while drawItems runs.
 */
#include "ui/GameInformation.h"

#include "base/FrameInput.h"
#include "base/GameState.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "view/Camera.h"

#include "platform/GL.h"

#include <string>

namespace {

const std::string Folder = "./res/BLENDER/Gameinformation/";
constexpr float OpaqueAlpha = 1.0f;
// The help and game-won screens let the scene show through while the transparency toggle is on.
constexpr float ScreenAlpha = 0.7f;

}  // namespace

GameInformation::GameInformation() : transform(glm::vec3(0.0f), glm::vec3(1.0f)) {}

// Each pointer starts null and delete ignores null, so an object destroyed halfway through its
// loading releases just what it had got.
GameInformation::~GameInformation() {
    delete classicSilhouetteTexture;
    delete rockSilhouetteTexture;
    delete itemClassicSilhouetteMesh;
    delete itemRockSilhouetteMesh;
    delete whiteTransparentShader;
    delete textureShader;
    delete gameWonTouchTexture;
    delete gameWonTexture;
    delete helpTouchTexture;
    delete helpTexture;
    for (int n = HighestDigit; n >= 0; --n) delete digitTextures[n];
    delete classicItemTexture;
    delete rockItemTexture;
    delete blankTexture;
    delete helpScreenMesh;
    delete noteInformationMesh;
    delete itemClassicMesh;
    delete itemRockMesh;
}

void GameInformation::loadResources() {
    loadCards();
    loadScreens();
}

void GameInformation::loadCards() {
    loadCardShapes();
    loadCardImages();
}

void GameInformation::loadCardShapes() {
    itemRockMesh = new Mesh(Folder + "itemRock.dae");
    itemClassicMesh = new Mesh(Folder + "itemClassic.dae");
    noteInformationMesh = new Mesh(Folder + "noteinformation.dae");
    helpScreenMesh = new Mesh(Folder + "helpscreen.dae");
}

void GameInformation::loadCardImages() {
    blankTexture = new Texture(Folder + "white.png", false, 0);
    rockItemTexture = new Texture(Folder + "ledzeppelinPlectrum.jpg", false, 0);
    classicItemTexture = new Texture(Folder + "cello.jpg", false, 0);
    // The index is the number on the picture, so eleven files, 0.png to 10.png, fill the array and
    // a count can pick its texture directly.
    for (int n = 0; n <= HighestDigit; ++n) digitTextures[n] = new Texture(Folder + std::to_string(n) + ".png", false, 0);
}

void GameInformation::loadScreens() {
    // Runs whatever shares are still to come: three calls from the start, fewer when
    // loadNextScreens was already called from outside.
    while (!loadNextScreens()) {
    }
}

bool GameInformation::loadNextScreens() {
    // The count goes up before the share loads, so each share is loaded once; calls after the
    // third land in the default and just report that all is in.
    switch (screenShares++) {
    case 0:
        helpTexture = new Texture(Folder + "helpScreenTexture.png", false, 0);
        helpTouchTexture = new Texture(Folder + "helpTouchTexture.png", false, 0);
        return false;
    case 1:
        gameWonTexture = new Texture(Folder + "gameWonScreenTexture.png", false, 0);
        gameWonTouchTexture = new Texture(Folder + "gameWonScreenTextureTouch.png", false, 0);
        return false;
    case 2:
        // The cards need textureShader too, so drawItems and warmUpItems must wait for this share
        // although their pictures came with loadCards.
        textureShader = new Shader("./shader/textureShader");
        whiteTransparentShader = new Shader("./shader/whiteTransparentShader");
        itemRockSilhouetteMesh = new Mesh(Folder + "itemRockSilhouette.dae");
        itemClassicSilhouetteMesh = new Mesh(Folder + "itemClassicSilhouette.dae");
        rockSilhouetteTexture = new Texture(Folder + "plectrumSilhouette.png", false, 0);
        classicSilhouetteTexture = new Texture(Folder + "celloSilhouette.png", false, 0);
        return true;
    default:
        return true;
    }
}

// Reads the shared transform at the moment of the call, so a caller that wants another place sets
// the position first.
void GameInformation::drawElement(Mesh* mesh, Texture* texture, Shader* shader, Camera& camera, float alpha) {
    shader->useWith(texture->id);
    shader->updateOverlay(transform, camera, alpha);
    mesh->draw();
}

void GameInformation::drawItems(Camera& camera) {
    const glm::vec3 positionBefore = camera.enterOverlay();
    // The cards and the counter belong to the top left corner: where the view is wider or taller than the
    // overlay was laid out for, they move with the corner instead of staying in the middle part.
    const glm::vec2 growth = camera.overlayGrowth();
    // Left is negative and up is positive: a growth of (1.5, 0) puts the group at (-1.5, 0, 0),
    // and no growth leaves it where it was laid out.
    transform.position = glm::vec3(-growth.x, growth.y, 0.0f);

    drawItemCard(itemRockMesh, rockItemTexture, itemRockSilhouetteMesh, rockSilhouetteTexture,
                 state.rockItemCollected, camera);
    drawItemCard(itemClassicMesh, classicItemTexture, itemClassicSilhouetteMesh, classicSilhouetteTexture,
                 state.classicItemCollected, camera);
    Texture* digit = bindNoteCounterTexture();
    drawElement(noteInformationMesh, digit, textureShader, camera, OpaqueAlpha);

    // The full panels and the warm-up use this transform without setting it; left in the corner,
    // it would shift them as well.
    transform.position = glm::vec3(0.0f);
    camera.leaveOverlay(positionBefore);
}

// Passes both card states and every digit itself instead of reading the game state, so warming up
// leaves the player's items and count as they are.
void GameInformation::warmUpItems(Camera& camera) {
    const glm::vec3 positionBefore = camera.enterOverlay();
    for (const bool won : {false, true}) {
        drawItemCard(itemRockMesh, rockItemTexture, itemRockSilhouetteMesh, rockSilhouetteTexture, won, camera);
        drawItemCard(itemClassicMesh, classicItemTexture, itemClassicSilhouetteMesh, classicSilhouetteTexture, won,
                     camera);
    }
    for (Texture* digit : digitTextures)
        if (digit) drawElement(noteInformationMesh, digit, textureShader, camera, OpaqueAlpha);
    camera.leaveOverlay(positionBefore);
}

void GameInformation::drawItemCard(Mesh* card, Texture* picture, Mesh* silhouette, Texture* shape, bool won,
                                   Camera& camera) {
    if (won) {
        drawElement(card, picture, textureShader, camera, OpaqueAlpha);
        return;
    }
    drawElement(card, blankTexture, textureShader, camera, OpaqueAlpha);
    // Comes after the blank card because it is blended over it; a won card has returned above and
    // gets no shape.
    drawElement(silhouette, shape, textureShader, camera, SilhouetteAlpha);
}

// The reset flag is read but not cleared here, so the count is held at zero for as long as it is
// set. Otherwise 1 to 10 stay, while 11 or -1 become 0.
void GameInformation::settleNoteCounter() {
    // Anything the counter cannot show starts the count afresh.
    if (state.resetNoteCounter || state.collectedNotes < 1 || state.collectedNotes > HighestDigit)
        state.collectedNotes = 0;
}

Texture* GameInformation::bindNoteCounterTexture() {
    // Limits a local copy, so the array index is in range even when settleNoteCounter has not run
    // yet: 7 picks digit 7, 12 picks digit 0, and the state keeps its value.
    int shown = state.collectedNotes;
    if (shown < 1 || shown > HighestDigit) shown = 0;
    glBindTexture(GL_TEXTURE_2D, digitTextures[shown]->id);
    return digitTextures[shown];
}

// Help and game-won pictures share helpScreenMesh, so both panels have the same size and place.
void GameInformation::drawFullScreen(Texture* texture, Camera& camera) {
    const glm::vec3 positionBefore = camera.enterOverlay();

    drawElement(helpScreenMesh, texture, whiteTransparentShader, camera,
                state.transparency ? ScreenAlpha : OpaqueAlpha);
    glUseProgram(0);

    camera.leaveOverlay(positionBefore);
}

bool GameInformation::drawHelpScreen(Camera& camera) {
    // A touch screen has its own help: the controls on screen, in larger type.
    const bool touch = FrameInput::current().touchPresent() && helpTouchTexture && helpTouchTexture->id != 0;
    drawFullScreen(touch ? helpTouchTexture : helpTexture, camera);
    // Follows the panel really drawn: when the touch picture is absent or has id 0, the keyboard's
    // panel is used even on a touch screen, and the key list belongs over it.
    return !touch;
}

void GameInformation::drawGameWonScreen(Camera& camera) {
    // A touch screen has no key to quit with: its panel leaves the Esc line out.
    const bool touch = FrameInput::current().touchPresent() && gameWonTouchTexture && gameWonTouchTexture->id != 0;
    drawFullScreen(touch ? gameWonTouchTexture : gameWonTexture, camera);
}
