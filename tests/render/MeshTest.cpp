// Meshes imported through Assimp: sizes that include the origin, the vertex layout, collision triangles,
// and the failure line.
#include "render/Mesh.h"
#include "render/Shader.h"
#include "support/TestSupport.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <assimp/mesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Writes small box models to disk, imports them through Mesh and checks what comes out: the sizes,
// the GL buffers and their layout, the Bullet triangles and the result of drawing. One test hands
// MeshEntry an Assimp mesh built in memory instead, to get faces that a box does not have. SetUp
// provides the GL context and takes a pending error off it, so that the error checks closing the
// GL tests speak for the test itself. This helper compares a size axis by axis within float
// rounding.
void expectSize(const float* size, const glm::vec3& expected) {
    EXPECT_FLOAT_EQ(size[0], expected.x);
    EXPECT_FLOAT_EQ(size[1], expected.y);
    EXPECT_FLOAT_EQ(size[2], expected.z);
}

// Asks the vertex array bound at the moment, so the caller binds the entry's first. GL leaves the
// value alone when a query fails, and -1 then matches none of the expected values.
GLint attributeInt(GLuint location, GLenum what) {
    GLint value = -1;
    glGetVertexAttribiv(location, what, &value);
    return value;
}

class MeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::glContext();
        glGetError();
    }
    // Each pair holds the low and the high corner of a box, and the tests expect one mesh entry
    // per box.
    std::string model(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes) {
        std::string path = testsupport::scratchDir() + "/model.dae";
        testsupport::writeBoxModel(path, boxes);
        return path;
    }
};

TEST_F(MeshTest, SizeIsThePerAxisLargestOfTheEntries) {
    // The first box is the largest in y and z, the second in x. The expected 3, 4, 2 is therefore
    // the size of neither box.
    Mesh mesh(model({{glm::vec3(0.0f), glm::vec3(1.0f, 4.0f, 2.0f)}, {glm::vec3(0.0f), glm::vec3(3.0f, 1.0f, 1.0f)}}));
    ASSERT_EQ(mesh.getEntries().size(), 2u);
    expectSize(mesh.getEntries()[0]->size, glm::vec3(1.0f, 4.0f, 2.0f));
    expectSize(mesh.getEntries()[1]->size, glm::vec3(3.0f, 1.0f, 1.0f));
    EXPECT_EQ(mesh.size(), btVector3(3.0f, 4.0f, 2.0f));
}

TEST_F(MeshTest, EntrySizeStretchesToTheOrigin) {
    // x from 2 to 5 gives 5, not 3; y across the origin gives its plain extent; z below 0 reaches up to 0.
    Mesh mesh(model({{glm::vec3(2.0f, -1.0f, -4.0f), glm::vec3(5.0f, 1.5f, -1.0f)}}));
    ASSERT_EQ(mesh.getEntries().size(), 1u);
    // Each axis runs from the smaller of 0 and the low corner to the larger of 0 and the high one:
    // y is 1.5 - (-1) = 2.5, z is 0 - (-4) = 4.
    expectSize(mesh.getEntries()[0]->size, glm::vec3(5.0f, 2.5f, 4.0f));
    EXPECT_EQ(mesh.size(), btVector3(5.0f, 2.5f, 4.0f));
}

