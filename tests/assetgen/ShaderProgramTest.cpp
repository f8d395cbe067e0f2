// The seven shader pairs in ./shader: each compiles, links and validates with the game's fixed attribute
// locations and declares the uniforms its setter feeds; drawn, the lit program keeps far surfaces
// visible, and the overlay models land where the 2D layer expects them.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {
// An entry's position in this list is its attribute location, so "position" is 0 and
// "particle_color" is 8. GpuMesh fills locations 0 to 4 by number, so reordering the first five
// would feed its data to the wrong inputs.
const char* const AttributeNames[9] = {"position", "texCoord", "normal", "tangent", "color", "index",
                                       "particle_squareVertices", "particle_xyzs", "particle_color"};

using testsupport::readFile;

// A plain record that does not free anything: whoever calls build must pass id to glDeleteProgram.
// The log gathers the text of failed stages first and the program's own log after it.
struct Program {
    GLuint id = 0;
    std::string log;
    bool linked = false, valid = false;
};

/// Builds a program the way the game does: both stages, the nine locations bound by name, link, validate.
Program build(const std::string& base) {
    Program p;
    p.id = glCreateProgram();
    GLuint stages[2];
    GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    const char* suffix[2] = {".vs", ".fs"};
    for (int i = 0; i < 2; ++i) {
        std::string source = readFile(base + suffix[i]);
        stages[i] = glCreateShader(kinds[i]);
        const char* text = source.c_str();
        // The length is passed along with the text, so GL does not have to look for a terminating
        // zero.
        GLint length = static_cast<GLint>(source.size());
        glShaderSource(stages[i], 1, &text, &length);
        glCompileShader(stages[i]);
        GLint ok = 0;
        glGetShaderiv(stages[i], GL_COMPILE_STATUS, &ok);
        // Zeroed so that the text is a valid empty string even if GL writes nothing; longer logs
        // are cut to 1023 characters and the terminator.
        char log[1024] = {};
        glGetShaderInfoLog(stages[i], sizeof(log), nullptr, log);
        // A failed stage is noted but does not end the build. It is still attached, the link then
        // fails, and the caller sees linked == false together with the reason in the log.
        if (!ok) p.log += std::string(suffix[i]) + ": " + log;
        glAttachShader(p.id, stages[i]);
    }
    // Bindings take effect at the next link, so this has to come before glLinkProgram. Names that
    // a shader does not use are harmless here, which lets one list serve both the mesh and the
    // particle programs.
    for (GLuint location = 0; location < 9; ++location) glBindAttribLocation(p.id, location, AttributeNames[location]);
    glLinkProgram(p.id);
    GLint status = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &status);
    p.linked = status != 0;
    // Validation judges the program against the GL state of this moment, so its result can differ
    // from that of the same program validated just before a draw.
    glValidateProgram(p.id);
    glGetProgramiv(p.id, GL_VALIDATE_STATUS, &status);
    p.valid = status != 0;
    char log[1024] = {};
    glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
    p.log += log;
    // The linked program keeps its own executable, so the stages can go. Detaching first lets the
    // delete free them at once instead of waiting for the program to be deleted.
    for (GLuint stage : stages) {
        glDetachShader(p.id, stage);
        glDeleteShader(stage);
    }
    return p;
}

// What one shader pair must offer. base is the file name without folder or suffix, and it also
// becomes part of the test's name.
struct Expectation {
    const char* base;
    std::vector<const char*> uniforms;
    std::vector<const char*> attributes;
};

// The lists hold what must be active after linking, not merely declared: a uniform or attribute
// that does not influence the output may be dropped by the linker and would then fail the test.
// Every attribute named here must also stand in AttributeNames.
const std::vector<Expectation> Programs = {
    {"lightning", {"MVP", "V", "M", "LightPosition_worldspace", "alpha", "diffuse_texture", "shadowMap", "DepthBiasMVP"},
     {"position", "texCoord", "normal", "color"}},
    {"normalmapping",
     {"MVP", "V", "M", "LightPosition_worldspace", "alpha", "diffuse_texture", "normalmap_texture", "shadowMap", "DepthBiasMVP"},
     {"position", "texCoord", "normal", "tangent", "color"}},
    {"transparentShading",
     {"MVP", "V", "M", "LightPosition_worldspace", "alpha", "diffuse_texture", "normalmap_texture", "shadowMap", "DepthBiasMVP"},
     {"position", "texCoord", "normal", "tangent", "color"}},
    {"textureShader", {"MVP", "alpha", "diffuse_texture"}, {"position", "texCoord", "color"}},
    {"whiteTransparentShader", {"MVP", "alpha", "diffuse_texture"}, {"position", "texCoord", "color"}},
    {"DepthRTT", {"Depth_MVP"}, {"position"}},
    {"particleShader", {"CameraRight_worldspace", "CameraUp_worldspace", "VP", "diffuse_texture"},
     {"particle_squareVertices", "particle_xyzs", "particle_color"}}};

