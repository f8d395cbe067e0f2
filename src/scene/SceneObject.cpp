#include "scene/SceneObject.h"

#include "platform/GL.h"
#include <cmath>

#include "base/GameState.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "view/Camera.h"

namespace {
/// The flat normal map bound while normal mapping is switched off.
const char* const DefaultNormalMapPath = "./res/BLENDER/NormalMapping/default_normal.jpg";
}  // namespace

SceneObject::SceneObject(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world, float scale,
                         int frameCount)
    : mesh(mesh),
      transform(glm::vec3(0.0f), glm::vec3(1.0f)),
      shader(shader),
      texture(texture),
      world(world),
      frameCount(frameCount) {
    transform.scale *= scale;
}

void SceneObject::setNormalMap(Texture* map) {
    normalMap = map;
    // A second call would leak the first default map; rooms call this once, but stay safe if not.
    delete defaultNormalMap;
    defaultNormalMap = new Texture(DefaultNormalMapPath, false, 0);
}

void SceneObject::draw(Camera* camera) {
    GLuint diffuse = 0;
    if (animated) {
        // One clock for every screen: each draw pushes it on, so two screens drawn in a frame both advance it.
        state.animationClock += framesPerSecond * state.deltaTime;
        if (state.animationClock >= frameCount) state.animationClock = 0.0;
        int frame = static_cast<int>(std::floor(state.animationClock));
        // A sequence that loaded fewer frames than asked binds nothing rather than reading past its array.
        if (texture && texture->frames && frame < texture->frameCount) diffuse = texture->frames[frame];
    } else {
        if (normalMap) {
            Texture* bound = normalMappingOn ? normalMap : defaultNormalMap;
            if (bound) bound->bindNormalMap();
        }
        diffuse = texture ? texture->id : 0;
    }
    // The normal map is bound first: it leaves its own unit active, and a draw leaves the diffuse unit active.
    shader->useWith(diffuse);

    // A translucent surface shows its far side through the near one, so its back faces must be drawn too.
    bool translucent = alpha < 1.0f;
    if (translucent) glDisable(GL_CULL_FACE);
    shader->update(transform, *camera, alpha);
    mesh->draw();
    if (translucent) glEnable(GL_CULL_FACE);

    glUseProgram(0);
}

void SceneObject::buildBody(btCollisionShape* bodyShape, const BodyRecipe& bodyRecipe) {
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(bodyRecipe.start.x, bodyRecipe.start.y, bodyRecipe.start.z));
    btDefaultMotionState* motionState = new btDefaultMotionState(start);

    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (bodyRecipe.mass != 0.0f) bodyShape->calculateLocalInertia(bodyRecipe.mass, inertia);

    // Every other member keeps Bullet's default (friction 0.5, no damping, no restitution): the driving
    // and the resting of notes are tuned to exactly those values.
    btRigidBody::btRigidBodyConstructionInfo construction(bodyRecipe.mass, motionState, bodyShape, inertia);
    body = new btRigidBody(construction);
    shape = bodyShape;
    recipe = bodyRecipe;

    if (bodyRecipe.addToWorld && world) world->addRigidBody(body);

    if (bodyRecipe.mass != 0.0f) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        // Heading and roll live only in the Transform; a body that could tip would fight the driving.
        body->setAngularFactor(btVector3(0.0f, 0.0f, 0.0f));
    }

    info = new ObjectInfo(bodyRecipe.kind);
    body->setUserPointer(info);
}

void SceneObject::releasePhysics() {
    if (body) {
        // Removing a body that was never added (the screens) is a no-op in Bullet.
        if (world) world->removeRigidBody(body);
        delete body->getMotionState();
        delete body;
        body = nullptr;
    }
    delete shape;
    shape = nullptr;
    delete defaultNormalMap;
    defaultNormalMap = nullptr;
}

void SceneObject::leaveWorld() {
    // A body never added (the screens) or already taken out has no broadphase handle: nothing to remove.
    if (body && world && body->getBroadphaseHandle()) world->removeRigidBody(body);
    world = nullptr;
}

void SceneObject::startOver(btDynamicsWorld* newWorld) {
    leaveWorld();
    if (body) {
        delete body->getMotionState();
        delete body;
        body = nullptr;
    }
    delete info;
    info = nullptr;
    world = newWorld;
    transform = Transform(glm::vec3(0.0f), transform.scale);
    alpha = 1.0f;
    alternateAlpha = 1.0f;
    normalMappingOn = true;
    // A fresh body, not the old one put back: a body carries its velocities, sleeping state and contact history,
    // and the world's results depend on the order bodies enter it, which the caller keeps.
    if (shape) buildBody(shape, recipe);
}

void SceneObject::syncPosition() {
    if (!body || !body->getMotionState()) return;
    btTransform current;
    body->getMotionState()->getWorldTransform(current);
    const btVector3& origin = current.getOrigin();
    transform.position = glm::vec3(origin.x(), origin.y(), origin.z());
}

SceneObject::ContactSensorCallback::ContactSensorCallback(btRigidBody* body, ObjectInfo* info)
    : body(body), info(info) {}

bool SceneObject::ContactSensorCallback::needsCollision(btBroadphaseProxy* proxy) const {
    if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0) return false;
    if ((m_collisionFilterGroup & proxy->m_collisionFilterMask) == 0) return false;
    return body->checkCollideWithOverride(static_cast<btCollisionObject*>(proxy->m_clientObject));
}

btScalar SceneObject::ContactSensorCallback::addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int,
                                                             int, const btCollisionObjectWrapper* colObj1, int, int) {
    info->touched = true;
    info->canJump = true;

    // Bullet sometimes hands the pair over swapped; then the second record is the player's own (a Character)
    // and the contact counts only as touching.
    const btCollisionObject* other = colObj1 ? colObj1->getCollisionObject() : nullptr;
    ObjectInfo* touched = other ? static_cast<ObjectInfo*>(other->getUserPointer()) : nullptr;
    if (!touched) return 0;  // a body that is not one of ours

    switch (touched->kind) {
        case BadNote:
            state.badNoteHit = true;
            break;
        case GoodNote:
            if (touched->alive) {
                state.collectedNotes += 1;
                state.collectSoundPending = true;
                if (state.collectedNotes == NotesPerRoom) state.allNotesCollected = true;
                touched->alive = false;
            }
            break;
        case SpecialItem:
            if (touched->alive) {
                state.roomSwitchPending = true;
                state.collectSoundPending = true;
                state.rockItemCollected = true;
                state.resetNoteCounter = true;
                touched->alive = false;
            }
            break;
        default:
            break;
    }
    return 0;
}