TEST_F(MeshTest, CubeGivesItsDrawCountLayoutAndCollisionTriangles) {
    // The box stays clear of the origin in x and z, which tells its true bounds apart from a size
    // stretched to the origin.
    const glm::vec3 lo(2.0f, -1.0f, -3.0f), hi(5.0f, 1.0f, -1.0f);
    Mesh mesh(model({{lo, hi}}));
    ASSERT_EQ(mesh.getEntries().size(), 1u);
    const MeshEntry& entry = *mesh.getEntries()[0];
    // Six faces of two triangles with three indices each.
    EXPECT_EQ(entry.drawCount, 36u);

    ASSERT_NE(entry.triangleMesh, nullptr);
    EXPECT_EQ(entry.triangleMesh->getNumTriangles(), 12);
    btVector3 aabbMin, aabbMax;
    // The collision triangles keep the model's own positions: the lowest x stays 2, though the
    // entry's size would count from 0.
    entry.triangleMesh->calculateAabbBruteForce(aabbMin, aabbMax);
    EXPECT_EQ(aabbMin, btVector3(lo.x, lo.y, lo.z));
    EXPECT_EQ(aabbMax, btVector3(hi.x, hi.y, hi.z));

    // One tightly packed float buffer per attribute; "index" reads the buffer filled last (the colours).
    struct Layout {
        GLuint location, buffer;
        GLint components;
    };
    const Layout layout[] = {
        {0, entry.positionBuffer, 3}, {1, entry.texCoordBuffer, 2}, {2, entry.normalBuffer, 3},
        {3, entry.tangentBuffer, 3},  {4, entry.colorBuffer, 3},    {5, entry.colorBuffer, 3},
    };
    glBindVertexArray(entry.vertexArray);
    for (const Layout& l : layout) {
        SCOPED_TRACE(l.location);
        // Without this a missing buffer would pass, as its 0 equals the binding of an attribute
        // that has no buffer.
        EXPECT_NE(l.buffer, 0u);
        EXPECT_EQ(attributeInt(l.location, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
        EXPECT_EQ(static_cast<GLuint>(attributeInt(l.location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)), l.buffer);
        EXPECT_EQ(attributeInt(l.location, GL_VERTEX_ATTRIB_ARRAY_SIZE), l.components);
        EXPECT_EQ(attributeInt(l.location, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
        EXPECT_EQ(attributeInt(l.location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
    }
    // The index buffer binding belongs to the vertex array, so it is read before that is unbound.
    GLint indexBuffer = 0, indexBytes = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
    EXPECT_EQ(static_cast<GLuint>(indexBuffer), entry.indexBuffer);
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &indexBytes);
    // 36 indices of four bytes, 144 in all.
    EXPECT_EQ(indexBytes, 36 * 4);
    glBindVertexArray(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshTest, FacesWithoutThreeIndicesAreSkipped) {
    // Triangulation leaves points and lines alone; they have no triangle to draw.
    aiMesh source;
    // The mesh holds all three kinds of primitive at once, as a model file with loose points and
    // lines can.
    source.mPrimitiveTypes = aiPrimitiveType_TRIANGLE | aiPrimitiveType_LINE | aiPrimitiveType_POINT;
    source.mNumVertices = 4;
    // The source owns these arrays: Assimp's destructors free the vertices, the faces and the
    // indices of each face with delete[], so they have to come from new[].
    source.mVertices = new aiVector3D[4]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    source.mNumFaces = 3;
    source.mFaces = new aiFace[3];
    // The triangle stands between a point and a line, so skipping must neither end the loop early
    // nor leave a stray index before or after the three that count.
    const std::vector<std::vector<unsigned>> faces = {{3}, {0, 1, 2}, {2, 3}};
    for (unsigned f = 0; f < 3; ++f) {
        source.mFaces[f].mNumIndices = static_cast<unsigned>(faces[f].size());
        source.mFaces[f].mIndices = new unsigned[faces[f].size()];
        std::copy(faces[f].begin(), faces[f].end(), source.mFaces[f].mIndices);
    }

    MeshEntry entry(&source);
    // Three of the six indices in the faces: the point's one and the line's two are left out.
    EXPECT_EQ(entry.drawCount, 3u);
    // Clears the binding outside the entry's vertex array, so the size read below comes from the
    // buffer that array remembers. It relies on the constructor having unbound the array;
    // otherwise this would detach the entry's own index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindVertexArray(entry.vertexArray);
    GLint indexBytes = 0;
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &indexBytes);
    EXPECT_EQ(indexBytes, 3 * 4);
    // Location 5 reads the buffer filled last. Here that is the positions, as there is no other
    // attribute.
    EXPECT_EQ(static_cast<GLuint>(attributeInt(5, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)), entry.positionBuffer);
    glBindVertexArray(0);
    // Four vertices make one consecutive triple; the trailing single vertex adds no triangle.
    EXPECT_EQ(entry.triangleMesh->getNumTriangles(), 1);
    // Positions only: no other per-vertex buffer.
    EXPECT_EQ(entry.texCoordBuffer + entry.normalBuffer + entry.tangentBuffer + entry.colorBuffer, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshTest, MissingFilePrintsOnStdoutAndLeavesAnEmptyMesh) {
    const std::string path = testsupport::scratchDir() + "/missing.dae";
    // Both streams are captured before the mesh is built, because the constructor does the import
    // and prints the failure.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Mesh mesh(path);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match at the very start alone, so this checks a
    // prefix.
    EXPECT_EQ(out.rfind("Unable to laod mesh: ", 0), 0u) << out;
    EXPECT_NE(out.find("missing.dae"), std::string::npos) << out;  // Assimp's text names the file
    EXPECT_EQ(out.back(), '\n');
    // Together with the check before it: one line, with its break at the end.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(mesh.getEntries().empty());
    EXPECT_EQ(mesh.size(), btVector3(0.0f, 0.0f, 0.0f));
    // Drawing a mesh without entries has to be harmless, since a failed import still leaves an
    // object that can be drawn.
    mesh.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Every program multiplies its texture by "color": a model without a colour set must not come out black,
// whatever constant an earlier draw left for that attribute.
TEST_F(MeshTest, ModelWithoutVertexColoursDrawsWhite) {
    const std::string path = testsupport::scratchDir() + "/plain.dae";
    // The false leaves the colours out of the model, which the zero colorBuffer below confirms.
    // Otherwise white could come from the file.
    testsupport::writeBoxModel(path, {{glm::vec3(-0.5f), glm::vec3(0.5f)}}, false);
    Mesh mesh(path);
    ASSERT_EQ(mesh.getEntries().size(), 1u);
    ASSERT_EQ(mesh.getEntries()[0]->colorBuffer, 0u);

    const std::string base = testsupport::scratchDir() + "/vertexColour";
    // The position is used as clip coordinates, so the box from -0.5 to 0.5 covers the middle half
    // of the viewport, pixels 4 to 11 each way. The colour goes through unchanged.
    testsupport::writeFile(base + ".vs",
                           "#version 330 core\nin vec3 position;\nin vec3 color;\nout vec3 c;\n"
                           "void main() { c = color; gl_Position = vec4(position, 1.0); }\n");
    testsupport::writeFile(base + ".fs",
                           "#version 330 core\nin vec3 c;\nout vec4 o;\nvoid main() { o = vec4(c, 1.0); }\n");
    Shader shader(base);
    glUseProgram(shader.program);
    glViewport(0, 0, 16, 16);
    // With culling and depth testing off, neither the winding nor old depth values can hide the
    // box.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Grey tells the outcomes apart: black means the constant was used, about 128 means nothing
    // was drawn, and 255 is what the test wants.
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // An attribute without an enabled array takes this constant. It is context state, not part of
    // the vertex array, so the draw has to set white itself.
    glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 1.0f);  // the constant GL starts with
    mesh.draw();
    unsigned char centre[4] = {0, 0, 0, 0};
    // Pixel (8, 8) of the 16 by 16 viewport lies well inside the box.
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 255);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Three boxes of 12 triangles make 36 primitives, so an entry left out or drawn twice changes the
// count.
TEST_F(MeshTest, DrawDrawsEveryEntryAndLeavesNoVertexArrayBound) {
    Mesh mesh(model({{glm::vec3(0.0f), glm::vec3(1.0f)}, {glm::vec3(1.0f), glm::vec3(2.0f)},
                     {glm::vec3(-1.0f), glm::vec3(0.0f)}}));
    ASSERT_EQ(mesh.getEntries().size(), 3u);

    // Count the primitives the three entries produce in one draw.
    const std::string base = testsupport::scratchDir() + "/flat";
    testsupport::writeFile(base + ".vs",
                           "#version 330 core\nin vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n");
    testsupport::writeFile(base + ".fs", "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    Shader flat(base);
    glUseProgram(flat.program);
    GLuint query = 0;
    glGenQueries(1, &query);
    // This query counts primitives before clipping and face culling, so neither the boxes' places
    // nor the cull state left by another test matters.
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    mesh.draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    // Asking for the result waits until the GPU has finished the draw.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    EXPECT_EQ(primitives, 36u);
    // Starts at -1 so that a failed query cannot pass for an unbound vertex array.
    GLint bound = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glDeleteQueries(1, &query);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
