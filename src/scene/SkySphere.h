#pragma once
// The textured sphere around a room. Points at its mesh, shader and texture and owns none of them; it owns only
// the buffer that carries the triangles of a partial draw.
#include "platform/GL.h"

#include <vector>

#include "base/Transform.h"
#include "render/StageTop.h"

class Mesh;
class Shader;
class Texture;
class Camera;

class SkySphere {
public:
    SkySphere(Mesh* mesh, Shader* shader, Texture* texture);
    virtual ~SkySphere();
    SkySphere(const SkySphere&) = delete;
    SkySphere& operator=(const SkySphere&) = delete;

    /// Leaves its program current.
    void draw(Camera* camera);
    /// Drawn after the opaque objects, with the stage's top already in the depth buffer: leaves out the
    /// triangles the top hides (see StageTop). Leaves its program current.
    void drawUnhidden(Camera* camera, const StageTop& top, const StageTop::View& view);

    Mesh* mesh;  ///< not owned: the room's
    Transform transform;
    Shader* shader;  ///< not owned: the room's
    Texture* texture;  ///< not owned: the room's

private:
    std::vector<std::vector<unsigned>> keptTriangles;  ///< per mesh entry: the corners drawn this frame
    GLuint keptBuffer = 0;  ///< owned; carries keptTriangles to the renderer
};
