#pragma once
// Shared test helpers: a hidden GL 3.3 core context, scratch folders, fixture models and images.
#include <glm/glm.hpp>
#include <string>
#include <vector>

struct GLFWwindow;

namespace testsupport {

/// A hidden window with a current 3.3 core context and GLEW loaded; one per process, made on first call.
GLFWwindow* glContext();

/// A fresh empty folder under the system temp folder, removed at process exit.
std::string scratchDir();

/// Writes a whole file.
void writeFile(const std::string& path, const std::string& content);
/// A whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
/// The lines of a text: its newlines.
int lineCount(const std::string& text);

/// One axis-aligned box (12 triangles, 36 vertices, white vertex colours unless `vertexColours` is false) per
/// entry of `boxes`, written as COLLADA with Assimp's exporter; each pair is (min corner, max corner).
void writeBoxModel(const std::string& path, const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes,
                   bool vertexColours = true);

/// Writes a PNG of `components` channels (1 grey, 3 RGB, 4 RGBA) filled with `value` in every channel.
void writePng(const std::string& path, int width, int height, int components, unsigned char value);

/// True when the generated game data is present in the working directory (build/game).
bool haveGameData();

/// The triangles the renderer was handed between begin() and end(), counted by the renderer itself
/// (GL_PRIMITIVES_GENERATED): what a draw really sent, whatever the code meant to send. Needs a current context
/// from construction to destruction; one count runs at a time, as GL allows.
class TrianglesDrawn {
public:
    TrianglesDrawn();
    ~TrianglesDrawn();
    TrianglesDrawn(const TrianglesDrawn&) = delete;
    TrianglesDrawn& operator=(const TrianglesDrawn&) = delete;
    void begin();
    /// Waits for the renderer and returns the count since begin().
    unsigned end();

private:
    unsigned query = 0;  ///< owned GL query object
};

}  // namespace testsupport
