#pragma once
// Shared ground for the scene tests: one game window (its context and its Display, which the player needs),
// a scratch working directory holding tiny fixture models, images and a flat shader under the paths the
// scene classes load by themselves, a Bullet world configured as the game configures it, and a held-key table.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <btBulletDynamicsCommon.h>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "base/GameState.h"
#include "base/FrameInput.h"
#include "base/Input.h"
#include "platform/Keyboard.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "scene/ObjectInfo.h"
#include "support/TestSupport.h"
#include "view/Camera.h"
#include "view/Display.h"

// Bullet's vectors convert to pointers, which gtest would print instead of their values.
inline void PrintTo(const btVector3& v, std::ostream* os) {
    *os << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
}
inline void PrintTo(const btQuaternion& q, std::ostream* os) {
    *os << "(" << q.x() << ", " << q.y() << ", " << q.z() << ", " << q.w() << ")";
}

namespace scenetest {

// Model sizes (each box is centred on the origin, so its size is its extent).
inline const glm::vec3 NoteSize(0.2f, 0.3f, 0.2f);
inline const glm::vec3 PlayerSize(0.6f, 0.45f, 0.4f);
inline const glm::vec3 WheelSize(0.1f, 0.1f, 0.1f);       ///< the character's wheel
inline const glm::vec3 DroidWheelSize(0.3f, 0.3f, 0.3f);  ///< the droid's wheel, told apart by its size

inline std::pair<glm::vec3, glm::vec3> centredBox(const glm::vec3& size) { return {-0.5f * size, 0.5f * size}; }

/// The process-wide workspace: made once, on first use, with the window's context current afterwards.
struct Workspace {
    Display* display = nullptr;  ///< never deleted: the process end takes the window, as in the game
    std::string root;

    Workspace() {
        display = new Display("scene test", false, 60);
        root = testsupport::scratchDir();
        if (chdir(root.c_str()) != 0) ADD_FAILURE() << "cannot enter " << root;
        namespace fs = std::filesystem;
        fs::create_directories("res/BLENDER/Character");
        fs::create_directories("res/BLENDER/NormalMapping");
        fs::create_directories("res/BLENDER/Gameinformation");
        fs::create_directories("res/sounds");
        fs::create_directories("models");
        fs::create_directories("shader");
        fs::create_directories("seq");
        testsupport::writeBoxModel("res/BLENDER/Character/wheel.dae", {centredBox(WheelSize)});
        testsupport::writeBoxModel("res/BLENDER/Character/wheel1.dae", {centredBox(DroidWheelSize)});
        // stb_image decodes by content, so a PNG under the game's .jpg name serves as the flat normal map.
        testsupport::writePng("res/BLENDER/NormalMapping/default_normal.jpg", 4, 4, 3, 128);
        testsupport::writePng("res/BLENDER/Gameinformation/white.png", 4, 4, 3, 255);
        testsupport::writePng("models/colour.png", 4, 4, 3, 200);
        testsupport::writeBoxModel("models/note.dae", {centredBox(NoteSize)});
        testsupport::writeBoxModel("models/player.dae", {centredBox(PlayerSize)});
        testsupport::writeBoxModel("models/floor.dae", {{glm::vec3(-10, -1, -10), glm::vec3(10, 0, 10)}});
        // A flat screen model: no height at all.
        testsupport::writeBoxModel("models/flat.dae", {{glm::vec3(-1, 0, -0.5f), glm::vec3(1, 0, 0.5f)}});
        // Unit box around the origin: a camera inside it sees only back faces.
        testsupport::writeBoxModel("models/room.dae", {{glm::vec3(-1, -1, -1), glm::vec3(1, 1, 1)}});
        for (int i = 1; i <= 4; ++i)
            testsupport::writePng("seq/frame (" + std::to_string(i) + ").JPG", 2, 2, 3,
                                  static_cast<unsigned char>(40 * i));
        testsupport::writeFile("shader/flat.vs",
                               "#version 330 core\n"
                               "in vec3 position;\n"
                               "uniform mat4 MVP;\n"
                               "void main() { gl_Position = MVP * vec4(position, 1.0); }\n");
        testsupport::writeFile("shader/flat.fs",
                               "#version 330 core\n"
                               "uniform float alpha;\n"
                               "out vec4 colour;\n"
                               "void main() { colour = vec4(1.0, 0.0, 0.0, alpha); }\n");
    }
};

inline Workspace& workspace() {
    static Workspace* instance = new Workspace();
    return *instance;
}

/// A fresh dynamics world built exactly as the game's start-up builds it.
struct PhysicsWorld {
    btDbvtBroadphase broadphase;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    PhysicsWorld() { world.setGravity(btVector3(0, -10, 0)); }
    void step(double dt) { world.stepSimulation(static_cast<float>(dt), 1, 1.0f / 60.0f); }
    int bodies() const { return world.getNumCollisionObjects(); }
};

/// A plain static box that is not a scene object, carrying a record of the given kind (or none).
struct StaticBox {
    btBoxShape shape;
    btDefaultMotionState motion;
    btRigidBody body;
    ObjectInfo info;
    btDynamicsWorld* world;

    StaticBox(btDynamicsWorld* world, const btVector3& halfExtents, const btVector3& centre, int kind,
              bool withRecord = true)
        : shape(halfExtents),
          motion(btTransform(btQuaternion::getIdentity(), centre)),
          body(0.0f, &motion, &shape),
          info(kind),
          world(world) {
        body.setUserPointer(withRecord ? &info : nullptr);
        world->addRigidBody(&body);
    }
    ~StaticBox() { world->removeRigidBody(&body); }
};

/// Keys held by the test, read through the game's key seam.
inline std::set<int>& heldKeys() {
    static std::set<int> keys;
    return keys;
}
inline bool readHeldKeys(int key) { return heldKeys().count(key) > 0; }

/// Resources shared by the scene tests of one case; the game-wide state starts fresh for each.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = workspace().display;
        state.reset();
        heldKeys().clear();
        keyReader = readHeldKeys;
        FrameInput::current().clear();
        camera = new Camera(glm::vec3(-4, 1, 0), 45.0f, 1.5f, 0.01f, 1200.0f, 45.0f, 0.0f);
    }
    void TearDown() override {
        delete camera;
        keyReader = Keyboard::down;
        heldKeys().clear();
    }

    Display* display = nullptr;
    Camera* camera = nullptr;
};

}  // namespace scenetest
