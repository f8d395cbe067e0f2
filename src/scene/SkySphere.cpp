#include "scene/SkySphere.h"

#include <GL/glew.h>

#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "view/Camera.h"

SkySphere::SkySphere(Mesh* mesh, Shader* shader, Texture* texture)
    : mesh(mesh), transform(glm::vec3(0.0f), glm::vec3(1.0f)), shader(shader), texture(texture) {}

void SkySphere::draw(Camera* camera) {
    shader->useWith(texture->id);
    shader->update(transform, *camera, 1.0f);
    mesh->draw();
    // The program stays current: the frame loop draws the particles next and sets its own.
}
