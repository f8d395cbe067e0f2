// Particle bursts: emission counts, slot reuse, dying, and the instanced draw with a small particle shader.
#include "base/GameState.h"
#include "render/ParticleSystem.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "support/TestSupport.h"
#include "view/Camera.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Camera-facing quads, enlarged so that a few of them cover pixels of a small target; opaque white.
const char* const particleVertex =
    "#version 330 core\n"
    "in vec3 particle_squareVertices;\n"
    "in vec4 particle_xyzs;\n"
    "in vec4 particle_color;\n"
    "uniform vec3 CameraRight_worldspace;\n"
    "uniform vec3 CameraUp_worldspace;\n"
    "uniform mat4 VP;\n"
    "out vec4 tint;\n"
    "void main() {\n"
    "  float side = 0.2 + particle_xyzs.w;\n"
    "  vec3 corner = particle_xyzs.xyz + (CameraRight_worldspace * particle_squareVertices.x\n"
    "                + CameraUp_worldspace * particle_squareVertices.y) * side;\n"
    "  tint = vec4(1.0, 1.0, 1.0, 1.0 + 0.0 * particle_color.a);\n"
    "  gl_Position = VP * vec4(corner, 1.0);\n"
    "}\n";
// The texture is read at one fixed point, so the quads need no texture coordinates.
const char* const particleFragment =
    "#version 330 core\n"
    "in vec4 tint;\n"
    "uniform sampler2D diffuse_texture;\n"
    "out vec4 colour;\n"
    "void main() { colour = tint * texture(diffuse_texture, vec2(0.5)); }\n";

// Both points lie straight ahead of the camera, 3 and 8 units away. The 5 units between them keep
// a particle from counting as near both.
const glm::vec3 nearPoint(0.0f, 0.0f, -3.0f);
const glm::vec3 farPoint(0.0f, 0.0f, -8.0f);

/// At the origin looking down -z (follow mode with an identity view).
Camera axisCamera() { return Camera(glm::vec3(0.0f), glm::half_pi<float>(), 1.0f, 0.1f, 100.0f, 0.0f, 0.0f); }

// A life of exactly 0 counts as dead.
int aliveCount(const ParticleSystem& system) {
    int alive = 0;
    for (int i = 0; i < system.maxParticles; ++i) alive += system.particles[i].life > 0.0f;
    return alive;
}

// Particles move after they are emitted, so this count only tells where they came from while they
// are young; the tests use it after steps of at most 0.05 s.
int aliveNear(const ParticleSystem& system, const glm::vec3& point) {
    int near = 0;
    for (int i = 0; i < system.maxParticles; ++i) {
        const Particle& p = system.particles[i];
        near += p.life > 0.0f && glm::length(p.pos - point) < 0.5f;
    }
    return near;
}

// Gives each test a fresh particle system with its own small shader and texture. A test drives it
// through step(), which emits, ages, sorts, uploads and draws in one update, and then reads the
// system's public fields or the GL state.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context has to exist before the system makes its GL objects. The glGetError after it
        // drops an error left from before, so that later checks see only this test's own.
        testsupport::glContext();
        glGetError();
        state.reset();
        // The system loads its shader and texture from fixed relative paths: give it a folder that has them.
        const fs::path dir = testsupport::scratchDir();
        fs::create_directories(dir / "shader");
        fs::create_directories(dir / "res/BLENDER/ParticleSystem");
        testsupport::writeFile((dir / "shader/particleShader.vs").string(), particleVertex);
        testsupport::writeFile((dir / "shader/particleShader.fs").string(), particleFragment);
        testsupport::writePng((dir / "res/BLENDER/ParticleSystem/white.png").string(), 2, 2, 4, 255);
        const fs::path previous = fs::current_path();
        // The working directory belongs to the whole process, so it is changed only around the
        // constructor and put back straight after.
        fs::current_path(dir);
        testing::internal::CaptureStderr();
        system = new ParticleSystem();
        loadMessages = testing::internal::GetCapturedStderr();
        fs::current_path(previous);
        // The buffers are made by a call of their own, which has to come before the first step.
        system->initBuffers();
    }
    void TearDown() override {
        // The pointer may already be null here, after the destructor test; deleting null does
        // nothing.
        delete system;
        state.reset();
    }

    // The time step reaches the update through the global state, not as an argument, so it has to
    // be set first.
    void step(double dt, const glm::vec3& point, bool shortLife) {
        state.deltaTime = dt;
        system->update(camera, point, shortLife);
    }

    ParticleSystem* system = nullptr;
    std::string loadMessages;
    Camera camera = axisCamera();
};

