#pragma once
// A cinema screen playing an image sequence. Its body is never added to the world: nothing collides with it.
#include "scene/SceneObject.h"

class AnimatedTexObject : public SceneObject {
public:
    AnimatedTexObject(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world,
                      const glm::vec3& position, float scale, int frameCount);
    virtual ~AnimatedTexObject();
};
