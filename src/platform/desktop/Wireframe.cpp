/*
 * Leaves the edges to GL's polygon mode, so both draws issue the same call whether edges or filled
 * triangles are shown.
 */
#include "platform/Wireframe.h"

void Wireframe::show(bool edgesOnly) { glPolygonMode(GL_FRONT_AND_BACK, edgesOnly ? GL_LINE : GL_FILL); }

void Wireframe::drawTriangles(const std::vector<unsigned>& corners, const std::vector<float>& /*positions*/) {
    // The null pointer means offset 0 in the bound element buffer; `corners` gives only the count.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(corners.size()), GL_UNSIGNED_INT, nullptr);
}

void Wireframe::drawStripInstanced(GLsizei vertices, GLsizei instances) {
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, vertices, instances);
}
