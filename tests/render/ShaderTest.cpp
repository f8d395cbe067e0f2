// Shader programs: reading the two source files, the failure messages, fixed attribute locations, what
// the three setters write into the program's uniforms, and the start every textured draw shares.
#include "base/GameState.h"
#include "base/Transform.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "support/TestSupport.h"
#include "view/Camera.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace {

// The smallest pair that links: one attribute and no uniforms, so looking up any uniform in such a
// program gives -1.
const char* const plainVertex =
    "#version 330 core\n"
    "in vec3 position;\n"
    "void main() { gl_Position = vec4(position, 1.0); }\n";
const char* const plainFragment =
    "#version 330 core\n"
    "out vec4 colour;\n"
    "void main() { colour = vec4(1.0); }\n";

/// Writes "<dir>/<name>.vs" and ".fs" (an empty text leaves that file out) and returns the base path.
std::string writePair(const std::string& name, const std::string& vertex, const std::string& fragment) {
    // The path has no extension, since the Shader constructor adds ".vs" and ".fs" to the base it
    // is given.
    std::string base = testsupport::scratchDir() + "/" + name;
    if (!vertex.empty()) testsupport::writeFile(base + ".vs", vertex);
    if (!fragment.empty()) testsupport::writeFile(base + ".fs", fragment);
    return base;
}

// The status starts at 0, which equals GL_FALSE, so a query that fails reads as a failed stage and
// not as a random value.
GLint programStatus(GLuint program, GLenum which) {
    GLint status = 0;
    glGetProgramiv(program, which, &status);
    return status;
}

/// The source text GL holds for the program's stage of the given type.
std::string stageSource(GLuint program, GLenum type) {
    // Two places are enough, because a program here has one vertex and one fragment stage. GL
    // writes the real number into count.
    GLuint attached[2] = {0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, attached);
    for (GLsizei i = 0; i < count; ++i) {
        GLint stageType = 0;
        glGetShaderiv(attached[i], GL_SHADER_TYPE, &stageType);
        if (static_cast<GLenum>(stageType) != type) continue;
        GLint length = 0;
        glGetShaderiv(attached[i], GL_SHADER_SOURCE_LENGTH, &length);
        // GL's length includes the terminating zero: a source of 4 characters reports 5, and the
        // last byte is dropped below. A stage without source reports 0, and the check for empty
        // text keeps 0 - 1 from wrapping round to a huge size.
        std::string text(static_cast<size_t>(length), '\0');
        glGetShaderSource(attached[i], length, nullptr, &text[0]);
        text.resize(text.empty() ? 0 : text.size() - 1);  // the terminating zero
        return text;
    }
    // Differs from the empty string, so a test expecting an empty source can't pass just because
    // the stage is missing.
    return "<no stage>";
}

// glm stores a matrix as 16 floats, column after column, which is the order GL returns, so GL can
// write straight into it. An unknown name leaves the matrix all zero, since the query then fails
// without writing.
glm::mat4 uniformMatrix(GLuint program, const char* name) {
    glm::mat4 m(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), &m[0][0]);
    return m;
}

glm::vec3 uniformVector(GLuint program, const char* name) {
    glm::vec3 v(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), &v[0]);
    return v;
}

// The start value is no texture unit, so a failed query can't be mistaken for a sampler on unit 0.
GLint uniformInt(GLuint program, const char* name) {
    GLint value = -7;
    glGetUniformiv(program, glGetUniformLocation(program, name), &value);
    return value;
}

// The expected products may be multiplied in another order than the shader class uses, so small
// rounding differences are allowed. glm indexes the column first.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-4f) << "column " << c << " row " << r;
    }
}

// Gives each test a current GL context and clears one old error flag, because several tests end by
// requiring GL_NO_ERROR. Each test builds its own Shader from files written to the scratch folder.
class ShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::glContext();
        glGetError();
    }
};

