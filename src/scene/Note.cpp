#include "scene/Note.h"

#include "render/Mesh.h"

Note::Note(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world, const glm::vec3& position, int kind,
           float scale)
    : SceneObject(mesh, shader, texture, world, scale, 0) {
    btVector3 size = mesh->size() * scale;
    buildBody(new btBoxShape(size / 2.0f), BodyRecipe{1.0f, position, true, kind});
}

Note::~Note() {
    // A collected note normally had its physics released by the frame loop already (the pointers are then
    // null); one collected after the last opaque pass still has its body in the world and must leave it.
    releasePhysics();
    delete info;
}
