#pragma once
// The first stage: a guitar stage, a light-show cinema screen, ten good and ten bad notes and a plectrum.
// Owns every mesh, shader, texture and object it creates, the notes, players and sky sphere included.
#include <vector>

#include "levels/Room.h"

class Note;
class Plectrum;
class ComplexCollisionObject;
class AnimatedTexObject;

class Rockroom : public Room {
public:
    explicit Rockroom(btDiscreteDynamicsWorld* world);
    virtual ~Rockroom();

    void buildLevel(Shader* lighting);

    int cinemaFrameCount = 224;
    Mesh* goodNoteMesh[3] = {nullptr, nullptr, nullptr};
    Mesh* badNoteMesh[3] = {nullptr, nullptr, nullptr};
    Mesh* plectrumMesh = nullptr;
    Mesh* guitarMesh = nullptr;
    Mesh* cinemaMesh = nullptr;
    Mesh* skyMesh = nullptr;
    Shader* textureShader = nullptr;
    Texture* cinemaSequence = nullptr;
    Texture* plectrumTexture = nullptr;
    Texture* noteTexture = nullptr;
    Texture* guitarTexture = nullptr;
    Texture* skyTexture = nullptr;
    Plectrum* plectrum = nullptr;  ///< owned; the same object as specialItem
    ComplexCollisionObject* guitar = nullptr;
    AnimatedTexObject* cinemaScreen = nullptr;
    std::vector<Note*> notes;  ///< owned; in objects too
};
