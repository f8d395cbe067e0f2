/*
 * Draws the sphere either whole, through draw, or with some triangles left out, through
 * drawUnhidden. The partial path moves each triangle into world space, asks the StageTop whether
 * it is hidden, and gathers the corner indices of the rest per mesh entry. Both paths share the
 * transform, program and texture.
 */
#include "scene/SkySphere.h"

#include "platform/GL.h"

#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "view/Camera.h"

SkySphere::SkySphere(Mesh* mesh, Shader* shader, Texture* texture)
    : mesh(mesh), transform(glm::vec3(0.0f), glm::vec3(1.0f)), shader(shader), texture(texture) {}

SkySphere::~SkySphere() {
    if (keptBuffer != 0) glDeleteBuffers(1, &keptBuffer);
}

void SkySphere::drawUnhidden(Camera* camera, const StageTop& top, const StageTop::View& view) {
    const glm::mat4 model = transform.getModel();
    const std::vector<MeshEntry*>& entries = mesh->getEntries();
    keptTriangles.resize(entries.size());
    for (size_t e = 0; e < entries.size(); ++e) {
        const std::vector<float>& p = entries[e]->positions;
        const std::vector<unsigned>& corners = entries[e]->indices;
        std::vector<unsigned>& kept = keptTriangles[e];
        // Clearing keeps the memory, so later frames refill the same lists.
        kept.clear();
        for (size_t i = 0; i + 2 < corners.size(); i += 3) {
            glm::vec3 world[3];
            for (int k = 0; k < 3; ++k) {
                // An index counts vertices of three floats each: corner 5 reads floats 15, 16 and
                // 17.
                const size_t v = 3 * static_cast<size_t>(corners[i + k]);
                world[k] = glm::vec3(model * glm::vec4(p[v], p[v + 1], p[v + 2], 1.0f));
            }
            if (!top.hides(view, world[0], world[1], world[2])) kept.insert(kept.end(), &corners[i], &corners[i] + 3);
        }
    }
    // Made on the first partial draw and reused; the destructor skips it while it is still 0.
    if (keptBuffer == 0) glGenBuffers(1, &keptBuffer);
    shader->useWith(texture->id);
    shader->update(transform, *camera, 1.0f);
    mesh->drawSubset(keptTriangles, keptBuffer);
}

void SkySphere::draw(Camera* camera) {
    shader->useWith(texture->id);
    shader->update(transform, *camera, 1.0f);
    mesh->draw();
    // The program stays current: the frame loop draws the particles next and sets its own.
}
