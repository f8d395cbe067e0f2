// Drawing scene objects: the shared animation clock of the screens, culling of translucent objects, the
// normal-map unit, and the program each draw leaves current.
#include <glm/gtc/matrix_transform.hpp>

#include "SceneFixture.h"
#include "scene/AnimatedTexObject.h"
#include "scene/ComplexCollisionObject.h"
#include "scene/SkySphere.h"

using namespace scenetest;

namespace {

// Fixture whose tests build their objects from one shader, mesh and texture. Objects declared in a
// test body are destroyed before TearDown deletes what they point to, and the physics world, being
// a member, outlives both.
class Drawing : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        shader = new Shader("shader/flat");
        room = new Mesh("models/room.dae");
        colour = new Texture("models/colour.png", false, 0);
        glViewport(0, 0, 64, 64);
    }
    void TearDown() override {
        delete colour;
        delete room;
        delete shader;
        SceneTest::TearDown();
    }

    // GL reports the binding of the active unit only, so the unit is selected first. Unit 0 is
    // active afterwards, whatever was active before; a caller working on another unit has to
    // select it again.
    static GLuint bound(GLenum unit) {
        glActiveTexture(unit);
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        glActiveTexture(GL_TEXTURE0);
        return static_cast<GLuint>(name);
    }
    static GLuint currentProgram() {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return static_cast<GLuint>(program);
    }

    PhysicsWorld physics;
    Shader* shader = nullptr;
    Mesh* room = nullptr;
    Texture* colour = nullptr;
};

}  // namespace

TEST_F(Drawing, ScreensShareOneClockAdvancingAtNineFramesPerSecond) {
    Texture sequence("seq/frame", true, 4);
    // Fatal, because the steps below index images up to 3.
    ASSERT_EQ(sequence.frameCount, 4);
    AnimatedTexObject first(room, shader, &sequence, &physics.world, glm::vec3(0), 1.0f, 4);
    AnimatedTexObject second(room, shader, &sequence, &physics.world, glm::vec3(0), 1.0f, 4);
    ComplexCollisionObject still(room, shader, colour, &physics.world, glm::vec3(0), Surface, 1.0f);

    // 0.125 s per frame at 9 frames per second moves the clock 1.125 frames per draw.
    state.deltaTime = 0.125;
    // Clock and image expected after the draw; frame -1 marks an object that shows no image of the
    // sequence.
    struct Step {
        SceneObject* object;
        double clock;
        int frame;
    };
    // Each row continues from the clock the previous one left, so the order matters: the second
    // screen goes on from 1.125 to 2.25, and the still object leaves it there.
    const Step steps[] = {
        {&first, 1.125, 1}, {&second, 2.25, 2}, {&still, 2.25, -1},
        {&first, 3.375, 3}, {&second, 0.0, 0},  // 4.5 reached the frame count: back to the first image, not to 0.5
        {&first, 1.125, 1},
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        SCOPED_TRACE(i);
        steps[i].object->draw(camera);
        EXPECT_DOUBLE_EQ(state.animationClock, steps[i].clock);
        if (steps[i].frame >= 0) {
            EXPECT_EQ(bound(GL_TEXTURE0), sequence.frames[steps[i].frame]);
        }
    }
}

// The camera inside a closed box sees only back faces: samples pass exactly when culling is off.
TEST_F(Drawing, TranslucentObjectsAreDrawnWithoutCullingAndRestoreIt) {
    ComplexCollisionObject box(room, shader, colour, &physics.world, glm::vec3(0), Surface, 1.0f);
    struct CullCase {
        const char* name;
        glm::vec3 eye;
        float alpha;
        bool cullBefore;
        bool visible;
        bool cullAfter;
    };
    // Both eye positions look along -z: from the origin out through the box, from z = 5 at its
    // outside. The last row starts with culling off, so a draw that always enabled it at the end
    // would fail.
    const CullCase cases[] = {
        {"opaque from inside", glm::vec3(0, 0, 0), 1.0f, true, false, true},
        {"translucent from inside", glm::vec3(0, 0, 0), 0.7f, true, true, true},
        {"opaque from outside", glm::vec3(0, 0, 5), 1.0f, true, true, true},
        {"opaque leaves culling alone", glm::vec3(0, 0, 0), 1.0f, false, true, false},
    };
    GLuint query = 0;
    glGenQueries(1, &query);
    glCullFace(GL_BACK);
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->followView = glm::lookAt(c.eye, c.eye + glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
        box.alpha = c.alpha;
        if (c.cullBefore)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // Depth left by an earlier case could reject this one's samples and make a visible box
        // count as hidden.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        box.draw(camera);
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint samples = 0;
        // Asking for the result waits until the GPU has finished counting, so the one query can be
        // reused in the next pass.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
        EXPECT_EQ(samples > 0, c.visible) << samples << " samples";
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, c.cullAfter);
    }
    glDeleteQueries(1, &query);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Drawing, NormalMapUnitFollowsTheObjectsToggle) {
    Texture normals("models/colour.png", false, 0);
    // Loaded from the same image as the normal map; the cases tell the two apart by texture id
    // alone.
    Texture sentinel("models/colour.png", false, 0);
    ComplexCollisionObject mapped(room, shader, colour, &physics.world, glm::vec3(0), Surface, 1.0f);
    mapped.setNormalMap(&normals);
    // Fatal, because the table below reads the default map's id.
    ASSERT_NE(mapped.defaultNormalMap, nullptr);
    ComplexCollisionObject plain(room, shader, colour, &physics.world, glm::vec3(0), Surface, 1.0f);
    struct MapCase {
        const char* name;
        SceneObject* object;
        bool mappingOn;
        GLuint expected;
    };
    const MapCase cases[] = {
        {"normal mapping on", &mapped, true, normals.id},
        {"normal mapping off: flat default", &mapped, false, mapped.defaultNormalMap->id},
        {"no normal map: unit 2 untouched", &plain, true, sentinel.id},
        {"no normal map, mapping off", &plain, false, sentinel.id},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebound in each pass, since a mapped draw replaces the sentinel and bound() leaves unit
        // 0 active. The draw therefore starts with unit 2 active and must select unit 0 itself for
        // the colour texture.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, sentinel.id);
        c.object->normalMappingOn = c.mappingOn;
        c.object->draw(camera);
        EXPECT_EQ(bound(GL_TEXTURE2), c.expected);
        EXPECT_EQ(bound(GL_TEXTURE0), colour->id);
        EXPECT_EQ(currentProgram(), 0u);
    }
}

TEST_F(Drawing, SkySphereLeavesItsProgramCurrent) {
    SkySphere sky(room, shader, colour);
    EXPECT_EQ(sky.transform.position, glm::vec3(0));
    EXPECT_EQ(sky.transform.scale, glm::vec3(1));
    // With no program current beforehand, only the draw can make the check below pass.
    glUseProgram(0);
    sky.draw(camera);
    EXPECT_EQ(currentProgram(), shader->program);
    EXPECT_EQ(bound(GL_TEXTURE0), colour->id);
    // GL puts off deleting a program while it is current, so none is left current for TearDown.
    glUseProgram(0);
}