/// One imported model entry uploaded the way the game lays out its buffers.
struct GpuMesh {
    GLuint vao = 0;
    std::vector<GLuint> buffers;
    GLsizei count = 0;

    // Needs a current GL context and a mesh with normals, tangents, a first texture coordinate set
    // and a first colour set, because these arrays are read without asking whether they exist. The
    // data is copied into GL buffers, so the mesh may be deleted afterwards.
    explicit GpuMesh(const aiMesh* mesh) {
        glGenVertexArrays(1, &vao);
        // Bound before any buffer is set up, because the vertex array records the attribute
        // pointers and the index buffer that draw relies on later.
        glBindVertexArray(vao);
        std::vector<float> pos, uv, nrm, tan, col;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            pos.insert(pos.end(), {mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z});
            // Importer texture coordinates have three components and colours have four; two and
            // three of them are kept, matching the component counts passed to attribute below.
            uv.insert(uv.end(), {mesh->mTextureCoords[0][v].x, mesh->mTextureCoords[0][v].y});
            nrm.insert(nrm.end(), {mesh->mNormals[v].x, mesh->mNormals[v].y, mesh->mNormals[v].z});
            tan.insert(tan.end(), {mesh->mTangents[v].x, mesh->mTangents[v].y, mesh->mTangents[v].z});
            col.insert(col.end(), {mesh->mColors[0][v].r, mesh->mColors[0][v].g, mesh->mColors[0][v].b});
        }
        attribute(0, pos, 3);
        attribute(1, uv, 2);
        attribute(2, nrm, 3);
        attribute(3, tan, 3);
        attribute(4, col, 3);
        std::vector<unsigned> indices;
        // Takes exactly three indices from each face, so the mesh must consist of triangles. The
        // square's two faces give 6 indices, and count is that number of indices, not of
        // triangles.
        for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            for (int k = 0; k < 3; ++k) indices.push_back(mesh->mFaces[f].mIndices[k]);
        GLuint ebo;
        glGenBuffers(1, &ebo);
        // The index buffer binding belongs to the vertex array, so it has to happen while vao is
        // bound; draw then needs no binding of its own for it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 4, indices.data(), GL_STATIC_DRAW);
        buffers.push_back(ebo);
        count = static_cast<GLsizei>(indices.size());
        glBindVertexArray(0);
    }
    ~GpuMesh() {
        glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
        glDeleteVertexArrays(1, &vao);
    }
    // Works on whichever vertex array is bound, so it is called between the bind and the unbind in
    // the constructor. glVertexAttribPointer remembers the buffer bound to GL_ARRAY_BUFFER at that
    // moment, which is why the bind comes first. Stride 0 means tightly packed values.
    void attribute(GLuint location, const std::vector<float>& data, int components) {
        GLuint buffer;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, data.size() * 4, data.data(), GL_STATIC_DRAW);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(location);
        buffers.push_back(buffer);
    }
    void draw() const {
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }
};

