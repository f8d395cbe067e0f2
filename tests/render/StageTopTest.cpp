// The stage's top as an occluder of the sky: which surface it takes, and which sky triangles it may call hidden.
#include "render/StageTop.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "render/Mesh.h"
#include "support/TestSupport.h"

namespace {

// An L-shaped top at height 0 (the notch is x > 8, z > 8), its underside, and a small step at height 1: the step
// faces up too, but the L has the larger area. Faces run counter-clockwise seen from above.
const char* const StageModel =
    "v 0 0 0\nv 0 0 20\nv 8 0 20\nv 8 0 8\nv 20 0 8\nv 20 0 0\n"
    "v 0 -1 0\nv 20 -1 0\nv 20 -1 20\nv 0 -1 20\n"
    "v 2 1 2\nv 2 1 4\nv 4 1 4\nv 4 1 2\n"
    "f 1 2 3\nf 1 3 4\nf 1 4 5\nf 1 5 6\n"
    "f 7 8 9\nf 7 9 10\n"
    "f 11 12 13\nf 11 13 14\n";

class StageTopTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::glContext();
        path = testsupport::scratchDir() + "/stage.obj";
        testsupport::writeFile(path, StageModel);
    }

    /// A sky corner straight behind the point where the line from the eye crosses the top.
    static glm::vec3 behind(const StageTop::View& view, float x, float z) {
        return view.eye + 3.0f * (glm::vec3(x, 0.0f, z) - view.eye);
    }

    std::string path;
};

StageTop::View lookingDown(glm::vec3 eye, float radiansPerPixel = 1e-4f, float zNear = 0.01f) {
    return {eye, glm::vec3(0.0f, -1.0f, 0.0f), zNear, radiansPerPixel};
}

TEST_F(StageTopTest, TakesTheLargestUpwardFacingFlatSurfaceAndFollowsTheModel) {
    Mesh mesh(path);
    StageTop top;
    top.update(mesh, glm::mat4(1.0f));
    ASSERT_TRUE(top.found());
    EXPECT_FLOAT_EQ(top.height(), 0.0f);
    EXPECT_TRUE(top.cellOnTop(15.0f, 3.0f));
    EXPECT_TRUE(top.cellOnTop(3.0f, 15.0f));
    EXPECT_FALSE(top.cellOnTop(15.0f, 15.0f)) << "the notch";
    EXPECT_FALSE(top.cellOnTop(-1.0f, 3.0f)) << "beside the top";

    // Moved, the top is found again where the model puts it.
    top.update(mesh, glm::translate(glm::mat4(1.0f), glm::vec3(100.0f, 2.0f, 0.0f)));
    EXPECT_FLOAT_EQ(top.height(), 2.0f);
    EXPECT_TRUE(top.cellOnTop(115.0f, 3.0f));
    EXPECT_FALSE(top.cellOnTop(15.0f, 3.0f));
}

TEST_F(StageTopTest, CallsATriangleHiddenOnlyWhenEveryLineToItCrossesTheTopWellInside) {
    Mesh mesh(path);
    StageTop top;
    top.update(mesh, glm::mat4(1.0f));
    ASSERT_TRUE(top.found());
    const StageTop::View above = lookingDown({4.0f, 10.0f, 4.0f});

    struct Case {
        const char* what;
        StageTop::View view;
        glm::vec2 crossings[3];
        bool hidden;
    };
    const Case cases[] = {
        {"well inside one arm", above, {{2, 2}, {6, 2}, {4, 5}}, true},
        {"across both arms, inside", above, {{2, 2}, {18, 4}, {4, 18}}, false},  // its hull spans the notch
        {"corners on both arms, the notch between", above, {{7, 7}, {18, 7}, {7, 18}}, false},
        {"a corner beside the top", above, {{2, 2}, {6, 2}, {4, -0.5f}}, false},
        {"half a unit inside, thin margin", above, {{0.5f, 2}, {6, 2}, {4, 5}}, true},
        {"half a unit inside, a margin of more", lookingDown({4.0f, 10.0f, 4.0f}, 0.05f), {{0.5f, 2}, {6, 2}, {4, 5}},
         false},
        {"eye below the top", lookingDown({4.0f, -0.5f, 4.0f}), {{2, 2}, {6, 2}, {4, 5}}, false},
        {"crossings in front of the near plane", lookingDown({4.0f, 10.0f, 4.0f}, 1e-4f, 6.0f), {{2, 2}, {6, 2}, {4, 5}},
         false},
    };
    for (const Case& c : cases) {
        const StageTop::View& v = c.view;
        EXPECT_EQ(top.hides(v, behind(v, c.crossings[0].x, c.crossings[0].y), behind(v, c.crossings[1].x, c.crossings[1].y),
                            behind(v, c.crossings[2].x, c.crossings[2].y)),
                  c.hidden)
            << c.what;
    }

    // A corner above the top's height is never behind it, wherever the line points.
    glm::vec3 high = behind(above, 4.0f, 5.0f);
    high.y = 0.5f;
    EXPECT_FALSE(top.hides(above, behind(above, 2, 2), behind(above, 6, 2), high));
}

