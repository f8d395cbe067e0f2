// The generated courses, proven with raw Bullet the way the game builds its bodies: every note, the goal
// item and the vehicles dropped at their listed places must come to rest there on the stage, the classic
// room's surfaces must follow one another with climbable steps and jumpable gaps, and nothing may lie
// below the course to catch a player who falls off.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {
const char* Blender = "./res/BLENDER/";
const unsigned ImportFlags = aiProcess_CalcTangentSpace | aiProcess_Triangulate | aiProcess_GenNormals | aiProcess_FlipUVs;

/// The triangles of the first entry of a model and the size the game gives the whole model: per axis the
/// largest extent among the entries, each extent stretched to include the origin.
struct ModelData {
    std::vector<glm::vec3> firstEntry;  ///< three consecutive points per triangle
    glm::vec3 size{0.0f};
    bool loaded = false;
};

ModelData loadModel(const std::string& path) {
    ModelData data;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, ImportFlags);
    if (!scene || scene->mNumMeshes == 0) return data;
    data.loaded = true;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        glm::vec3 lo(0.0f), hi(0.0f);
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            glm::vec3 p(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            if (m == 0) data.firstEntry.push_back(p);
        }
        data.size = glm::max(data.size, glm::abs(lo) + hi);
    }
    data.firstEntry.resize(data.firstEntry.size() / 3 * 3);
    return data;
}

enum class BoxRule { Note, Item, Player };

glm::vec3 halfExtents(const glm::vec3& size, BoxRule rule) {
    switch (rule) {
        case BoxRule::Note: return size * 0.5f;
        case BoxRule::Item: return glm::vec3(size.x, size.y + 1.0f, size.z) * 0.5f;
        case BoxRule::Player: return glm::vec3(size.x, size.y - 0.15f, size.z) * 0.5f;
    }
    return size;
}

struct Placed {
    std::string model;
    glm::vec3 position;
};

struct Dropped {
    std::string model;
    glm::vec3 position;
    BoxRule rule;
};

/// One physics world as the game configures it, with the static course and the dropped boxes.
class CourseWorld {
public:
    CourseWorld() { world.setGravity(btVector3(0, -10, 0)); }

    ~CourseWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = world.getCollisionObjectArray()[i];
            btRigidBody* body = btRigidBody::upcast(object);
            if (body) delete body->getMotionState();
            world.removeCollisionObject(object);
            delete object;
        }
    }

    bool addCourse(const Placed& part) {
        ModelData model = loadModel(Blender + part.model);
        if (model.firstEntry.empty()) return false;
        auto mesh = std::make_unique<btTriangleMesh>(true, false);
        for (size_t i = 0; i < model.firstEntry.size(); i += 3) {
            auto bt = [](glm::vec3 p) { return btVector3(p.x, p.y, p.z); };
            mesh->addTriangle(bt(model.firstEntry[i]), bt(model.firstEntry[i + 1]), bt(model.firstEntry[i + 2]), false);
        }
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), false, true);
        addBody(shape.get(), part.position, 0.0f);
        meshes.push_back(std::move(mesh));
        shapes.push_back(std::move(shape));
        return true;
    }

    btRigidBody* addBox(const Dropped& item) {
        ModelData model = loadModel(Blender + item.model);
        if (!model.loaded) return nullptr;
        glm::vec3 half = halfExtents(model.size, item.rule);
        auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        btRigidBody* body = addBody(shape.get(), item.position, 1.0f);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        body->setAngularFactor(btVector3(0, 0, 0));
        shapes.push_back(std::move(shape));
        return body;
    }

    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    }

    /// Heights of the course's floors straight below (x, z), highest first. The course is made of closed
    /// solids, so going down each object's hits alternate between entering it (a floor) and leaving it.
    std::vector<float> floorsBelow(float x, float z) {
        btCollisionWorld::AllHitsRayResultCallback hits(btVector3(x, 30, z), btVector3(x, -80, z));
        world.rayTest(btVector3(x, 30, z), btVector3(x, -80, z), hits);
        std::map<const btCollisionObject*, std::vector<float>> byObject;
        for (int i = 0; i < hits.m_hitPointWorld.size(); ++i) byObject[hits.m_collisionObjects[i]].push_back(hits.m_hitPointWorld[i].y());
        std::vector<float> floors;
        for (auto& [object, heights] : byObject) {
            // A ray through the edge shared by two triangles hits both: count that crossing once.
            std::sort(heights.rbegin(), heights.rend());
            heights.erase(std::unique(heights.begin(), heights.end(), [](float a, float b) { return a - b < 1e-4f; }), heights.end());
            for (size_t k = 0; k < heights.size(); k += 2) floors.push_back(heights[k]);
        }
        std::sort(floors.rbegin(), floors.rend());
        return floors;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

private:
    btRigidBody* addBody(btCollisionShape* shape, glm::vec3 position, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto* motion = new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
        auto* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, motion, shape, inertia));
        world.addRigidBody(body);
        return body;
    }

    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
};