/// A small off-screen target with depth, a white texture on unit 0 and an empty shadow map on unit 1.
class Canvas {
public:
    static constexpr int Size = 64;
    // Leaves its framebuffer bound, so that later draws and pixel reads go to it until the
    // destructor runs. A new canvas per case also means each case starts from a cleared picture.
    Canvas() {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(2, rbo);
        glBindRenderbuffer(GL_RENDERBUFFER, rbo[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Size, Size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, rbo[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size, Size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo[1]);
        glViewport(0, 0, Size, Size);
        // A single white texel returns 1 in every channel wherever it is sampled, so the texture
        // itself adds no tint or pattern to the picture.
        unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(2, textures);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures[1]);
        // Depth 1.0 is the far end of the range. With GL's default less-or-equal comparison, any
        // reference depth up to 1.0 passes, so this map puts nothing in shadow.
        float far = 1.0f;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &far);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Makes a lookup through a shadow sampler return the result of the depth comparison
        // instead of the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        // With back faces dropped, a surface wound the wrong way leaves the canvas black, so the
        // pixel checks also catch wrong winding.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Black is what "not covered" looks like: the overlay test expects exactly 0 in red where
        // no model was drawn.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Goes back to the default framebuffer before deleting the objects. The viewport, depth test,
    // culling and clear colour stay as the constructor set them.
    ~Canvas() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteTextures(2, textures);
        glDeleteRenderbuffers(2, rbo);
        glDeleteFramebuffers(1, &fbo);
    }
    /// RGBA of the pixel at (x, y), y counted from the top.
    glm::ivec4 pixel(int x, int y) const {
        unsigned char p[4];
        // GL counts rows from the bottom, so y = 0 reads row 63 of the 64. The read uses the bound
        // framebuffer and therefore has to happen while this canvas is still the current one.
        glReadPixels(x, Size - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

private:
    GLuint fbo = 0, rbo[2] = {0, 0}, textures[2] = {0, 0};
};

// Writes to the program in use, so glUseProgram(program) must come first. A name the program lacks
// gives location -1, which GL ignores without an error. glm stores matrices by column as GL does,
// hence no transpose.
void setMatrix(GLuint program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

// The units match those filled by Canvas (0 and 1) and by the lit test's normal map (2). Programs
// without one of these samplers are unaffected, since location -1 is ignored.
void setSamplers(GLuint program) {
    glUniform1i(glGetUniformLocation(program, "diffuse_texture"), 0);
    glUniform1i(glGetUniformLocation(program, "shadowMap"), 1);
    glUniform1i(glGetUniformLocation(program, "normalmap_texture"), 2);
}

/// A flat square of the given colour, facing `normal`, centred at `centre`, with its own tiny mesh.
aiMesh* square(glm::vec3 centre, glm::vec3 normal, glm::vec3 colour) {
    // The helper axis must not be parallel to the normal, or the cross product would be zero and
    // could not be normalised. For the normal (0, 1, 0) the x axis is taken, giving u = (0, 0, -1)
    // and v = (-1, 0, 0), and u cross v is the normal again.
    glm::vec3 u = glm::normalize(glm::cross(normal, std::abs(normal.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
    glm::vec3 v = glm::cross(normal, u);
    // The caller owns the mesh. Its destructor releases the arrays with delete[], so each one has
    // to be allocated with new[].
    aiMesh* mesh = new aiMesh();
    mesh->mNumVertices = 4;
    mesh->mVertices = new aiVector3D[4];
    mesh->mNormals = new aiVector3D[4];
    mesh->mTangents = new aiVector3D[4];
    mesh->mBitangents = new aiVector3D[4];
    mesh->mTextureCoords[0] = new aiVector3D[4];
    mesh->mColors[0] = new aiColor4D[4];
    glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        // Corners lie 5 units from the centre along u and v, so the side is 10. For the floor at
        // (-40, 0, -10), corner (1, -1) lands at (-35, 0, -15).
        glm::vec3 p = centre + u * corners[i].x * 5.0f + v * corners[i].y * 5.0f;
        mesh->mVertices[i] = aiVector3D(p.x, p.y, p.z);
        mesh->mNormals[i] = aiVector3D(normal.x, normal.y, normal.z);
        mesh->mTangents[i] = aiVector3D(u.x, u.y, u.z);
        mesh->mTextureCoords[0][i] = aiVector3D(corners[i].x * 0.5f + 0.5f, corners[i].y * 0.5f + 0.5f, 0);
        mesh->mColors[0][i] = aiColor4D(colour.r, colour.g, colour.b, 1);
    }
    // Wound counter-clockwise as seen from the side the normal points to.
    mesh->mNumFaces = 2;
    mesh->mFaces = new aiFace[2];
    // Both triangles share the diagonal from corner 0 to corner 2 and run in the same direction,
    // so culling treats them alike.
    unsigned tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        mesh->mFaces[f].mIndices = new unsigned[3]{tri[f][0], tri[f][1], tri[f][2]};
    }
    return mesh;
}
}  // namespace

class ShaderPrograms : public ::testing::TestWithParam<Expectation> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no GL call is made without the
        // context requested on the next line.
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no shader folder in the working directory";
        testsupport::glContext();
    }
};

TEST_P(ShaderPrograms, CompileLinkAndValidateWithTheFixedLocations) {
    const Expectation& e = GetParam();
    Program p = build(std::string("./shader/") + e.base);
    EXPECT_TRUE(p.linked) << e.base << ": " << p.log;
    // Validation runs against the state at load time, when every sampler still points at unit 0.
    EXPECT_TRUE(p.valid) << e.base << ": " << p.log;
    // The location is -1 for a uniform that is missing or was dropped as unused, and 0 is a valid
    // location, hence the comparison with 0.
    for (const char* uniform : e.uniforms) EXPECT_GE(glGetUniformLocation(p.id, uniform), 0) << e.base << " lacks " << uniform;
    for (const char* attribute : e.attributes) {
        GLint location = glGetAttribLocation(p.id, attribute);
        // Looks up the list position, which is the location build asked for: "particle_xyzs" gives
        // 7. The search has no end check and relies on the name being in AttributeNames.
        int expected = 0;
        while (std::string(AttributeNames[expected]) != attribute) ++expected;
        EXPECT_EQ(location, expected) << e.base << ": " << attribute;
    }
    glDeleteProgram(p.id);
}

// Names each test after its shader pair. GoogleTest requires these suffixes to be unique and made
// of letters, digits and underscores, which limits what base may contain.
INSTANTIATE_TEST_SUITE_P(AllPairs, ShaderPrograms, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<Expectation>& info) { return std::string(info.param.base); });

class ShaderPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no game data in the working directory";
        testsupport::glContext();
    }
};

TEST_F(ShaderPictures, LitSurfacesStayVisibleFarFromTheLightAndFacingAway) {
    // The room is some ninety units across and lit from (4, 4, 0): a floor forty units away and a wall
    // turned from the light must still show their colour, not black; the first frame's zero light-space
    // matrix must not shadow anything either.
    struct Case {
        const char* program;
        glm::vec3 centre, normal;
    };
    // For the wall at (20, 2, -6) the direction to the light is (-16, 2, 6), whose dot product
    // with the normal (1, 0, 0) is -16: it faces away. The floor faces up, but is about 45 units
    // from the light and is lit at a very flat angle.
    const Case cases[] = {{"lightning", {-40, 0, -10}, {0, 1, 0}}, {"lightning", {20, 2, -6}, {1, 0, 0}},
                          {"normalmapping", {-40, 0, -10}, {0, 1, 0}}, {"transparentShading", {20, 2, -6}, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " facing " + std::to_string(c.normal.x) + "," + std::to_string(c.normal.y));
        Program p = build(std::string("./shader/") + c.program);
        ASSERT_TRUE(p.linked) << p.log;
        Canvas canvas;
        // A flat normal map on unit 2 for the normal-mapped programs.
        GLuint flat;
        glGenTextures(1, &flat);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, flat);
        // In the usual encoding 128 decodes to about 0 and 255 to 1, giving a normal of about (0,
        // 0, 1), which leaves the surface's own normal unchanged.
        unsigned char up[4] = {128, 128, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, up);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glActiveTexture(GL_TEXTURE0);
        aiMesh* mesh = square(c.centre, c.normal, {0.5f, 0.5f, 0.5f});
        GpuMesh gpu(mesh);
        delete mesh;
        // Eight units out on the side the normal points to, so the square shows its front face.
        // For the floor this is (-39.5, 8.5, -9.5).
        glm::vec3 eye = c.centre + c.normal * 8.0f + glm::vec3(0.5f, 0.5f, 0.5f);
        // The up vector must not run along the view direction. Looking down at the floor, y would
        // be nearly parallel to it, so -z is used instead.
        glm::mat4 view = glm::lookAt(eye, c.centre, std::abs(c.normal.y) > 0.9f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0));
        glm::mat4 projection = glm::perspective(45.0f, 1.0f, 0.01f, 1200.0f);
        glUseProgram(p.id);
        setSamplers(p.id);
        // The square's vertices are already in world coordinates, so M is the identity and
        // projection * view is the whole MVP.
        setMatrix(p.id, "MVP", projection * view);
        setMatrix(p.id, "V", view);
        setMatrix(p.id, "M", glm::mat4(1));
        setMatrix(p.id, "DepthBiasMVP", glm::mat4(0));
        glUniform3f(glGetUniformLocation(p.id, "LightPosition_worldspace"), 4, 4, 0);
        glUniform1f(glGetUniformLocation(p.id, "alpha"), 1.0f);
        gpu.draw();
        // The camera looks straight at the square's centre, so the middle of the canvas shows the
        // square and not the background.
        glm::ivec4 centre = canvas.pixel(Canvas::Size / 2, Canvas::Size / 2);
        // Albedo 0.5 grey: at least the ambient share, clearly above black, and no brighter than white.
        EXPECT_GT(centre.r, 70);
        EXPECT_LT(centre.r, 250);
        // Grey vertices and a white texture should give equal red and green; a difference would
        // mean that the lighting tints the surface.
        EXPECT_EQ(centre.r, centre.g);
        glDeleteTextures(1, &flat);
        glDeleteProgram(p.id);
        // A program deleted while in use is merely marked; taking it out of use lets GL free it.
        glUseProgram(0);
    }
}

