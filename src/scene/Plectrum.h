#pragma once
// A room's goal item: hidden and persistent until all good notes are collected.
#include "scene/SceneObject.h"

class Plectrum : public SceneObject {
public:
    Plectrum(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world, const glm::vec3& position,
             float scale);
    virtual ~Plectrum();

    /// As construction left it, in `newWorld` (SceneObject::startOver): hidden, solid and persistent again.
    void startOver(btDynamicsWorld* newWorld);

private:
    void hideUntilWoken();
};