// A top with a slanted side, from (10, 20) to (20, 0), which no cell boundary follows: only the outline rule can
// take the cells it crosses off the top, while their centres may well lie on it. The diagonal from (0, 0) to
// (10, 20) is the seam between its two triangles, an inner edge that takes nothing off.
const char* const SlantedModel =
    "v 0 0 0\nv 0 0 20\nv 10 0 20\nv 20 0 0\n"
    "f 1 2 3\nf 1 3 4\n";

/// A point of the slanted side, from (10, 20) at 0 to (20, 0) at 1.
glm::vec2 onSlantedSide(float along) { return glm::vec2(10.0f, 20.0f) + along * glm::vec2(10.0f, -20.0f); }
/// The slanted side's normal pointing onto the top.
const glm::vec2 OntoTheTop = glm::normalize(glm::vec2(-2.0f, -1.0f));
/// A point of the seam, from (0, 0) at 0 to (10, 20) at 1.
glm::vec2 onSeam(float along) { return along * glm::vec2(10.0f, 20.0f); }

TEST_F(StageTopTest, ASlantedSideTakesTheCellsItCrossesOffTheTop) {
    testsupport::writeFile(path, SlantedModel);
    Mesh mesh(path);
    StageTop top;
    top.update(mesh, glm::mat4(1.0f));
    ASSERT_TRUE(top.found());

    // Points off the grid's corners (which fall on round numbers), where a cell's centre may lie on either side.
    const struct {
        const char* what;
        glm::vec2 (*place)(float);
        float inside;  ///< how far onto the top from the line
        bool onTop;
    } lines[] = {
        {"on the slanted side", onSlantedSide, 0.0f, false},
        {"half a unit inside the slanted side", onSlantedSide, 0.5f, true},
        {"half a unit outside the slanted side", onSlantedSide, -0.5f, false},
        {"on the seam", onSeam, 0.0f, true},
    };
    for (const auto& line : lines) {
        int wrong = 0;
        for (int i = 0; i < 39; ++i) {
            const glm::vec2 p = line.place((i + 0.3f) / 39.0f) + line.inside * OntoTheTop;
            if (top.cellOnTop(p.x, p.y) != line.onTop) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << line.what << ": of 39 points along it";
    }
}

TEST_F(StageTopTest, ATriangleTouchingASlantedSideIsNotHidden) {
    testsupport::writeFile(path, SlantedModel);
    Mesh mesh(path);
    StageTop top;
    top.update(mesh, glm::mat4(1.0f));
    ASSERT_TRUE(top.found());
    const StageTop::View above = lookingDown({8.0f, 10.0f, 8.0f});

    // Tiny triangles along each line, their first corner on it (or the given distance onto the top) and the others
    // a few thousandths further onto the top: far smaller than a cell, so that the cells along the line decide.
    const struct {
        const char* what;
        glm::vec2 (*place)(float);
        float inside;
        bool hidden;
    } lines[] = {
        {"a corner on the slanted side", onSlantedSide, 0.0f, false},
        {"half a unit inside the slanted side", onSlantedSide, 0.5f, true},
        {"across the seam", onSeam, 0.0f, true},
    };
    for (const auto& line : lines) {
        int wrong = 0;
        for (int i = 0; i < 39; ++i) {
            const glm::vec2 corner = line.place((i + 0.3f) / 39.0f) + line.inside * OntoTheTop;
            const glm::vec2 second = corner + 0.002f * OntoTheTop + glm::vec2(0.002f, -0.001f);
            const glm::vec2 third = corner + 0.002f * OntoTheTop - glm::vec2(0.002f, -0.001f);
            const bool hidden = top.hides(above, behind(above, corner.x, corner.y), behind(above, second.x, second.y),
                                          behind(above, third.x, third.y));
            if (hidden != line.hidden) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << line.what << ": of 39 triangles along it";
    }
}

TEST_F(StageTopTest, AMeshWithoutAnUpwardFacingFlatSurfaceHidesNothing) {
    // Only the underside, which faces down.
    testsupport::writeFile(path, "v 0 -1 0\nv 20 -1 0\nv 20 -1 20\nv 0 -1 20\nf 1 2 3\nf 1 3 4\n");
    Mesh mesh(path);
    StageTop top;
    top.update(mesh, glm::mat4(1.0f));
    EXPECT_FALSE(top.found());
    const StageTop::View v = lookingDown({4.0f, 10.0f, 4.0f});
    EXPECT_FALSE(top.hides(v, behind(v, 2, 2), behind(v, 6, 2), behind(v, 4, 5)));
}

}  // namespace
