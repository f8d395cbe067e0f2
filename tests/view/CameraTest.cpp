// The chase camera's eye rules, free mode, the overlay's eye at the origin, and the six frustum planes with the
// doubled-radius sphere test.
#include "base/GameState.h"
#include "base/Transform.h"
#include "view/Camera.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace {

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// The camera start-up builds.
Camera gameCamera() { return Camera(glm::vec3(-4.0f, 1.0f, 0.0f), 45.0f, 1.5f, 0.01f, 1200.0f, 45.0f, 0.0f); }

/// Follow mode with an identity view: at the origin looking down -z, a 90 degree square frustum from 1 to 10.
Camera axisCamera() { return Camera(glm::vec3(0.0f), glm::half_pi<float>(), 1.0f, 1.0f, 10.0f, 0.0f, 0.0f); }

Transform at(const glm::vec3& position) { return Transform(position, glm::vec3(1.0f)); }

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { state.reset(); }
    void TearDown() override { state.reset(); }
};

TEST_F(CameraTest, FollowKeepsBearingAtDistanceAndHeight) {
    struct Case {
        glm::vec3 eye, target, expectedEye;
    };
    const Case cases[] = {
        {{-4.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-2.0f, 1.0f, 0.0f}},
        // The eye's own height does not matter; only the horizontal bearing is kept (here along -z).
        {{3.0f, 9.0f, 10.0f}, {3.0f, 2.0f, 4.0f}, {3.0f, 3.0f, 6.0f}},
        // Closer than followDistance: pushed back out along the same bearing (3-4-5 triangle).
        {{0.0f, 0.0f, 0.0f}, {0.6f, 0.0f, 0.8f}, {-0.6f, 1.0f, -0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
        Camera camera = gameCamera();
        camera.eye = c.eye;
        camera.follow(at(c.target));
        expectNear(camera.eye, c.expectedEye);
        // The chase view looks from the eye at the target.
        glm::vec3 targetInView(camera.view() * glm::vec4(c.target, 1.0f));
        EXPECT_NEAR(targetInView.x, 0.0f, 1e-5f);
        EXPECT_NEAR(targetInView.y, 0.0f, 1e-5f);
        EXPECT_LT(targetInView.z, 0.0f);
    }
}

TEST_F(CameraTest, FollowWithTargetStraightBelowKeepsThePreviousEyeAndView) {
    Camera camera = gameCamera();
    camera.follow(at(glm::vec3(0.0f)));
    const glm::vec3 eye = camera.eye;
    const glm::mat4 view = camera.followView;
    camera.follow(at(glm::vec3(eye.x, -3.0f, eye.z)));
    EXPECT_EQ(camera.eye, eye);
    EXPECT_EQ(camera.followView, view);
    // The next frame with a bearing chases again.
    camera.follow(at(glm::vec3(eye.x + 1.0f, 0.0f, eye.z)));
    expectNear(camera.eye, glm::vec3(eye.x - 1.0f, 1.0f, eye.z));
}

TEST_F(CameraTest, PlaceBehindUsesTheTargetsFacing) {
    Camera camera = gameCamera();
    Transform target = at(glm::vec3(1.0f, 0.0f, 1.0f));
    target.turnAngle = glm::half_pi<float>();  // facing -z
    camera.placeBehind(target);
    expectNear(camera.eye, glm::vec3(1.0f, 1.0f, 3.0f));
    expectNear(glm::vec3(camera.view() * glm::vec4(target.position, 1.0f)),
               glm::vec3(0.0f, 0.0f, -std::sqrt(5.0f)));
}

/// The signed angle over the floor from where the eye looks at the target to where the target faces.
float angleBehind(const Camera& camera, const Transform& target) {
    const glm::vec3 bearing = target.position - camera.eye, facing = target.getForward();
    return std::atan2(bearing.x * facing.z - bearing.z * facing.x, bearing.x * facing.x + bearing.z * facing.z);
}

TEST_F(CameraTest, TheBehindCameraSwingsRoundBehindATurnedVehicleTheShortWayAndSmoothly) {
    // The vehicle faces +x with the eye behind it, then turns by `turn`; the eye follows it round.
    const float turns[] = {glm::half_pi<float>(), -glm::half_pi<float>(), 2.9f, -2.9f, 0.3f};
    for (float turn : turns) {
        SCOPED_TRACE(turn);
        Camera camera = gameCamera();
        Transform target = at(glm::vec3(3.0f, 0.5f, -1.0f));
        camera.placeBehind(target);
        target.turnAngle = turn;
        const float gap = angleBehind(camera, target);
        ASSERT_NEAR(std::fabs(gap), std::fabs(turn), 1e-4f);

        camera.followBehind(target, 1.0f / 60.0f);
        const float afterOne = angleBehind(camera, target);
        EXPECT_GT(afterOne * gap, 0.0f) << "turned the long way round, or past the facing";
        EXPECT_LT(std::fabs(afterOne), std::fabs(gap)) << "did not turn towards the facing";
        EXPECT_GT(std::fabs(afterOne), 0.9f * std::fabs(gap)) << "jumped rather than swung";
        for (int frame = 1; frame < 180; ++frame) camera.followBehind(target, 1.0f / 60.0f);
        EXPECT_NEAR(angleBehind(camera, target), 0.0f, 1e-3f) << "not behind the vehicle after three seconds";
        Camera placed = gameCamera();
        placed.placeBehind(target);
        expectNear(camera.eye, placed.eye, 1e-2f);
        // The leash's own rules stay: its distance over the floor and its height.
        const glm::vec3 offset = target.position - camera.eye;
        EXPECT_NEAR(std::hypot(offset.x, offset.z), camera.followDistance, 1e-4f);
        EXPECT_NEAR(camera.eye.y, target.position.y + camera.followHeight, 1e-5f);
    }
}

TEST_F(CameraTest, TheBehindCameraTurnsAlikeAtAnyFrameRateAndNotAtAllInNoTime) {
    Transform target = at(glm::vec3(0.0f));
    Camera at60 = gameCamera(), at144 = gameCamera(), still = gameCamera();
    for (Camera* camera : {&at60, &at144, &still}) camera->placeBehind(target);
    target.turnAngle = 1.2f;
    for (int frame = 0; frame < 30; ++frame) at60.followBehind(target, 1.0f / 60.0f);
    for (int frame = 0; frame < 72; ++frame) at144.followBehind(target, 1.0f / 144.0f);
    expectNear(at60.eye, at144.eye, 1e-4f);
    const glm::vec3 before = still.eye;
    still.followBehind(target, 0.0f);
    expectNear(still.eye, before);
    // The follow camera of old stays on its leash: the turn alone does not move it.
    Camera leash = gameCamera();
    leash.placeBehind(at(glm::vec3(0.0f)));
    const glm::vec3 leashEye = leash.eye;
    leash.follow(target);
    expectNear(leash.eye, leashEye);
}

TEST_F(CameraTest, FreeModeFliesFromItsOwnPositionAndFollowModeReturnsAtOnce) {
    Camera camera = gameCamera();
    camera.follow(at(glm::vec3(0.0f)));
    const glm::mat4 chase = camera.view();

    camera.followMode = false;
    camera.yaw = glm::half_pi<float>();
    camera.pitch = 0.0f;
    camera.move(glm::vec3(1.0f, 0.0f, 0.0f));
    expectNear(camera.position(), glm::vec3(3.0f, 5.0f, 2.0f));
    expectNear(camera.eye, glm::vec3(-2.0f, 1.0f, 0.0f));
    // Yaw pi/2 turns the view so that the camera looks along +x, with its right along +z.
    expectNear(camera.forward(), glm::vec3(1.0f, 0.0f, 0.0f));
    expectNear(camera.right(), glm::vec3(0.0f, 0.0f, 1.0f));
    expectNear(glm::vec3(camera.view() * glm::vec4(5.0f, 5.0f, 2.0f, 1.0f)), glm::vec3(0.0f, 0.0f, -2.0f));

    camera.follow(at(glm::vec3(0.0f)));  // keeps running in free mode
    camera.followMode = true;
    EXPECT_EQ(camera.view(), chase);
}

TEST_F(CameraTest, FrustumPlanesAreRightLeftBottomTopFarNearAndNormalised) {
    Camera camera = axisCamera();
    camera.updateFrustum();
    const float s = std::sqrt(0.5f);
    const glm::vec4 expected[6] = {
        {-s, 0.0f, -s, 0.0f},       // right: x = -z, inside towards -x
        {s, 0.0f, -s, 0.0f},        // left
        {0.0f, s, -s, 0.0f},        // bottom
        {0.0f, -s, -s, 0.0f},       // top
        {0.0f, 0.0f, 1.0f, 10.0f},  // far: z = -10
        {0.0f, 0.0f, -1.0f, -1.0f}, // near: z = -1
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(state.frustumPlanes[i][k], expected[i][k], 1e-5f);
    }
}

TEST_F(CameraTest, SphereMarginIsTwiceTheRadius) {
    Camera camera = axisCamera();
    camera.updateFrustum();
    struct Case {
        glm::vec3 centre;
        float radius;
        bool visible;
    };
    const Case cases[] = {
        // 1.5 beyond the far plane: a margin of 2 keeps it, a margin of 1.4 does not.
        {{0.0f, 0.0f, -11.5f}, 1.0f, true},
        {{0.0f, 0.0f, -11.5f}, 0.7f, false},
        // 1.5 beyond the right plane.
        {{5.0f + 1.5f * std::sqrt(2.0f), 0.0f, -5.0f}, 1.0f, true},
        {{5.0f + 1.5f * std::sqrt(2.0f), 0.0f, -5.0f}, 0.7f, false},
        // Radius 0 (a mesh of size 0): visible only strictly inside every plane.
        {{0.0f, 0.0f, -2.0f}, 0.0f, true},
        {{0.0f, 0.0f, -1.0f}, 0.0f, false},
        {{0.0f, 0.0f, -0.5f}, 0.0f, false},
        // Behind the camera, far beyond the near plane, even a big sphere is out.
        {{0.0f, 0.0f, 30.0f}, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.z << " r " << c.radius);
        EXPECT_EQ(camera.sphereInFrustum(c.centre, c.radius), c.visible);
    }
}

TEST_F(CameraTest, FrustumFollowsTheCurrentView) {
    // The game's camera behind a player at the origin: the player is in view, a point behind the eye is not.
    Camera camera = gameCamera();
    camera.follow(at(glm::vec3(0.0f)));
    camera.updateFrustum();
    EXPECT_TRUE(camera.sphereInFrustum(glm::vec3(0.0f), 0.0f));
    EXPECT_FALSE(camera.sphereInFrustum(glm::vec3(-10.0f, 1.0f, 0.0f), 0.0f));
    for (const glm::vec4& plane : state.frustumPlanes) EXPECT_NEAR(glm::length(glm::vec3(plane)), 1.0f, 1e-5f);
}

TEST_F(CameraTest, OverlayMovesOnlyTheCurrentModesPositionToTheOriginAndBack) {
    for (bool followMode : {true, false}) {
        SCOPED_TRACE(followMode ? "follow camera" : "free camera");
        Camera camera = gameCamera();
        camera.followMode = followMode;
        camera.eye = glm::vec3(1.0f, 2.0f, 3.0f);
        camera.freePosition = glm::vec3(-4.0f, 5.0f, -6.0f);
        const glm::vec3 current = followMode ? camera.eye : camera.freePosition;
        const glm::vec3 other = followMode ? camera.freePosition : camera.eye;

        const glm::vec3 before = camera.enterOverlay();
        EXPECT_EQ(before, current);
        EXPECT_EQ(camera.position(), glm::vec3(0.0f));
        EXPECT_EQ(followMode ? camera.freePosition : camera.eye, other) << "the other mode's position moved";

        camera.leaveOverlay(before);
        EXPECT_EQ(camera.eye, followMode ? current : other);
        EXPECT_EQ(camera.freePosition, followMode ? other : current);
    }
}

}  // namespace
