// The shadow target on llvmpipe and the light's box and view.
#include "render/Mesh.h"
#include "render/ShadowLight.h"
#include "render/ShadowMap.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

// Compares all four components, w included. The tolerance covers float rounding in the matrix
// products.
void expectNear(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

TEST(ShadowMap, CreatesACompleteDepthComparisonTarget) {
    testsupport::glContext();
    // Both names are declared outside the inner block so that they can still be queried once the
    // shadow map is gone.
    GLuint framebuffer = 0;
    GLuint texture = 0;
    {
        // The block ends this object's life before the last checks, which then see what its
        // destructor released.
        ShadowMap shadowMap;
        testing::internal::CaptureStdout();
        // Success is reported by the return value, and nothing may be printed. The checks below
        // need a real target, so the test stops on failure.
        ASSERT_TRUE(shadowMap.create());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        framebuffer = shadowMap.framebuffer;
        texture = shadowMap.depthTexture;

        // The target stays bound for the caller.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), framebuffer);
        GLint attached = 0;
        // Asks which object is attached as depth, which proves that the framebuffer writes into
        // this very texture.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(static_cast<GLuint>(attached), texture);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        glBindTexture(GL_TEXTURE_2D, texture);
        struct Expected {
            GLenum parameter;
            GLint value;
        };
        // In comparison mode a shadow lookup returns the result of testing a reference depth
        // against the stored one, passing when it is less or equal. Linear filtering can then
        // blend neighbouring results into softer edges.
        const Expected parameters[] = {
            {GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE},
            {GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL},
            {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
            {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
            {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
            {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
        };
        for (const Expected& e : parameters) {
            GLint value = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, e.parameter, &value);
            EXPECT_EQ(value, e.value) << "parameter 0x" << std::hex << e.parameter;
        }
        GLint width = 0, height = 0, format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(width, ShadowMap::Size);
        EXPECT_EQ(height, ShadowMap::Size);
        EXPECT_EQ(format, GL_DEPTH_COMPONENT32F);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Made once behind the menu and asked for again as play begins: the target is kept, and made afresh only after
// a release.
TEST(ShadowMap, KeepsItsTargetUntilReleased) {
    testsupport::glContext();
    ShadowMap shadowMap;
    EXPECT_FALSE(shadowMap.ready());
    ASSERT_TRUE(shadowMap.create());
    const GLuint made = shadowMap.framebuffer;
    ASSERT_TRUE(shadowMap.create());
    EXPECT_EQ(shadowMap.framebuffer, made) << "a second create made another target";
    shadowMap.release();
    EXPECT_FALSE(shadowMap.ready());
    ASSERT_TRUE(shadowMap.create());
    EXPECT_TRUE(shadowMap.ready());
    EXPECT_TRUE(glIsFramebuffer(shadowMap.framebuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The target keeps last frame's casters to clear only where this frame's differ. The rooms' meshes are deleted
// at the room switch and at a new run while the target lives on, and a new mesh may well be given the memory of
// a deleted one: it is still another caster, whose place is cleared and drawn afresh. Here the new mesh is put in
// the deleted one's very memory, so that the reuse the allocator may or may not do is certain.
TEST(ShadowMap, AMeshInTheMemoryOfADeletedOneIsAnotherCaster) {
    testsupport::glContext();
    const std::string folder = testsupport::scratchDir();
    testsupport::writeBoxModel(folder + "/small.dae", {{glm::vec3(-1.0f), glm::vec3(1.0f)}});
    testsupport::writeBoxModel(folder + "/large.dae", {{glm::vec3(-3.0f), glm::vec3(3.0f)}});
    ShadowMap shadowMap;
    ASSERT_TRUE(shadowMap.create());
    // Ten units to the whole target: the large box covers texels 1433 to 2663 on each axis.
    const glm::mat4 lightMVP(0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f,
                             1.0f);

    alignas(Mesh) unsigned char memory[sizeof(Mesh)];
    Mesh* small = new (memory) Mesh(folder + "/small.dae");
    ASSERT_EQ(small->getEntries().size(), 1u);
    shadowMap.addCaster(*small, lightMVP);
    shadowMap.clearForCasters(true);
    shadowMap.finishCasters();
    small->~Mesh();

    Mesh* large = new (memory) Mesh(folder + "/large.dae");
    ASSERT_EQ(large->getEntries().size(), 1u);
    shadowMap.addCaster(*large, lightMVP);
    shadowMap.clearForCasters(true);
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    shadowMap.finishCasters();
    large->~Mesh();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    ASSERT_TRUE(scissored) << "the second frame clears only where the casters differ";
    EXPECT_LE(box[0], 1433);
    EXPECT_LE(box[1], 1433);
    EXPECT_GE(box[0] + box[2], 2663) << "cleared from x " << box[0] << ", " << box[2] << " texels wide";
    EXPECT_GE(box[1] + box[3], 2663) << "cleared from y " << box[1] << ", " << box[3] << " texels high";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ShadowLight, BoxAndViewOfTheGamesLight) {
    const glm::vec3 direction(-0.4f, -0.6f, 0.04f);
    ShadowLight light(direction);
    EXPECT_EQ(light.direction, direction);

    // The box: 45 units each side, from 10 units behind the eye (z = +10 in light view) to 20 ahead.
    expectNear(light.getProjection() * glm::vec4(-45.0f, -45.0f, 10.0f, 1.0f), glm::vec4(-1.0f, -1.0f, -1.0f, 1.0f));
    // Depth runs linearly from z = 10 at -1 to z = -20 at 1, so z = -5 lies in the middle at 0.
    expectNear(light.getProjection() * glm::vec4(45.0f, 45.0f, -20.0f, 1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));

    // The eye is the negated direction, looking at (0, 0, -5) with y up.
    const glm::mat4 view = light.view();
    expectNear(view * glm::vec4(-direction, 1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // From the eye (0.4, 0.6, -0.04) to the target is (-0.4, -0.6, -4.96), about 5.01 long. The
    // target must appear straight ahead at that distance, on the negative z axis.
    const float reach = glm::length(glm::vec3(0.0f, 0.0f, -5.0f) + direction);
    expectNear(view * glm::vec4(0.0f, 0.0f, -5.0f, 1.0f), glm::vec4(0.0f, 0.0f, -reach, 1.0f));
    // The view looks slightly downwards, so a step of 1 up in the world gives about 0.99 in view
    // y, not exactly 1. An upside-down view would give a negative value.
    EXPECT_GT((view * glm::vec4(-direction + glm::vec3(0.0f, 1.0f, 0.0f), 1.0f)).y, 0.9f);

    // The view comes first and the projection second, so the projection stands on the left.
    const glm::mat4 expected = light.getProjection() * view;
    const glm::mat4 actual = light.viewProjection();
    for (int c = 0; c < 4; ++c) expectNear(actual[c], expected[c]);
}

}  // namespace
