#pragma once
// A good or bad note lying in a room: a dynamic box that never rotates. Its kind is all that differs.
#include "scene/SceneObject.h"

class Note : public SceneObject {
public:
    Note(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world, const glm::vec3& position, int kind,
         float scale);
    virtual ~Note();
};