TEST_F(ShaderPictures, OverlayModelsCoverTheirPartOfTheScreen) {
    // The overlay projection of the game, with the models drawn unlit in a white texture: the menu card
    // fills the screen, the item icons sit at the top left, the panels in the middle.
    struct Case {
        const char* model;
        glm::vec2 inside;   ///< overlay coordinates that must be covered
        glm::vec2 outside;  ///< and some that must not
    };
    // The point (100, 100) lies outside the overlay's range and switches the second check off, as
    // the card leaves no uncovered place to test.
    const Case cases[] = {{"GUI/gui.dae", {-9.9f, -6.9f}, {100, 100}},
                          {"GUI/gui.dae", {9.9f, 6.9f}, {100, 100}},
                          {"Gameinformation/itemRock.dae", {-8.8f, 5.8f}, {0, 0}},
                          {"Gameinformation/itemClassic.dae", {-7.1f, 5.8f}, {0, 0}},
                          {"Gameinformation/noteinformation.dae", {-4.8f, 5.8f}, {0, 0}},
                          {"Gameinformation/helpscreen.dae", {0, 0}, {-9.8f, 6.8f}}};
    Program p = build("./shader/textureShader");
    ASSERT_TRUE(p.linked) << p.log;
    // Maps 20 by 14 overlay units onto the square canvas, so a unit is 3.2 pixels wide but about
    // 4.6 high. The picture is squashed, and toPixel uses the same two scales.
    glm::mat4 overlay = glm::ortho(-10.0f, 10.0f, -7.0f, 7.0f, 0.01f, 1200.0f);
    // Flips y, because pixel counts rows from the top. The point (-8.8, 5.8) gives 1.2 / 20 * 64 =
    // 3.84 and 1.2 / 14 * 64 = 5.49, hence pixel (3, 5).
    auto toPixel = [](glm::vec2 o) {
        return glm::ivec2(static_cast<int>((o.x + 10) / 20 * Canvas::Size), static_cast<int>((7 - o.y) / 14 * Canvas::Size));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The importer owns the scene it returns, so it has to live until the last mesh has been
        // drawn.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(std::string("./res/BLENDER/") + c.model, aiProcess_CalcTangentSpace |
                                                 aiProcess_Triangulate | aiProcess_GenNormals | aiProcess_FlipUVs);
        ASSERT_NE(scene, nullptr);
        Canvas canvas;
        glUseProgram(p.id);
        setSamplers(p.id);
        // The overlay matrix alone is used and node transforms are not applied, so the mesh
        // vertices themselves must already be in overlay coordinates.
        setMatrix(p.id, "MVP", overlay);
        glUniform1f(glGetUniformLocation(p.id, "alpha"), 1.0f);
        // Each temporary GpuMesh lives until its draw call has been issued and then frees its
        // buffers. All meshes of the model add up in the same canvas.
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) GpuMesh(scene->mMeshes[m]).draw();
        glm::ivec2 in = toPixel(c.inside);
        in = glm::clamp(in, glm::ivec2(0), glm::ivec2(Canvas::Size - 1));
        EXPECT_GT(canvas.pixel(in.x, in.y).r, 200) << "not covered at " << c.inside.x << "," << c.inside.y;
        glm::ivec2 out = toPixel(c.outside);
        // Points beyond the canvas are skipped rather than clamped, since clamping would move
        // (100, 100) onto a corner the card does cover.
        if (out.x >= 0 && out.x < Canvas::Size && out.y >= 0 && out.y < Canvas::Size) {
            EXPECT_EQ(canvas.pixel(out.x, out.y).r, 0) << "covered at " << c.outside.x << "," << c.outside.y;
        }
        glUseProgram(0);
    }
    glDeleteProgram(p.id);
}
