#pragma once
// The second stage: a giant cello, fourteen tiles (five translucent), an orchestra screen, ten good and
// eleven bad notes and the goal item. Constructed at start, its files loaded ahead (behind the menu, or between
// frames of the rock room), its objects built only at the switch from the rock room.
// Owns every mesh, shader, texture and object it creates, the notes, players and sky sphere included.
#include <memory>
#include <vector>

#include "levels/Room.h"

class Plectrum;
class ComplexCollisionObject;
class AnimatedTexObject;

class Classicroom : public Room {
public:
    static constexpr int TileCount = 14;

    explicit Classicroom(btDiscreteDynamicsWorld* world);
    virtual ~Classicroom();

    void buildLevel(Shader* lighting);
    /// The switch into the room, in `world`: built the first time (buildLevel), started over after that.
    void enter(btDiscreteDynamicsWorld* world, Shader* lighting);
    /// Every body of the room out of its world, in the order the destructor takes them out, and the notes
    /// deleted; all that was loaded and built stays, the collision shapes with their triangle trees too.
    /// Nothing when the room was never built.
    void leaveWorld();
    /// The room as buildLevel left it, in `world`: every body made afresh and entering the world in buildLevel's
    /// order, all twenty-one notes again, the tiles as translucent as built, the object list in its order;
    /// nothing is loaded. Leaves the old world first (leaveWorld), which must then still exist. Nothing when the
    /// room was never built.
    void startOver(btDiscreteDynamicsWorld* world, Shader* lighting);
    /// Once its files are in: an object without a body for each mesh, program, texture and blending the hall
    /// draws, at the origin, for start-up to draw once before the switch needs them (the caller owns them).
    std::vector<std::unique_ptr<SceneObject>> lookAlikes(Shader* lighting) const;

    int cinemaFrameCount = 50;
    /// cello, cellogriff, cellofront, cellomiddle, celloback, cellospace
    Mesh* celloMesh[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};  ///< owned
    Mesh* skyMesh = nullptr;  ///< owned
    Mesh* specialItemMesh = nullptr;  ///< owned
    Mesh* surfaceMesh[3] = {nullptr, nullptr, nullptr};  ///< owned
    Mesh* cinemaMesh = nullptr;  ///< owned
    Shader* textureShader = nullptr;  ///< owned
    Shader* tileShader = nullptr;         ///< owned; the second normal-mapping program
    Shader* transparentShader = nullptr;  ///< owned
    Texture* cinemaSequence = nullptr;  ///< owned
    Texture* woodTexture = nullptr;  ///< owned
    Texture* trompeteNormal = nullptr;  ///< owned
    Texture* guitarNormal = nullptr;  ///< owned
    Texture* tonalwayfarerNormal = nullptr;  ///< owned
    Texture* noteTexture = nullptr;  ///< owned
    Texture* celloTexture = nullptr;  ///< owned
    Texture* skyTexture = nullptr;  ///< owned
    Plectrum* goalItem = nullptr;  ///< owned; the same object as specialItem
    ComplexCollisionObject* celloPart[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};  ///< owned
    ComplexCollisionObject* tiles[TileCount] = {};  ///< owned
    AnimatedTexObject* cinemaScreen = nullptr;  ///< owned

private:
    /// The translucent tiles' alpha, which the transparency toggle swaps with their alternate alpha of 1.
    void makeTilesTranslucent();
    /// The objects after the notes (which placeNotes lists first), in drawing order.
    void listObjects();
};
