#pragma once
// A static model that collides with the exact triangles of its mesh's first entry (unscaled).
// A mesh without entries gives an empty static body.
#include "scene/SceneObject.h"

class ComplexCollisionObject : public SceneObject {
public:
    ComplexCollisionObject(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world,
                           const glm::vec3& position, int kind, float scale);
    virtual ~ComplexCollisionObject();
};
