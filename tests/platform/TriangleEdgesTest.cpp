// The browser's wireframe draws TriangleEdges' lists with GL_LINES where the desktop sets the polygon mode to
// lines. Both are drawn here on the desktop's renderer, under each face-culling state and a perspective that
// puts triangles beside, across and behind the eye: the pictures must be the same, pixel for pixel.
#include "platform/TriangleEdges.h"

#include "support/TestSupport.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Draws one mesh twice into an offscreen framebuffer, first as triangles in line polygon mode,
// then as GL_LINES from the index list that TriangleEdges makes, and compares the two pictures
// byte for byte. SetUp builds the framebuffer, the program and the mesh, and keeps the mesh in
// positions and corners as well as in GL buffers, because the list is made on the CPU. useView()
// has to come before either picture: it gives one matrix both to the shader and to mvp, from which
// edgeLines() has the culling decided. The last test checks a list without drawing it.
constexpr int Width = 160;
constexpr int Height = 120;

// Location 0 has to match the attribute that SetUp points at positionBuffer. Both pictures go
// through this one program, so a difference between them comes from the primitives drawn.
const char* const VertexSource =
    "#version 330 core\n"
    "layout(location = 0) in vec3 position;\n"
    "uniform mat4 MVP;\n"
    "void main() { gl_Position = MVP * vec4(position, 1.0); }\n";
// One flat colour: a pixel tells whether a line covered it, not which line. Its red of 1.0 reads
// back as 255, which is what lit() looks for.
const char* const FragmentSource =
    "#version 330 core\n"
    "out vec4 colour;\n"
    "void main() { colour = vec4(1.0, 0.5, 0.25, 1.0); }\n";