const std::vector<Placed> RockCourse = {{"Guitar/guitar.dae", {0, 0, 0}}};

const std::vector<Placed> ClassicCourse = {
    {"Classic_Map/cello.dae", {0, 0, 0}},       {"Classic_Map/cellogriff.dae", {0, 0, 0}},
    {"Classic_Map/cellofront.dae", {0, 0, 0}},  {"Classic_Map/cellomiddle.dae", {0, 0, 0}},
    {"Classic_Map/celloback.dae", {0, 0, 0}},   {"Classic_Map/cellospace.dae", {0, 0, 0}},
    {"Classic_Map/surfaces/surface1.dae", {15.73f, 1.22f, -2.44f}},  {"Classic_Map/surfaces/surface2.dae", {19.09f, 0.3f, -2.49f}},
    {"Classic_Map/surfaces/surface3.dae", {22.44f, 0.59f, -3.25f}},  {"Classic_Map/surfaces/surface1.dae", {25.92f, -0.02f, -4.32f}},
    {"Classic_Map/surfaces/surface2.dae", {29.19f, 0.67f, -3.92f}},  {"Classic_Map/surfaces/surface3.dae", {32.37f, -0.03f, -3.22f}},
    {"Classic_Map/surfaces/surface1.dae", {35.64f, -0.65f, -3.21f}}, {"Classic_Map/surfaces/surface2.dae", {38.62f, -1.38f, -4.39f}},
    {"Classic_Map/surfaces/surface3.dae", {41.69f, -2.48f, -4.39f}}, {"Classic_Map/surfaces/surface2.dae", {44.75f, -1.93f, -4.89f}},
    {"Classic_Map/surfaces/surface1.dae", {46.81f, -1.38f, -5.92f}}, {"Classic_Map/surfaces/surface2.dae", {46.49f, -0.81f, -9.26f}},
    {"Classic_Map/surfaces/surface3.dae", {45.11f, -0.22f, -12.6f}}, {"Classic_Map/surfaces/surface2.dae", {42.86f, 0.76f, -11.18f}}};

Dropped note(const char* mesh, glm::vec3 p) { return {std::string("Noten/") + mesh + ".dae", p, BoxRule::Note}; }

const std::vector<Dropped> RockDrops = {
    note("goodnote1", {-10, 0.7f, -5.7f}),     note("goodnote2", {-16.7f, 0.24f, -5.4f}), note("goodnote3", {-10, 0.24f, -13.5f}),
    note("goodnote2", {-7.07f, 0.24f, -5.72f}), note("goodnote1", {-3.58f, 0.24f, -6.11f}), note("goodnote3", {9.61f, 0.35f, -7.23f}),
    note("goodnote2", {14.6f, 0.35f, -4.9f}),  note("goodnote1", {21.89f, 0.35f, -7.23f}), note("goodnote3", {34.88f, 0.35f, -6}),
    note("goodnote1", {36.39f, 0.32f, -5.8f}), note("badnote2", {-2.4f, 0.3f, -2}),         note("badnote3", {0.4f, 0.24f, -4.5f}),
    note("badnote1", {1.09f, 0.24f, -6.8f}),   note("badnote2", {8.4f, 0.35f, -4.9f}),      note("badnote3", {10.7f, 0.35f, -7.05f}),
    note("badnote3", {13.7f, 0.32f, -5.28f}),  note("badnote1", {17.7f, 0.35f, -7}),        note("badnote2", {26.72f, 0.35f, -5.61f}),
    note("badnote1", {35, 0.35f, -5.2f}),      note("badnote3", {34.65f, 0.35f, -6.67f}),
    {"Plectrum/plectrum.dae", {40, 2, -6}, BoxRule::Item}};

