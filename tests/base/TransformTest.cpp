// Placement record: facing direction and the model matrix's order of scale, heading, roll and translation.
#include "base/Transform.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

namespace {

const glm::vec3 origin(0.0f);
const glm::vec3 unitScale(1.0f);

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

glm::vec3 apply(const glm::mat4& m, const glm::vec3& point) { return glm::vec3(m * glm::vec4(point, 1.0f)); }

TEST(Transform, FreshTransformIsIdentityFacingPlusX) {
    Transform t(origin, unitScale);
    EXPECT_EQ(t.getModel(), glm::mat4(1.0f));
    expectNear(t.getForward(), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST(Transform, ForwardFollowsHeadingAndIgnoresScale) {
    struct Case {
        float turn;
        glm::vec3 scale;
        glm::vec3 forward;
    };
    const float half = glm::half_pi<float>();
    const Case cases[] = {
        {half, unitScale, {0.0f, 0.0f, -1.0f}},  // right-handed turn about +y
        {-half, unitScale, {0.0f, 0.0f, 1.0f}},
        {glm::pi<float>(), unitScale, {-1.0f, 0.0f, 0.0f}},
        {half, {3.0f, 0.5f, 7.0f}, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        Transform t(origin, c.scale);
        t.turnAngle = c.turn;
        expectNear(t.getForward(), c.forward);
        EXPECT_NEAR(glm::length(t.getForward()), 1.0f, 1e-6f);
    }
}

TEST(Transform, ModelScalesThenTurnsThenTranslates) {
    Transform t(glm::vec3(10.0f, 1.0f, 0.0f), glm::vec3(2.0f, 3.0f, 4.0f));
    t.turnAngle = glm::half_pi<float>();
    // (1, 1, 1) scales to (2, 3, 4), turns to (4, 3, -2), moves to (14, 4, -2).
    expectNear(apply(t.getModel(), glm::vec3(1.0f)), glm::vec3(14.0f, 4.0f, -2.0f));
}

TEST(Transform, RollTurnsAboutTheSideAxisOfTheHeading) {
    const float quarter = glm::half_pi<float>();
    // Heading 0: the side axis is (0, 0, 1) wherever the object stands, so +x rolls up to +y.
    Transform wheel(glm::vec3(5.0f, -2.0f, 3.0f), unitScale);
    wheel.rollAngle = quarter;
    expectNear(apply(wheel.getModel(), glm::vec3(1.0f, 0.0f, 0.0f)) - wheel.position, glm::vec3(0.0f, 1.0f, 0.0f));

    // Heading pi/2: facing -z, the side axis is (1, 0, 0); the facing direction itself rolls up to +y.
    Transform turned(origin, unitScale);
    turned.turnAngle = quarter;
    turned.rollAngle = quarter;
    expectNear(apply(turned.getModel(), glm::vec3(1.0f, 0.0f, 0.0f)), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace
