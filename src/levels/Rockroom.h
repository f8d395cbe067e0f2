#pragma once
// The first stage: a guitar stage, a light-show cinema screen, ten good and ten bad notes and a plectrum.
// Owns every mesh, shader, texture and object it creates, the notes, players and sky sphere included.
#include <vector>

#include "levels/Room.h"

class Plectrum;
class ComplexCollisionObject;
class AnimatedTexObject;

class Rockroom : public Room {
public:
    explicit Rockroom(btDiscreteDynamicsWorld* world);
    virtual ~Rockroom();

    void buildLevel(Shader* lighting);
    /// Every body of the room out of its world, in the order the destructor takes them out, and the notes
    /// deleted (collected ones have lost their bodies in play); all that was loaded and built stays, the
    /// collision shapes with their triangle trees too. Nothing when the room was never built.
    void leaveWorld();
    /// The room as buildLevel left it, in `world`: every body made afresh and entering the world in buildLevel's
    /// order, all twenty notes again, the object list in its order; nothing is loaded. Leaves the old world first
    /// (leaveWorld), which must then still exist. Nothing when the room was never built.
    void startOver(btDiscreteDynamicsWorld* world, Shader* lighting);

    int cinemaFrameCount = 224;
    Mesh* plectrumMesh = nullptr;  ///< owned
    Mesh* guitarMesh = nullptr;  ///< owned
    Mesh* cinemaMesh = nullptr;  ///< owned
    Mesh* skyMesh = nullptr;  ///< owned
    Shader* textureShader = nullptr;  ///< owned
    Texture* cinemaSequence = nullptr;  ///< owned
    Texture* plectrumTexture = nullptr;  ///< owned
    Texture* noteTexture = nullptr;  ///< owned
    Texture* guitarTexture = nullptr;  ///< owned
    Texture* skyTexture = nullptr;  ///< owned
    Plectrum* plectrum = nullptr;  ///< owned; the same object as specialItem
    ComplexCollisionObject* guitar = nullptr;  ///< owned
    AnimatedTexObject* cinemaScreen = nullptr;  ///< owned

private:
    /// The objects after the notes (which placeNotes lists first), in drawing order.
    void listObjects();
};