const std::vector<Dropped> ClassicDrops = {
    note("goodnote1", {-32.5f, 5, -1.9f}),     note("goodnote3", {-14.7f, 2, 0.22f}),       note("goodnote2", {22.4f, 5, -3.4f}),
    note("goodnote1", {45.8f, 5, -12.7f}),     note("goodnote2", {-27.7f, 5, -19.1f}),      note("goodnote3", {-3.5f, 5, -7.7f}),
    note("goodnote1", {35, 3, -7.7f}),         note("goodnote3", {-21.4f, 5, -7.9f}),       note("goodnote1", {-1.6f, 5, -17.5f}),
    note("goodnote2", {42.8f, 3, -7.7f}),      note("badnote1", {-34.33f, 3.31f, -7.59f}),  note("badnote2", {-23.18f, 4.2f, -7.85f}),
    note("badnote3", {12.19f, 2.49f, -2.37f}), note("badnote3", {15.32f, 2.44f, -2.25f}),   note("badnote2", {22.4f, 1.81f, -2.78f}),
    note("badnote1", {28.93f, 1.89f, -3.78f}), note("badnote2", {35.36f, 1.42f, -3.74f}),   note("badnote3", {44.82f, 1, -11.97f}),
    note("badnote2", {33.76f, 3.12f, -7.81f}), note("badnote1", {-2.47f, 5.18f, -7.36f}),   note("badnote2", {-2.69f, 5.19f, -7.97f}),
    {"Classic_Map/specialItem.dae", {-9, 2, -7}, BoxRule::Item}};

const std::vector<std::string> Vehicles = {"Character/player.dae", "Character/droid.dae"};

struct Room {
    const char* name;
    const std::vector<Placed>* course;
    const std::vector<Dropped>* drops;
};
const Room Rooms[] = {{"rock", &RockCourse, &RockDrops}, {"classic", &ClassicCourse, &ClassicDrops}};

/// Rests where it was listed: on the stage, still, within half a unit of its listed x and z.
void expectRestsAt(btRigidBody* body, const Dropped& item, const std::string& label) {
    ASSERT_NE(body, nullptr) << label << ": " << item.model << " did not load";
    btVector3 p = body->getWorldTransform().getOrigin(), v = body->getLinearVelocity();
    EXPECT_NEAR(p.x(), item.position.x, 0.5f) << label;
    EXPECT_NEAR(p.z(), item.position.z, 0.5f) << label;
    EXPECT_GT(p.y(), -3.0f) << label << " fell off the course";
    EXPECT_LT(p.y(), item.position.y + 0.01f) << label << " was pushed up";
    EXPECT_LT(v.length(), 0.05f) << label << " is still moving";
}
}  // namespace

class CourseDesign : public ::testing::TestWithParam<Room> {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    }
};

TEST_P(CourseDesign, NotesAndGoalRestWhereTheyAreListed) {
    const Room& room = GetParam();
    CourseWorld course;
    for (const Placed& part : *room.course) ASSERT_TRUE(course.addCourse(part)) << part.model;
    std::vector<btRigidBody*> bodies;
    for (const Dropped& item : *room.drops) bodies.push_back(course.addBox(item));
    course.run(5.0);
    for (size_t i = 0; i < bodies.size(); ++i)
        expectRestsAt(bodies[i], (*room.drops)[i], std::string(room.name) + " item " + std::to_string(i + 1));
}

TEST_P(CourseDesign, BothVehiclesLandOnTheStageFromTheSpawn) {
    const Room& room = GetParam();
    for (const std::string& vehicle : Vehicles) {
        // One world per vehicle: the game keeps the inactive one elsewhere in the list, not on the spawn.
        CourseWorld course;
        for (const Placed& part : *room.course) ASSERT_TRUE(course.addCourse(part)) << part.model;
        Dropped spawn{vehicle, {-2, 5, 0}, BoxRule::Player};
        btRigidBody* body = course.addBox(spawn);
        course.run(5.0);
        expectRestsAt(body, spawn, std::string(room.name) + " " + vehicle);
        if (body) {
            EXPECT_GT(body->getWorldTransform().getOrigin().y(), 0.0f) << vehicle << " sank into the stage";
        }
    }
}