// The null length makes GL read the source up to its terminating zero. The caller owns the shader
// returned and deletes it after linking.
GLuint compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// GoogleTest builds a new fixture for each test, so positions and corners are empty when SetUp
// starts adding vertices.
class TriangleEdgesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::glContext();
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // The viewport, the renderbuffers and the array in read() have to agree on Width and
        // Height, or the comparison would miss part of the picture.
        glViewport(0, 0, Width, Height);

        program = glCreateProgram();
        GLuint stages[2] = {compile(GL_VERTEX_SHADER, VertexSource), compile(GL_FRAGMENT_SHADER, FragmentSource)};
        for (GLuint stage : stages) glAttachShader(program, stage);
        glLinkProgram(program);
        // A shader still attached is just marked here; GL frees it together with the program.
        for (GLuint stage : stages) glDeleteShader(stage);
        glUseProgram(program);

        // A ring of quads around the eye, both windings, some reaching behind it, and a fan in front:
        // every vertex its own, as the game's meshes have them.
        for (int q = 0; q < 12; ++q) {
            // The step 0.5236 is about a twelfth of a full turn, so the twelve quads go round
            // once. Each spans 0.4 and leaves a gap of about 0.12. At yaw 0 the eye looks along
            // -z: q = 0 starts straight ahead, q = 6 straight behind.
            const float a0 = q * 0.5236f, a1 = a0 + 0.4f;
            // The radius cycles through 2.0, 2.3 and 2.6 while the half height grows from 0.6 to
            // 1.7, so neighbours differ in depth and in outline.
            const float r = 2.0f + 0.3f * (q % 3), h = 0.6f + 0.1f * q;
            const glm::vec3 p[4] = {{r * std::sin(a0), -h, -r * std::cos(a0)}, {r * std::sin(a1), -h, -r * std::cos(a1)},
                                    {r * std::sin(a1), h, -r * std::cos(a1)}, {r * std::sin(a0), h, -r * std::cos(a0)}};
            // Odd quads list the same two triangles, split along the same diagonal, in the
            // opposite winding. That gives both kinds of culling something to drop and something
            // to keep.
            const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
            for (int k : order[q % 2]) addVertex(p[k]);
        }
        // The step of 0.7 is wider than a blade's 0.6, so neighbouring blades meet at the apex
        // alone. The eight end before a full turn and do not overlap.
        for (int t = 0; t < 8; ++t) {
            const float a = t * 0.7f;
            addVertex({0.0f, 0.0f, -1.5f});
            addVertex({0.8f * std::cos(a), 0.6f * std::sin(a), -1.8f - 0.1f * t});
            addVertex({0.8f * std::cos(a + 0.6f), 0.6f * std::sin(a + 0.6f), -1.6f});
        }
        // One triangle without area.
        addVertex({0.1f, 0.1f, -1.0f});
        // The three points lie on one straight line. The triangle still counts in corners, so the
        // case without culling expects its three edges too.
        addVertex({0.2f, 0.2f, -1.0f});
        addVertex({0.3f, 0.3f, -1.0f});

        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &positionBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(),
                     GL_STATIC_DRAW);
        // The vertex array remembers positionBuffer from this call. New data put into that buffer
        // later, as the strip test does, needs no new pointer.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glGenBuffers(2, elementBuffers);
        // The element buffer binding is part of the vertex array, which therefore has to be bound
        // by now.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffers[0]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(unsigned)),
                     corners.data(), GL_STATIC_DRAW);
        glEnable(GL_DEPTH_TEST);
    }

    void TearDown() override {
        // Puts back GL's defaults for the state that the cases change, so that none of it carries
        // over to the next user of the context.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glDeleteBuffers(2, elementBuffers);
        glDeleteBuffers(1, &positionBuffer);
        glDeleteVertexArrays(1, &vertexArray);
        // A program in use would just be marked for deletion, so it is released first.
        glUseProgram(0);
        glDeleteProgram(program);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteFramebuffers(1, &framebuffer);
    }

    // The index is taken before the position goes in: with four vertices stored, positions holds
    // 12 floats and the new corner is 4. No vertex is shared, so corners simply counts up.
    void addVertex(const glm::vec3& p) {
        corners.push_back(static_cast<unsigned>(positions.size() / 3));
        positions.insert(positions.end(), {p.x, p.y, p.z});
    }

    // Turns the scene about an eye that stays at the origin. Width is made a float because 160 /
    // 120 in integers would give an aspect of 1. The uniform goes to the program in use, which
    // SetUp leaves bound.
    void useView(float yaw) {
        const glm::mat4 projection = glm::perspective(glm::radians(70.0f), float(Width) / Height, 0.1f, 50.0f);
        mvp = projection * glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0.0f, 1.0f, 0.0f));
        glUniformMatrix4fv(glGetUniformLocation(program, "MVP"), 1, GL_FALSE, &mvp[0][0]);
    }

    // A row is 640 bytes, a multiple of GL's default pack alignment of 4, so no padding comes
    // between rows.
    std::vector<unsigned char> read() {
        std::vector<unsigned char> pixels(4 * Width * Height);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    /// The picture of the desktop's line mode.
    std::vector<unsigned char> polygonModeLines() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        // edgeLines() leaves the other element buffer bound, so the triangles' buffer is bound
        // again for every picture.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffers[0]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(corners.size()), GL_UNSIGNED_INT, nullptr);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        return read();
    }

    /// The picture of the browser's way: the kept triangles' edges as GL_LINES.
    std::vector<unsigned char> edgeLines(TriangleEdges::Cull cull, bool counterClockwiseFront, size_t* lineCount) {
        std::vector<unsigned> lines;
        // GL does not cull lines, so the facing of each triangle has to be settled here, with the
        // matrix the shader uses. The indices refer to the same vertices as corners do.
        TriangleEdges::ofKeptTriangles(&mvp[0][0], cull, counterClockwiseFront, corners, positions, &lines);
        *lineCount = lines.size() / 2;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(unsigned)), lines.data(),
                     GL_STREAM_DRAW);
        // With everything culled the list is empty: nothing is drawn and the cleared picture is
        // the result.
        glDrawElements(GL_LINES, static_cast<GLsizei>(lines.size()), GL_UNSIGNED_INT, nullptr);
        return read();
    }

    // Steps from pixel to pixel, four bytes at a time, and looks at the red byte.
    static int lit(const std::vector<unsigned char>& pixels) {
        int count = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) count += pixels[i] != 0;
        return count;
    }

    // Zero until SetUp makes the objects. If SetUp stops at its framebuffer check, TearDown still
    // runs, and GL ignores the deletion of name 0.
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint positionBuffer = 0;
    GLuint elementBuffers[2] = {0, 0};
    std::vector<float> positions;
    std::vector<unsigned> corners;
    glm::mat4 mvp{1.0f};
};