TEST_F(ParticleSystemTest, StartsWithEveryStoreAndBufferAndNoMessage) {
    EXPECT_EQ(loadMessages, "");
    EXPECT_EQ(system->maxParticles, 100);
    EXPECT_EQ(aliveCount(*system), 0);
    // A dead slot has distance -1, below any real distance, so it sorts behind every living
    // particle.
    for (int i = 0; i < system->maxParticles; ++i) EXPECT_EQ(system->particles[i].cameraDistance, -1.0f);
    struct Buffer {
        GLuint name;
        GLint bytes;
    };
    // The quad is 4 corners of 3 floats, 48 bytes. For 100 particles, position and size take 4
    // floats each, 1600 bytes, and the colour 4 bytes each, 400.
    for (const Buffer& b : {Buffer{system->billboardBuffer, 48}, Buffer{system->positionBuffer, 1600},
                            Buffer{system->colorBuffer, 400}}) {
        glBindBuffer(GL_ARRAY_BUFFER, b.name);
        GLint bytes = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        EXPECT_EQ(bytes, b.bytes);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_NE(system->vertexArray, 0u);
}

TEST_F(ParticleSystemTest, EmissionIsTenThousandPerSecondCappedAt160) {
    struct Case {
        double dt;
        int emitted, drawn;
    };
    // 0.05 s asks for 500: 160 are emitted, the first 100 fill the slots and the rest restart slot 0.
    const Case cases[] = {{0.05, 160, 100}, {0.001, 10, 10}, {0.0159, 159, 100}, {0.00009, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // Each row needs a fresh system, or the particles still alive from the row before would
        // add to its count.
        TearDown();
        SetUp();
        step(c.dt, nearPoint, false);
        EXPECT_EQ(system->lastEmittedCount, c.emitted);
        EXPECT_EQ(system->lastDrawnCount, c.drawn);
        EXPECT_EQ(aliveCount(*system), c.drawn);
        EXPECT_EQ(aliveNear(*system, nearPoint), c.drawn);
    }
}

TEST_F(ParticleSystemTest, FreshSlotsAreTakenInOrder) {
    step(0.001, nearPoint, false);
    // 0.001 s emits ten particles, which take slots 0 to 9.
    EXPECT_EQ(system->lastUsedParticle, 9);
    // Dead slots sort last after the update, so the next free slot is found after the ten living ones.
    EXPECT_EQ(system->findFreeParticle(), 10);
}

TEST_F(ParticleSystemTest, StartedOverItSparklesAgainAsItFirstDid) {
    // Both bursts compared below follow a startOver(), so they begin from the same state.
    system->startOver();
    step(0.005, nearPoint, false);
    // A copy, because the steps below overwrite the system's own array.
    const std::vector<Particle> first(system->particles, system->particles + system->maxParticles);
    // More bursts use up more of the random sequence, as the rest of a run does.
    step(0.005, farPoint, true);
    system->startOver();
    EXPECT_EQ(aliveCount(*system), 0);
    step(0.005, nearPoint, false);
    // All 100 slots are compared, the 50 dead ones too, and exactly: the same random numbers
    // through the same sums give the same floats.
    for (int i = 0; i < system->maxParticles; ++i) {
        SCOPED_TRACE(i);
        const Particle& p = system->particles[i];
        EXPECT_EQ(p.pos, first[i].pos);
        EXPECT_EQ(p.speed, first[i].speed);
        EXPECT_EQ(p.life, first[i].life);
        EXPECT_EQ(p.size, first[i].size);
        const Particle& q = first[i];
        // As ints the four channels are compared at once and a failure prints them as numbers.
        EXPECT_EQ(std::vector<int>({p.r, p.g, p.b, p.a}), std::vector<int>({q.r, q.g, q.b, q.a}));
    }
}

TEST_F(ParticleSystemTest, WithEverySlotAliveOnlySlotZeroIsRestarted) {
    step(0.05, nearPoint, false);
    ASSERT_EQ(aliveCount(*system), 100);
    const int lastUsed = system->lastUsedParticle;
    // With no dead slot left, the search falls back to slot 0.
    EXPECT_EQ(system->findFreeParticle(), 0);

    step(0.001, farPoint, false);
    EXPECT_EQ(system->lastEmittedCount, 10);
    EXPECT_EQ(system->lastDrawnCount, 100);
    // All ten new particles go into slot 0, each over the one before, so one is left at the far
    // point and 99 of the old ones stay.
    EXPECT_EQ(aliveNear(*system, farPoint), 1);
    EXPECT_EQ(aliveNear(*system, nearPoint), 99);
    // The fallback to slot 0 does not move the last used slot, neither in the direct call above
    // nor in the ten of the step.
    EXPECT_EQ(system->lastUsedParticle, lastUsed);
}

TEST_F(ParticleSystemTest, AStepAsLongAsTheLifeKillsEverything) {
    struct Case {
        double earlierDt, dt;
        bool shortLife;
    };
    // New particles are aged in the very step that emits them. A step of 1.5 s therefore fills the
    // slots and also uses up a short life of 1.5 s; a long life is used up by 3 s.
    const Case cases[] = {
        {0.01, 1.5, true},   // the new particles end with exactly 0 left
        {0.01, 2.0, true},
        {0.001, 3.0, false},
        {0.0, 1.5, true},    // a fresh system: all 100 slots run out in their first step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.earlierDt << " then " << c.dt);
        TearDown();
        SetUp();
        step(c.earlierDt, nearPoint, c.shortLife);
        step(c.dt, nearPoint, c.shortLife);
        EXPECT_EQ(system->lastDrawnCount, 0);
        EXPECT_EQ(aliveCount(*system), 0);
        for (int i = 0; i < system->maxParticles; ++i) EXPECT_EQ(system->particles[i].cameraDistance, -1.0f);
        // Every slot, including one that ran out at exactly 0, is free again.
        step(0.001, nearPoint, c.shortLife);
        // In the last row every slot ended at exactly 0. If such slots counted as taken, all ten
        // would land in slot 0 and one would be drawn.
        EXPECT_EQ(system->lastDrawnCount, 10);
    }
}

TEST_F(ParticleSystemTest, SortsFarToNearAndUploadsTheSurvivors) {
    step(0.001, farPoint, false);
    step(0.001, nearPoint, false);
    ASSERT_EQ(system->lastDrawnCount, 20);
    // The dead slots at -1 are part of this order, so the 20 living particles fill indices 0 to
    // 19.
    for (int i = 1; i < system->maxParticles; ++i) {
        EXPECT_GE(system->particles[i - 1].cameraDistance, system->particles[i].cameraDistance) << i;
    }
    EXPECT_EQ(aliveNear(*system, farPoint), 10);
    // The far burst comes first and the near one last; the tolerance allows for the little they
    // moved in steps of a millisecond.
    EXPECT_NEAR(system->particles[0].cameraDistance, 8.0f, 0.1f);
    EXPECT_NEAR(system->particles[19].cameraDistance, 3.0f, 0.1f);

    std::vector<float> uploaded(4 * 20);
    glBindBuffer(GL_ARRAY_BUFFER, system->positionBuffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, uploaded.size() * sizeof(float), uploaded.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Read back from the buffer itself, so this checks the upload and not just the array it came
    // from. Only the first 20 particles, 80 floats, are compared.
    EXPECT_EQ(uploaded, std::vector<float>(system->positionSizeData, system->positionSizeData + 4 * 20));
    for (int i = 0; i < 20; ++i) {
        // Each particle has four floats, x, y, z and size, so the size of particle 2 is at index
        // 11.
        float size = uploaded[4 * i + 3];
        EXPECT_GE(size, 0.0f);
        EXPECT_LT(size, 0.05f);
    }
}

TEST_F(ParticleSystemTest, DrawsCameraFacingQuadsWithOneVertexArrayForItsLife) {
    // A small colour target of our own, so the pixels do not depend on the hidden window's framebuffer.
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 32, 32);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 32, 32);
    glDisable(GL_DEPTH_TEST);
    // Counts the pixels whose red is above 200: the white quads pass and the black background does
    // not.
    auto litPixels = [] {
        std::vector<unsigned char> pixels(32 * 32 * 4);
        glReadPixels(0, 0, 32, 32, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] > 200;
        return lit;
    };

    const GLuint vertexArray = system->vertexArray;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    step(0.001, nearPoint, false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(litPixels(), 0);
    // The update leaves blending switched on.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    // Nothing alive: nothing drawn, and still the same vertex array.
    glClear(GL_COLOR_BUFFER_BIT);
    // 3 s is a whole long life, so the ten old particles and those emitted in this step are all
    // gone before the draw.
    step(3.0, nearPoint, false);
    EXPECT_EQ(system->lastDrawnCount, 0);
    EXPECT_EQ(litPixels(), 0);
    EXPECT_EQ(system->vertexArray, vertexArray);
    // The update leaves its vertex array bound, even when it draws nothing.
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), vertexArray);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The bindings are undone before the target is deleted, and before TearDown deletes the
    // system's own objects.
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
}

TEST_F(ParticleSystemTest, DestructorReleasesEveryGlObject) {
    step(0.001, nearPoint, false);  // a vertex array becomes an object at its first bind
    glBindVertexArray(0);
    glUseProgram(0);  // a program still in use is only flagged for deletion
    ASSERT_TRUE(glIsVertexArray(system->vertexArray));
    // The names are copied out first, since the members holding them are gone after the delete.
    const GLuint buffers[3] = {system->billboardBuffer, system->positionBuffer, system->colorBuffer};
    const GLuint vertexArray = system->vertexArray;
    const GLuint program = system->shader->program;
    const GLuint texture = system->texture->id;
    delete system;
    // Null keeps TearDown from deleting the system a second time.
    system = nullptr;
    for (GLuint buffer : buffers) EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_FALSE(glIsVertexArray(vertexArray));
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