TEST_P(CourseDesign, NothingBelowTheCourseCatchesAFall) {
    const Room& room = GetParam();
    CourseWorld course;
    for (const Placed& part : *room.course) ASSERT_TRUE(course.addCourse(part)) << part.model;
    int columnsWithFloor = 0;
    // The grid is offset off round numbers so that rays seldom run exactly along a triangle's edge.
    for (float x = -49.987f; x <= 60; x += 0.5f)
        for (float z = -34.993f; z <= 20; z += 0.5f) {
            std::vector<float> floors = course.floorsBelow(x, z);
            if (floors.empty()) continue;
            ++columnsWithFloor;
            // Surfaces stacked closely (a plate on its sound box, a bridge on the plate) are one floor;
            // one far below another would catch a player who fell off the upper one.
            EXPECT_LT(floors.front() - floors.back(), 1.5f) << room.name << " at x " << x << " z " << z;
        }
    EXPECT_GT(columnsWithFloor, 1000) << "the course should cover a large area";
}

INSTANTIATE_TEST_SUITE_P(Rooms, CourseDesign, ::testing::ValuesIn(Rooms),
                         [](const ::testing::TestParamInfo<Room>& info) { return std::string(info.param.name); });

namespace {
/// The upward faces at the top of a surface's first entry, placed in the world, as 2D triangles (x, z).
struct TopFace {
    float height = -1e9f;
    std::vector<glm::vec2> triangles;
};

TopFace topFace(const Placed& part) {
    ModelData model = loadModel(Blender + part.model);
    TopFace top;
    for (size_t i = 0; i + 2 < model.firstEntry.size(); i += 3) {
        glm::vec3 a = model.firstEntry[i], b = model.firstEntry[i + 1], c = model.firstEntry[i + 2];
        glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-9f || std::fabs(glm::normalize(n).y) < 0.99f) continue;
        top.height = std::max(top.height, a.y + part.position.y);
    }
    for (size_t i = 0; i + 2 < model.firstEntry.size(); i += 3) {
        glm::vec3 a = model.firstEntry[i], b = model.firstEntry[i + 1], c = model.firstEntry[i + 2];
        if (std::fabs(a.y + part.position.y - top.height) > 1e-3f || std::fabs(b.y - a.y) > 1e-3f || std::fabs(c.y - a.y) > 1e-3f)
            continue;
        for (glm::vec3 p : {a, b, c}) top.triangles.push_back({p.x + part.position.x, p.z + part.position.z});
    }
    return top;
}

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool inside(glm::vec2 p, const glm::vec2* t) {
    float d1 = cross2(t[1] - t[0], p - t[0]), d2 = cross2(t[2] - t[1], p - t[1]), d3 = cross2(t[0] - t[2], p - t[2]);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

float pointSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

/// Horizontal gap between two top faces: 0 when they overlap seen from above.
float gap(const TopFace& a, const TopFace& b) {
    float best = 1e9f;
    for (size_t i = 0; i < a.triangles.size(); i += 3)
        for (size_t j = 0; j < b.triangles.size(); j += 3) {
            const glm::vec2 *ta = &a.triangles[i], *tb = &b.triangles[j];
            for (int k = 0; k < 3; ++k) {
                if (inside(ta[k], tb) || inside(tb[k], ta)) return 0.0f;
                for (int e = 0; e < 3; ++e) {
                    best = std::min(best, pointSegment(ta[k], tb[e], tb[(e + 1) % 3]));
                    best = std::min(best, pointSegment(tb[k], ta[e], ta[(e + 1) % 3]));
                }
            }
        }
    return best;
}
}  // namespace

TEST(CourseDesignClassic, EverySurfaceCanBeReachedFromThePreviousOne) {
    if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    // The way through the room: the top plate, the fingerboard, the fourteen tiles in their order, and
    // the island in the bend of the path, reached from the last tile. The way back is the same, reversed.
    std::vector<Placed> path = {{"Classic_Map/cellofront.dae", {0, 0, 0}}, {"Classic_Map/cellogriff.dae", {0, 0, 0}}};
    path.insert(path.end(), ClassicCourse.begin() + 6, ClassicCourse.end());
    path.push_back({"Classic_Map/cellospace.dae", {0, 0, 0}});
    std::vector<TopFace> tops;
    for (const Placed& p : path) {
        tops.push_back(topFace(p));
        ASSERT_FALSE(tops.back().triangles.empty()) << p.model;
    }
    const float maxStep = 1.0f, maxGap = 1.5f;
    for (size_t i = 0; i + 1 < tops.size(); ++i) {
        SCOPED_TRACE("from surface " + std::to_string(i) + " (" + path[i].model + ") to " + std::to_string(i + 1));
        EXPECT_LE(std::fabs(tops[i + 1].height - tops[i].height), maxStep);
        EXPECT_LE(gap(tops[i], tops[i + 1]), maxGap);
    }
}