TEST_F(ShaderTest, MissingVertexFileIsReportedThenCompileThenLinkAndStillConstructs) {
    std::string base = writePair("novertex", "", plainFragment);
    // The capture must start before the constructor, which reads, compiles and links and prints
    // its messages on the way.
    testing::internal::CaptureStderr();
    Shader shader(base);
    std::string printed = testing::internal::GetCapturedStderr();

    // The order matters: the unreadable file is reported first, then the compile failure of the
    // empty vertex source that results from it. The log text after the quote depends on the driver
    // and is not compared.
    const std::string expectedStart = "Unable to load shader: " + base + ".vs\nError: Shader compilation failed: : '";
    EXPECT_EQ(printed.substr(0, expectedStart.size()), expectedStart) << printed;
    size_t link = printed.find("\nError: Program linking failed: : '");
    EXPECT_NE(link, std::string::npos) << printed;
    // The search starts behind the first compile message, so it would find a second one from the
    // fragment stage, which has valid source here.
    EXPECT_EQ(printed.find("Error: Shader compilation failed", expectedStart.size()), std::string::npos)
        << "only the vertex stage fails:\n" << printed;
    // A failed build does not throw: the object keeps a real program name, but the program is not
    // linked and has no uniforms to locate.
    EXPECT_NE(shader.program, 0u);
    EXPECT_EQ(programStatus(shader.program, GL_LINK_STATUS), GL_FALSE);
    EXPECT_EQ(shader.depthMVPLocation(), -1);
    EXPECT_EQ(stageSource(shader.program, GL_VERTEX_SHADER), "");
}

TEST_F(ShaderTest, SourceFilesAreReadWholeWithOneNewlinePerLineRead) {
    // The last line holds main(): the program links only if a last line without a newline is kept.
    const std::string vertexText =
        "#version 330 core\n"
        "in vec3 position;\n"
        "void main() { gl_Position = vec4(position, 1.0); }";
    // This text does end in a newline, so one pair of files covers both kinds of file ending.
    const std::string fragmentText = std::string(plainFragment);
    std::string base = writePair("lastline", vertexText, fragmentText);

    testing::internal::CaptureStderr();
    Shader shader(base);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(programStatus(shader.program, GL_LINK_STATUS), GL_TRUE);
    // GL reports false here until a program has been validated, so this also shows that the
    // constructor runs the validation.
    EXPECT_EQ(programStatus(shader.program, GL_VALIDATE_STATUS), GL_TRUE);
    // The reader adds a newline after each line it reads, including the last one that had none in
    // the file.
    EXPECT_EQ(stageSource(shader.program, GL_VERTEX_SHADER), vertexText + "\n");
    // A file that ends in a newline gains one empty line.
    EXPECT_EQ(stageSource(shader.program, GL_FRAGMENT_SHADER), fragmentText + "\n");
}

TEST_F(ShaderTest, CompileErrorQuotesTheLog) {
    // The vertex stage is valid and only the fragment stage fails, so the first message printed
    // must come from the fragment stage.
    std::string base = writePair("broken", plainVertex, "#version 330 core\nvoid main() { nonsense; }\n");
    testing::internal::CaptureStderr();
    Shader shader(base);
    std::string printed = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test of how the text begins.
    EXPECT_EQ(printed.rfind("Error: Shader compilation failed: : '", 0), 0u) << printed;
    // The log stands between the opening quote and this closing one, which the link failure
    // follows directly on the next line.
    size_t quoteEnd = printed.find("'\nError: Program linking failed: : '");
    ASSERT_NE(quoteEnd, std::string::npos) << printed;
    // Mesa names the undeclared identifier in its log.
    EXPECT_NE(printed.substr(0, quoteEnd).find("nonsense"), std::string::npos) << printed;
}

TEST_F(ShaderTest, AttributeLocationsAreFixedForEveryProgram) {
    // Each attribute adds to an output that the fragment stage uses. GL may drop an unused
    // attribute, and its location would then be -1 whatever had been bound.
    const std::string vertexText =
        "#version 330 core\n"
        "in vec3 position; in vec2 texCoord; in vec3 normal; in vec3 tangent; in vec3 color; in vec3 index;\n"
        "in vec3 particle_squareVertices; in vec4 particle_xyzs; in vec4 particle_color;\n"
        "out vec4 mixed;\n"
        "void main() {\n"
        "  mixed = vec4(texCoord, 0.0, 0.0) + vec4(normal + tangent + color + index + particle_squareVertices, 0.0)\n"
        "          + particle_xyzs + particle_color;\n"
        "  gl_Position = vec4(position, 1.0);\n"
        "}\n";
    const std::string fragmentText =
        "#version 330 core\nin vec4 mixed;\nout vec4 colour;\nvoid main() { colour = mixed; }\n";
    Shader shader(writePair("attributes", vertexText, fragmentText));
    // The position in this list is the expected location: position is 0, color is 4 and
    // particle_color is 8. The order must match the shader class's bindings.
    const char* const names[] = {"position", "texCoord", "normal", "tangent", "color", "index",
                                 "particle_squareVertices", "particle_xyzs", "particle_color"};
    for (int location = 0; location < 9; ++location) {
        EXPECT_EQ(glGetAttribLocation(shader.program, names[location]), location) << names[location];
    }
}

