/*
 * Gives the tests what they need from outside the code under test: a current GL context, throwaway
 * folders, generated models and images, and a triangle count taken from GL. The window, the
 * scratch root and the folder counter are function statics, so the first caller makes them and
 * later callers in the process share them. Models are built in memory as an Assimp scene and
 * exported, which leaves the code under test to read them back as ordinary files. A failed context
 * or model export aborts the process; GL queries need a context made current first.
 */
#include "support/TestSupport.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

// The window pointer is set only after the first full set-up, so later calls skip GLFW and GLEW
// initialisation and just make the context current.
GLFWwindow* glContext() {
    static GLFWwindow* window = nullptr;
    // A game started and shut down since leaves no context current: the test's is made current again.
    if (window) {
        glfwMakeContextCurrent(window);
        return window;
    }
    if (!glfwInit()) {
        std::fprintf(stderr, "testsupport: glfwInit failed (no DISPLAY?)\n");
        std::abort();
    }
    // Hints apply to the next window created, so they must come before glfwCreateWindow.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(64, 64, "test", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "testsupport: no GL 3.3 core context\n");
        std::abort();
    }
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    glewInit();
    // glewInit can leave an error behind on a core profile; reading it here keeps it out of a
    // test's own glGetError check.
    glGetError();
    return window;
}

namespace {
struct ScratchRoot {
    fs::path root;
    ScratchRoot() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/twtest-XXXXXX";
        root = mkdtemp(pattern);
    }
    ~ScratchRoot() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which in a destructor
        // would end the process.
        fs::remove_all(root, ec);
    }
};
}  // namespace

std::string scratchDir() {
    static ScratchRoot scratch;
    static int counter = 0;
    // The counter gives each call its own folder: root/0, then root/1.
    fs::path dir = scratch.root / std::to_string(counter++);
    fs::create_directories(dir);
    return dir.string();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A last line without a newline is not counted: "a\nb" gives 1.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

namespace {
aiMesh* makeBox(const glm::vec3& lo, const glm::vec3& hi, bool vertexColours) {
    // Each face gets its own four corners split into two triangles, as the game's importer sees them.
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // The bits of i pick the corner: 1 takes hi.x, 2 hi.y, 4 hi.z. Corner 5 is (hi.x, lo.y, hi.z).
    auto corner = [&](int i) {
        return aiVector3D(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    };
    aiMesh* mesh = new aiMesh();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mMaterialIndex = 0;
    mesh->mNumVertices = 36;
    mesh->mVertices = new aiVector3D[36];
    mesh->mNormals = new aiVector3D[36];
    mesh->mTextureCoords[0] = new aiVector3D[36];
    mesh->mNumUVComponents[0] = 2;
    if (vertexColours) mesh->mColors[0] = new aiColor4D[36];
    mesh->mNumFaces = 12;
    mesh->mFaces = new aiFace[12];
    static const int tri[6] = {0, 1, 2, 0, 2, 3};
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        aiVector3D a = corner(faces[f][0]), b = corner(faces[f][1]), c = corner(faces[f][2]);
        // The corner order in faces makes this point outwards: face 0 runs 0, 2, 3, so up crossed
        // with the diagonal gives -z, on the lo.z side. Reordering a face would flip both its
        // normal and its winding.
        aiVector3D n = (b - a) ^ (c - a);
        n.Normalize();
        for (int k = 0; k < 6; ++k) {
            int v = f * 6 + k;
            mesh->mVertices[v] = corner(faces[f][tri[k]]);
            mesh->mNormals[v] = n;
            mesh->mTextureCoords[0][v] = aiVector3D(uv[tri[k]][0], uv[tri[k]][1], 0);
            if (vertexColours) mesh->mColors[0][v] = aiColor4D(1, 1, 1, 1);
        }
        for (int t = 0; t < 2; ++t) {
            aiFace& face = mesh->mFaces[f * 2 + t];
            face.mNumIndices = 3;
            face.mIndices = new unsigned[3];
            // Vertices are not shared, so indices simply run from 0 to 35: face 2, second
            // triangle, last corner is 12 + 3 + 2 = 17.
            for (int k = 0; k < 3; ++k) face.mIndices[k] = f * 6 + t * 3 + k;
        }
    }
    return mesh;
}
}  // namespace

void writeBoxModel(const std::string& path, const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes,
                   bool vertexColours) {
    // The scene's destructor frees the node, materials, meshes and their arrays, so all of them
    // must come from new.
    aiScene scene;
    scene.mRootNode = new aiNode();
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1];
    scene.mMaterials[0] = new aiMaterial();
    scene.mNumMeshes = static_cast<unsigned>(boxes.size());
    scene.mMeshes = new aiMesh*[boxes.size()];
    scene.mRootNode->mNumMeshes = scene.mNumMeshes;
    scene.mRootNode->mMeshes = new unsigned[boxes.size()];
    for (size_t i = 0; i < boxes.size(); ++i) {
        scene.mMeshes[i] = makeBox(boxes[i].first, boxes[i].second, vertexColours);
        scene.mRootNode->mMeshes[i] = static_cast<unsigned>(i);
    }
    Assimp::Exporter exporter;
    if (exporter.Export(&scene, "collada", path) != AI_SUCCESS) {
        std::fprintf(stderr, "testsupport: export failed: %s\n", exporter.GetErrorString());
        std::abort();
    }
}

void writePng(const std::string& path, int width, int height, int components, unsigned char value) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * components, value);
    // The last argument is the row stride in bytes; rows are packed, so 4 pixels of 3 channels
    // give 12.
    stbi_write_png(path.c_str(), width, height, components, pixels.data(), width * components);
}

// Both paths are relative, so the answer follows the working directory at the time of the call.
bool haveGameData() { return fs::exists("./res/BLENDER/Guitar/guitar.dae") && fs::exists("./shader/lightning.vs"); }

TrianglesDrawn::TrianglesDrawn() { glGenQueries(1, &query); }

TrianglesDrawn::~TrianglesDrawn() { glDeleteQueries(1, &query); }

// This query counts primitives before clipping and face culling, so triangles that end up
// invisible still count.
void TrianglesDrawn::begin() { glBeginQuery(GL_PRIMITIVES_GENERATED, query); }

unsigned TrianglesDrawn::end() {
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    return count;
}

}  // namespace testsupport