// Three views under five cull states make fifteen pairs of pictures.
TEST_F(TriangleEdgesTest, DrawsWhatPolygonModeDrawsUnderEveryCullState) {
    struct Case {
        const char* name;
        bool culling;
        GLenum face, frontFace;
        // The same state as the GL fields before it, in the terms TriangleEdges takes; the two
        // have to agree in every row.
        TriangleEdges::Cull cull;
    };
    const Case cases[] = {
        {"no culling", false, GL_BACK, GL_CCW, TriangleEdges::Nothing},
        {"back faces culled", true, GL_BACK, GL_CCW, TriangleEdges::BackFaces},
        {"front faces culled", true, GL_FRONT, GL_CCW, TriangleEdges::FrontFaces},
        {"back faces culled, clockwise front", true, GL_BACK, GL_CW, TriangleEdges::BackFaces},
        {"both culled", true, GL_FRONT_AND_BACK, GL_CCW, TriangleEdges::Everything},
    };
    // 24 triangles from the ring, 8 from the fan and the one without area: 33, so a full list has
    // 99 lines.
    const size_t triangles = corners.size() / 3;
    for (float yaw : {0.0f, 1.3f, 2.9f}) {
        useView(yaw);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", yaw " + std::to_string(yaw));
            if (c.culling)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            glCullFace(c.face);
            glFrontFace(c.frontFace);
            // Taken while the case's culling is still switched on, since this picture relies on GL
            // to drop the faces.
            const std::vector<unsigned char> expected = polygonModeLines();
            size_t lineCount = 0;
            glDisable(GL_CULL_FACE);  // lines are never culled; the list alone must leave the dropped ones out
            const std::vector<unsigned char> actual = edgeLines(c.cull, c.frontFace == GL_CCW, &lineCount);
            EXPECT_EQ(actual, expected) << lit(actual) << " lit pixels against " << lit(expected);
            if (c.cull == TriangleEdges::Everything) {
                EXPECT_EQ(lineCount, 0u);
            } else if (c.cull == TriangleEdges::Nothing) {
                // Triangles behind the eye stay in the list as well; clipping them is left to GL.
                EXPECT_EQ(lineCount, 3 * triangles);
            } else {
                // Culling keeps some and drops some in every view here.
                EXPECT_GT(lineCount, 0u);
                EXPECT_LT(lineCount, 3 * triangles);
                // Two blank pictures would compare equal, so enough pixels must be lit for the
                // match to mean something.
                EXPECT_GT(lit(expected), 100);
            }
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Four vertices make two triangles, 0 1 2 and 2 1 3, the second with its first two corners swapped
// to keep the winding. Their common edge is listed once for each. Two vertices make no triangle
// and so no line.
TEST_F(TriangleEdgesTest, AStripGivesEachOfItsTrianglesEdges) {
    std::vector<unsigned> lines;
    TriangleEdges::ofStrip(4, &lines);
    const std::vector<unsigned> expected = {0, 1, 1, 2, 2, 0, 2, 1, 1, 3, 3, 2};
    EXPECT_EQ(lines, expected);
    lines.clear();
    TriangleEdges::ofStrip(2, &lines);
    EXPECT_TRUE(lines.empty());

    // Drawn, a strip of five (the particles' billboards have four) gives the picture of line mode.
    useView(0.0f);
    const float strip[5][3] = {{-0.5f, -0.4f, -1.5f}, {0.4f, -0.5f, -1.6f}, {-0.4f, 0.3f, -1.4f},
                               {0.5f, 0.4f, -1.5f}, {0.1f, 0.6f, -1.2f}};
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    // Replaces the mesh in positionBuffer. The vertex array still points there, so both draws
    // below read the strip's five vertices.
    glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 5);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const std::vector<unsigned char> expectedPicture = read();
    lines.clear();
    // Five vertices give three triangles, so nine lines and 18 indices.
    TriangleEdges::ofStrip(5, &lines);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(unsigned)), lines.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_LINES, static_cast<GLsizei>(lines.size()), GL_UNSIGNED_INT, nullptr);
    const std::vector<unsigned char> actual = read();
    EXPECT_EQ(actual, expectedPicture) << lit(actual) << " lit pixels against " << lit(expectedPicture);
    EXPECT_GT(lit(expectedPicture), 100);
}

// Nine floats are three vertices, so corner 3 lies past the end. Its triangle goes as a whole: the
// edge from 0 to 1, valid in itself, is not listed a second time. Nothing is culled, so facing
// cannot be what drops it.
TEST_F(TriangleEdgesTest, CornersOutsideThePositionsDropTheirTriangle) {
    std::vector<unsigned> lines;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<float> three = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    TriangleEdges::ofKeptTriangles(identity, TriangleEdges::Nothing, true, {0, 1, 2, 0, 1, 3}, three, &lines);
    EXPECT_EQ(lines, (std::vector<unsigned>{0, 1, 1, 2, 2, 0}));
}

}  // namespace