TEST_F(ShaderTest, ProgramWithoutTheGamesUniformsTakesEverySetterHarmlessly) {
    testing::internal::CaptureStderr();
    Shader shader(writePair("plain", plainVertex, plainFragment));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shader.depthMVPLocation(), -1);

    Camera camera(glm::vec3(-4.0f, 1.0f, 0.0f), 45.0f, 1.5f, 0.01f, 1200.0f, 45.0f, 0.0f);
    Transform transform(glm::vec3(0.0f), glm::vec3(1.0f));
    // Uniform calls write to the current program, so it has to be in use before the setters run.
    glUseProgram(shader.program);
    shader.update(transform, camera, 0.5f);
    shader.updateOverlay(transform, camera, 0.5f);
    shader.updateParticles(camera);
    // GL ignores a write to location -1 without raising an error, so the setters may run on
    // programs that lack their uniforms.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glUseProgram(0);
}

TEST_F(ShaderTest, SettersFeedTheirUniforms) {
    // Each uniform takes part in the result. One that did not could be removed by the GL compiler,
    // and reading it back would fail.
    const std::string vertexText =
        "#version 330 core\n"
        "in vec3 position;\n"
        "uniform mat4 MVP; uniform mat4 V; uniform mat4 M; uniform mat4 DepthBiasMVP; uniform mat4 Depth_MVP;\n"
        "uniform mat4 VP; uniform vec3 LightPosition_worldspace;\n"
        "uniform vec3 CameraRight_worldspace; uniform vec3 CameraUp_worldspace;\n"
        "void main() {\n"
        "  vec3 p = position + LightPosition_worldspace + CameraRight_worldspace + CameraUp_worldspace;\n"
        "  gl_Position = MVP * V * M * DepthBiasMVP * Depth_MVP * VP * vec4(p, 1.0);\n"
        "}\n";
    // Three plain 2D samplers: at construction they all sit on unit 0, which validation accepts.
    const std::string fragmentText =
        "#version 330 core\n"
        "uniform float alpha; uniform sampler2D diffuse_texture; uniform sampler2D normalmap_texture;\n"
        "uniform sampler2D shadowMap;\n"
        "out vec4 colour;\n"
        "void main() {\n"
        "  colour = texture(diffuse_texture, vec2(0.0)) + texture(normalmap_texture, vec2(0.0))\n"
        "         + texture(shadowMap, vec2(0.0));\n"
        "  colour.a *= alpha;\n"
        "}\n";
    testing::internal::CaptureStderr();
    Shader shader(writePair("full", vertexText, fragmentText));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const GLuint program = shader.program;
    EXPECT_EQ(shader.depthMVPLocation(), glGetUniformLocation(program, "Depth_MVP"));
    EXPECT_NE(shader.depthMVPLocation(), -1);

    Camera camera(glm::vec3(-4.0f, 1.0f, 0.0f), 45.0f, 1.5f, 0.01f, 1200.0f, 45.0f, 0.0f);
    Transform transform(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(2.0f));
    // With a rotation as well as a move and a scale, the model matrix is not symmetric, so an
    // upload with rows and columns swapped would be noticed.
    transform.turnAngle = 0.7f;
    // Following comes after the transform is complete and before any expected matrix is read, so
    // the setter and the checks use the same view.
    camera.follow(transform);
    const glm::mat4 lightSpace = glm::translate(glm::mat4(1.0f), glm::vec3(0.25f, -0.5f, 0.125f));
    // At this point only the ready-made light matrix is set. The first update must use it as it
    // is, without the object's model matrix.
    camera.setDepthMVP(lightSpace);
    const glm::mat4 model = transform.getModel();
    glUseProgram(program);

    shader.update(transform, camera, 0.25f);
    // The product applies from right to left: model, then view, then projection.
    expectMatrixNear(uniformMatrix(program, "MVP"), camera.projection() * camera.view() * model);
    expectMatrixNear(uniformMatrix(program, "V"), camera.view());
    expectMatrixNear(uniformMatrix(program, "M"), model);
    expectMatrixNear(uniformMatrix(program, "DepthBiasMVP"), Shader::biasMatrix() * lightSpace);
    // The light position is a constant that is passed through unchanged, so exact equality is
    // fair. The same holds for alpha, as 0.25 has an exact float value.
    EXPECT_EQ(uniformVector(program, "LightPosition_worldspace"), glm::vec3(4.0f, 4.0f, 0.0f));
    GLfloat alpha = 0.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "alpha"), &alpha);
    EXPECT_EQ(alpha, 0.25f);
    // The samplers have fixed units: diffuse on 0, shadow map on 1 and normal map on 2. Code that
    // binds textures for a draw has to use the same numbers.
    EXPECT_EQ(uniformInt(program, "diffuse_texture"), 0);
    EXPECT_EQ(uniformInt(program, "shadowMap"), 1);
    EXPECT_EQ(uniformInt(program, "normalmap_texture"), 2);

    // Once the shadow pass has published the light's view-projection, each object gets its own light matrix.
    const glm::mat4 lightVP = glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, 0.5f, 2.0f));
    // The matrix given to setDepthMVP() is still stored, so the next check also shows that the
    // published light matrix takes precedence over it.
    camera.setLightViewProjection(lightVP);
    shader.update(transform, camera, 0.25f);
    expectMatrixNear(uniformMatrix(program, "DepthBiasMVP"), Shader::biasMatrix() * lightVP * model);

    // The overlay has no view in its MVP.
    shader.updateOverlay(transform, camera, 0.75f);
    expectMatrixNear(uniformMatrix(program, "MVP"), camera.overlayProjection() * model);
    glGetUniformfv(program, glGetUniformLocation(program, "alpha"), &alpha);
    EXPECT_EQ(alpha, 0.75f);

    // Particles take the view's first two rows as the camera's right and up.
    shader.updateParticles(camera);
    const glm::mat4 view = camera.view();
    // glm takes the column first, so the first row is read as view[0][0], view[1][0], view[2][0].
    EXPECT_EQ(uniformVector(program, "CameraRight_worldspace"), glm::vec3(view[0][0], view[1][0], view[2][0]));
    EXPECT_EQ(uniformVector(program, "CameraUp_worldspace"), glm::vec3(view[0][1], view[1][1], view[2][1]));
    expectMatrixNear(uniformMatrix(program, "VP"), camera.viewProjection());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glUseProgram(0);
}

