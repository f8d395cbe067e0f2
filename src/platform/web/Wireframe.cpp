#include "platform/Wireframe.h"

#include "platform/TriangleEdges.h"

// WebGL 2 has no polygon mode: while the edges are shown, each draw hands GL_LINES the edges polygon mode
// would draw, from an element buffer of its own, filled anew for every draw, since which triangles face
// culling keeps changes with the view. Nothing of it exists before the first wireframe frame, and it keeps
// only the largest list drawn so far.

namespace {
bool edgesShown = false;
/// Created at the first draw of edges; it lives as long as the page's context.
GLuint lineBuffer = 0;
std::vector<unsigned> lines;

TriangleEdges::Cull culling() {
    if (!glIsEnabled(GL_CULL_FACE)) return TriangleEdges::Nothing;
    GLint face = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    return face == GL_FRONT ? TriangleEdges::FrontFaces
           : face == GL_BACK ? TriangleEdges::BackFaces
                             : TriangleEdges::Everything;
}

/// The program's model-to-clip matrix; false when it has none under the names the game's programs use.
bool clipTransform(float matrix[16]) {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program == 0) return false;
    for (const char* name : {"MVP", "Depth_MVP"}) {
        const GLint location = glGetUniformLocation(static_cast<GLuint>(program), name);
        if (location < 0) continue;
        glGetUniformfv(static_cast<GLuint>(program), location, matrix);
        return true;
    }
    return false;
}

/// Draws `lines` through the line buffer, borrowed by the current vertex array for the draw.
void drawLines(GLsizei instances) {
    if (lines.empty()) return;
    GLint previous = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &previous);
    if (lineBuffer == 0) glGenBuffers(1, &lineBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(unsigned)), lines.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_LINES, static_cast<GLsizei>(lines.size()), GL_UNSIGNED_INT, nullptr, instances);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(previous));
}
}  // namespace

void Wireframe::show(bool edgesOnly) { edgesShown = edgesOnly; }

void Wireframe::drawTriangles(const std::vector<unsigned>& corners, const std::vector<float>& positions) {
    if (!edgesShown) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(corners.size()), GL_UNSIGNED_INT, nullptr);
        return;
    }
    float clip[16] = {};
    TriangleEdges::Cull cull = culling();
    if (cull != TriangleEdges::Nothing && !clipTransform(clip)) cull = TriangleEdges::Nothing;
    GLint frontFace = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    lines.clear();
    TriangleEdges::ofKeptTriangles(clip, cull, frontFace == GL_CCW, corners, positions, &lines);
    drawLines(1);
}

void Wireframe::drawStripInstanced(GLsizei vertices, GLsizei instances) {
    if (!edgesShown) {
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, vertices, instances);
        return;
    }
    lines.clear();
    TriangleEdges::ofStrip(static_cast<unsigned>(vertices), &lines);
    drawLines(instances);
}
