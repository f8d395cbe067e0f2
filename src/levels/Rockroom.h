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
};
