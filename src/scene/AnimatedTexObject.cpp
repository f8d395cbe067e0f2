#include "scene/AnimatedTexObject.h"

#include "render/Mesh.h"

namespace {
/// Height given to a flat screen model, whose box would otherwise have no thickness.
constexpr float FlatScreenHeight = 0.1f;
}  // namespace

AnimatedTexObject::AnimatedTexObject(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world,
                                     const glm::vec3& position, float scale, int frameCount)
    : SceneObject(mesh, shader, texture, world, scale, frameCount) {
    animated = true;
    btVector3 size = mesh->size() * scale;
    if (size.y() == 0.0f) size.setY(FlatScreenHeight);
    // Never added to the world: the screens hang where nothing should bump into them.
    buildBody(new btBoxShape(size / 2.0f), BodyRecipe{0.0f, position, false, Screen});
}

AnimatedTexObject::~AnimatedTexObject() {
    releasePhysics();
    delete info;
}
