#pragma once
// The textured sphere around a room. Points at its mesh, shader and texture; owns none of them.
#include "base/Transform.h"

class Mesh;
class Shader;
class Texture;
class Camera;

class SkySphere {
public:
    SkySphere(Mesh* mesh, Shader* shader, Texture* texture);
    virtual ~SkySphere() = default;

    /// Leaves its program current.
    void draw(Camera* camera);

    Mesh* mesh;  ///< not owned: the room's
    Transform transform;
    Shader* shader;  ///< not owned: the room's
    Texture* texture;  ///< not owned: the room's
};
