// The sky drawn after the stage leaves out what the stage's top hides, and the picture stays the same to the byte.
// Views from all over the rock stage (low and high, near the edges, looking down, along and past the top) are
// drawn twice: stage then the whole sky, and stage then the sky without its hidden triangles. The renderer counts
// the triangles each sky draw hands it, so that a draw of more than it must shows even where the depth test keeps
// the picture the same.
#include "scene/SkySphere.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "base/Transform.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/StageTop.h"
#include "render/Texture.h"
#include "support/TestSupport.h"
#include "view/Camera.h"

namespace {

constexpr int Width = 400, Height = 300;

/// A colour and a 24-bit depth target of the window's formats, bound while it lives.
struct Target {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    Target() {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width, Height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        glViewport(0, 0, Width, Height);
    }
    ~Target() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        glDeleteFramebuffers(1, &framebuffer);
    }
    std::vector<unsigned char> pixels() const {
        std::vector<unsigned char> data(static_cast<size_t>(Width) * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
        return data;
    }
};

TEST(SkySphere, LeavingOutWhatTheStageTopHidesChangesNoPixel) {
    if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    testsupport::glContext();
    Target target;
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    Mesh guitar("./res/BLENDER/Guitar/guitar.dae");
    Mesh skyMesh("./res/BLENDER/Skybox/skyshpere.dae");
    Shader shader("./shader/textureShader");
    Texture guitarTexture("./res/BLENDER/Guitar/guitartexture.jpg", false, 0);
    Texture skyTexture("./res/BLENDER/Skybox/rockconcert.jpg", false, 0);
    SkySphere sky(&skyMesh, &shader, &skyTexture);
    const Transform stagePlace(glm::vec3(0.0f), glm::vec3(1.0f));
    StageTop top;
    top.update(guitar, stagePlace.getModel());
    ASSERT_TRUE(top.found());

    // The game's lens: the same angle, near and far planes.
    Camera camera(glm::vec3(0.0f), 45.0f, static_cast<float>(Width) / Height, 0.01f, 1200.0f, 0.0f, 0.0f);
    camera.followMode = false;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    auto drawStage = [&] {
        glClearColor(0.0f, 0.12f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shader.useWith(guitarTexture.id);
        shader.update(stagePlace, camera, 1.0f);
        guitar.draw();
    };

    size_t skyTriangles = 0;
    for (const MeshEntry* entry : skyMesh.getEntries()) skyTriangles += entry->indices.size() / 3;
    testsupport::TrianglesDrawn counted;

    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-28.0f, 48.0f), z(-20.0f, 8.0f), height(0.02f, 25.0f),
        yaw(-3.2f, 3.2f), pitch(-0.2f, 1.4f);
    int views = 0, differing = 0;
    size_t drawnWhole = 0, drawnCulled = 0;
    for (int i = 0; i < 60; ++i) {
        // Mostly low, as the follow camera flies; now and then high above.
        const float h = i % 4 == 0 ? height(random) : 0.02f + height(random) / 10.0f;
        camera.freePosition = glm::vec3(x(random), h, z(random));
        camera.yaw = yaw(random);
        camera.pitch = pitch(random);

        drawStage();
        counted.begin();
        sky.draw(&camera);
        const unsigned whole = counted.end();
        const std::vector<unsigned char> wholePicture = target.pixels();
        drawStage();
        counted.begin();
        sky.drawUnhidden(&camera, top, StageTop::seenBy(camera, Height));
        const unsigned culled = counted.end();
        const std::vector<unsigned char> culledPicture = target.pixels();
        ++views;
        if (wholePicture != culledPicture) ADD_FAILURE() << "view " << i << " differs";
        differing += wholePicture != culledPicture;
        EXPECT_EQ(whole, skyTriangles) << "view " << i << ": the whole sky";
        EXPECT_LE(culled, whole) << "view " << i << ": the culled sky drew more than the whole one";
        drawnWhole += whole;
        drawnCulled += culled;
    }
    EXPECT_EQ(differing, 0) << "of " << views << " views";
    // The comparison means something only if triangles were left out: over these views more than a tenth.
    EXPECT_LT(drawnCulled, drawnWhole - drawnWhole / 10) << drawnCulled << " of " << drawnWhole << " drawn";
    std::printf("%zu of %zu sky triangles drawn over %d views\n", drawnCulled, drawnWhole, views);
}

}  // namespace
