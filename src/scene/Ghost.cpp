#include "scene/Ghost.h"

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

void Ghost::draw(const Camera& camera) const {
    if (!vehicle) return;
    // Lit as the vehicle it copies: its own normal map, bound before the diffuse unit as every draw does.
    if (vehicle->normalMap) {
        const Texture* bound = vehicle->normalMappingOn ? vehicle->normalMap : vehicle->defaultNormalMap;
        if (bound) bound->bindNormalMap();
    }
    vehicle->shader->useWith(vehicle->texture ? vehicle->texture->id : 0);
    // Translucent: its far side shows through the near one.
    glDisable(GL_CULL_FACE);
    vehicle->shader->update(transform, camera, Alpha);
    vehicle->mesh->draw();
    glEnable(GL_CULL_FACE);
    glUseProgram(0);
}
