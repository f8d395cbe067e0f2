#pragma once
// The second stage: a giant cello, fourteen tiles (five translucent), an orchestra screen, ten good and
// eleven bad notes and the goal item. Constructed at start, built only at the switch from the rock room.
// Owns every mesh, shader, texture and object it creates, the notes, players and sky sphere included.
#include <vector>

#include "levels/Room.h"

class Note;
class Plectrum;
class ComplexCollisionObject;
class AnimatedTexObject;

class Classicroom : public Room {
public:
    static constexpr int TileCount = 14;

    explicit Classicroom(btDiscreteDynamicsWorld* world);
    virtual ~Classicroom();

    void buildLevel(Shader* lighting);

    int cinemaFrameCount = 50;
    Mesh* goodNoteMesh[3] = {nullptr, nullptr, nullptr};
    Mesh* badNoteMesh[3] = {nullptr, nullptr, nullptr};
    /// cello, cellogriff, cellofront, cellomiddle, celloback, cellospace
    Mesh* celloMesh[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Mesh* skyMesh = nullptr;
    Mesh* specialItemMesh = nullptr;
    Mesh* surfaceMesh[3] = {nullptr, nullptr, nullptr};
    Mesh* cinemaMesh = nullptr;
    Shader* textureShader = nullptr;
    Shader* tileShader = nullptr;         ///< the second normal-mapping program
    Shader* transparentShader = nullptr;
    Texture* cinemaSequence = nullptr;
    Texture* woodTexture = nullptr;
    Texture* trompeteNormal = nullptr;
    Texture* guitarNormal = nullptr;
    Texture* tonalwayfarerNormal = nullptr;
    Texture* noteTexture = nullptr;
    Texture* celloTexture = nullptr;
    Texture* skyTexture = nullptr;
    Plectrum* goalItem = nullptr;  ///< owned; the same object as specialItem
    ComplexCollisionObject* celloPart[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    ComplexCollisionObject* tiles[TileCount] = {};
    AnimatedTexObject* cinemaScreen = nullptr;
    std::vector<Note*> notes;  ///< owned; in objects too
};
