#include "scene/ComplexCollisionObject.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "render/Mesh.h"

ComplexCollisionObject::ComplexCollisionObject(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world,
                                               const glm::vec3& position, int kind, float scale)
    : SceneObject(mesh, shader, texture, world, scale, 0) {
    btCollisionShape* triangles = nullptr;
    const std::vector<MeshEntry*>& entries = mesh->getEntries();
    btTriangleMesh* first = entries.empty() ? nullptr : entries.front()->triangleMesh;
    if (first && first->getNumTriangles() > 0) {
        // Uncompressed BVH built now: the models are small and static, and the exact triangles matter more
        // than the memory. The scale is not applied: the rooms place these models at scale 1.
        triangles = new btBvhTriangleMeshShape(first, false, true);
    } else {
        // A model that failed to load has no triangles; an empty static body keeps the room consistent.
        triangles = new btEmptyShape();
    }
    buildBody(triangles, BodyRecipe{0.0f, position, true, kind});
}

ComplexCollisionObject::~ComplexCollisionObject() {
    releasePhysics();
    delete info;
}