TEST(ShaderBias, MapsLightClipSpaceToTextureSpace) {
    const glm::mat4& bias = Shader::biasMatrix();
    EXPECT_EQ(bias * glm::vec4(-1.0f, -1.0f, -1.0f, 1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(bias * glm::vec4(1.0f, 1.0f, 1.0f, 1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(bias * glm::vec4(0.0f, 0.5f, -0.5f, 1.0f), glm::vec4(0.5f, 0.75f, 0.25f, 1.0f));
}

TEST_F(ShaderTest, UseWithMakesTheProgramCurrentWithTheTextureOnUnitZeroUnderTheGameWideFilters) {
    state.reset();
    // Both calls change the shared game state. The reset before them fixes the starting point, so
    // one call of each leads to a known filter pair.
    toggleSampling();
    cycleMipmapMode();  // nearest, nearest mipmaps
    Shader shader(writePair("textured", plainVertex, plainFragment));
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    // A normal map already on its own unit, which is the active one: the draw that follows reads both.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, textures[1]);

    // Unit 2 is active at this point, so useWith() has to select unit 0 itself. If it bound the
    // texture first, it would replace the normal map.
    shader.useWith(textures[0]);
    GLint program = 0, unit = 0, bound = 0, minFilter = 0, magFilter = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    // The binding and the filter queries below refer to the active unit, so these values describe
    // what useWith() left on unit 0.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(static_cast<GLuint>(program), shader.program);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLuint>(bound), textures[0]);
    EXPECT_EQ(minFilter, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), textures[1]) << "the normal map's unit changed";

    // Both units are emptied, starting with unit 2, which is still active, so that later tests
    // start with nothing bound there.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(2, textures);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The filter choice would otherwise stay in the shared state and affect textures used by later
    // tests.
    state.reset();
}

}  // namespace
