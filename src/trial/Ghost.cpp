#include "trial/Ghost.h"

#include "platform/GL.h"

#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "scene/Player.h"

bool Ghost::place(const GhostPath& path, long long steps, int room, const Player* character, const Player* droid) {
    vehicle = nullptr;
    const GhostPath::Sample* sample = path.at(steps);
    if (!sample || sample->room != room) return false;
    const Player* worn = sample->vehicle == GhostPath::Droid ? droid : character;
    if (!worn || !worn->mesh) return false;
    vehicle = worn;
    transform.position = glm::vec3(sample->x, sample->y, sample->z);
    transform.turnAngle = sample->turnAngle;
    transform.scale = worn->transform.scale;
    return true;
}

void Ghost::draw(const Camera& camera, Shader& unlit) const {
    if (!vehicle) return;
    unlit.useWith(vehicle->texture ? vehicle->texture->id : 0);
    // Front faces only, unlike the room's translucent objects: the ghost reads as one faint shape instead of a
    // tangle of its own far side, and the renderer blends half the fragments.
    unlit.update(transform, camera, Alpha);
    vehicle->mesh->draw();
    glUseProgram(0);
}
