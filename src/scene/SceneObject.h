#pragma once
// The common record of every placed object with a picture and a rigid body. Owns its body, motion state,
// shape, info and default normal map; never its mesh, shader, texture or normal map (the room owns those).
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "base/Transform.h"
#include "scene/ObjectInfo.h"

class Mesh;
class Shader;
class Texture;
class Camera;

/// How a derived class builds its rigid body (shape and kind are the class's).
struct BodyRecipe {
    float mass;            ///< 1 dynamic, 0 static
    glm::vec3 start;       ///< origin of the motion state, identity rotation
    bool addToWorld;
    int kind;
};

class SceneObject {
public:
    /// Player's contact query: turns each reported contact into game-record changes and game-wide flags.
    class ContactSensorCallback : public btCollisionWorld::ContactResultCallback {
    public:
        ContactSensorCallback(btRigidBody* body, ObjectInfo* info);
        bool needsCollision(btBroadphaseProxy* proxy) const override;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* colObj0, int partId0,
                                 int index0, const btCollisionObjectWrapper* colObj1, int partId1,
                                 int index1) override;

        btRigidBody* body;  ///< not owned
        ObjectInfo* info;   ///< not owned

    private:
        /// Good notes lying in each room; collecting the last one wakes the special item.
        static constexpr int NotesPerRoom = 10;
    };

    SceneObject(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world, float scale, int frameCount);

    /// Stores the normal map and loads the flat default one (owned) used while normal mapping is off.
    void setNormalMap(Texture* normalMap);
    void draw(Camera* camera);

    /// The shared body recipe: motion state, inertia, body, world, flags and info, around `shape`.
    void buildBody(btCollisionShape* shape, const BodyRecipe& recipe);
    /// Removes the body from the world and deletes motion state, body, shape and default normal map.
    void releasePhysics();
    /// Takes the body out of its world, if it is in one, and forgets the world; the body, the shape and the
    /// record stay until startOver or the destructor. Its world may then go.
    void leaveWorld();
    /// The object as construction left it, in `newWorld`: a new body from the kept shape and recipe (added to
    /// the world when the recipe says so) with a new record, the transform at its start, full opacity and
    /// normal mapping on. Nothing is loaded and the shape, with any triangle tree, is kept. Call leaveWorld
    /// first whenever the old world goes before this.
    void startOver(btDynamicsWorld* newWorld);
    /// Copies the body's motion-state origin into transform.position.
    void syncPosition();

    Mesh* mesh;  ///< not owned
    Transform transform;
    Shader* shader;  ///< not owned
    Texture* texture;  ///< not owned
    Texture* normalMap = nullptr;  ///< not owned: the default one or a room's texture
    Texture* defaultNormalMap = nullptr;  ///< owned
    btRigidBody* body = nullptr;          ///< owned
    btCollisionShape* shape = nullptr;    ///< owned
    btDynamicsWorld* world;               ///< not owned
    ObjectInfo* info = nullptr;           ///< owned; also the body's user pointer
    BodyRecipe recipe{};                  ///< what buildBody last built the body from, for startOver
    float alpha = 1.0f;
    float alternateAlpha = 1.0f;
    bool animated = false;
    bool normalMappingOn = true;
    double framesPerSecond = 9.0;
    int frameCount;
};
