#include "scene/Plectrum.h"

#include "render/Mesh.h"

namespace {
/// The item's box is this much taller than its model, so it rests half of it above where the model would.
constexpr float ExtraHeight = 1.0f;
}  // namespace

Plectrum::Plectrum(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world, const glm::vec3& position,
                   float scale)
    : SceneObject(mesh, shader, texture, world, scale, 0) {
    btVector3 size = mesh->size() * scale;
    size.setY(size.y() + ExtraHeight);
    buildBody(new btBoxShape(size / 2.0f), BodyRecipe{1.0f, position, true, SpecialItem});
    hideUntilWoken();
}

void Plectrum::startOver(btDynamicsWorld* newWorld) {
    SceneObject::startOver(newWorld);
    hideUntilWoken();
}

void Plectrum::hideUntilWoken() {
    // Hidden but solid from the start: the frame loop keeps a persistent object instead of removing it, and
    // wakes it once every good note is collected.
    info->persistent = true;
    info->alive = false;
}

Plectrum::~Plectrum() {
    releasePhysics();
    delete info;
}
