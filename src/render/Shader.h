#pragma once
// One GLSL program from a "<base>.vs"/"<base>.fs" pair with the game's fixed attribute locations and cached
// uniform locations. Owns the program and both stages. Failures print to stderr and leave a (broken) program.
#include "platform/GL.h"
#include <glm/glm.hpp>
#include <string>

class Transform;
class Camera;

class Shader {
public:
    explicit Shader(const std::string& basePath);
    virtual ~Shader();

    /// Makes this program current with `texture` on the diffuse unit (0), left active, under the game-wide
    /// filters: how every textured draw begins. Other units keep what they hold.
    void useWith(GLuint texture) const;
    /// Lit scene object: MVP, V, M, light position, alpha, samplers, DepthBiasMVP from the camera's slot.
    void update(const Transform& transform, const Camera& camera, float alpha);
    /// 2D overlay quad: overlay projection x model, no view.
    void updateOverlay(const Transform& transform, const Camera& camera, float alpha);
    /// Billboard particles: camera right/up rows of the view and VP, looked up by name at every call.
    void updateParticles(const Camera& camera);

    GLuint program = 0;
    GLint depthMVPLocation() const { return uniforms[DepthMvpU]; }

    /// Maps light clip space to texture space for the shadow lookup.
    static const glm::mat4& biasMatrix();

private:
    enum Uniform { MvpU, ViewU, ModelU, LightPosU, AlphaU, DiffuseU, NormalMapU, ShadowMapU, DepthBiasU, DepthMvpU,
                   UniformCount };
    std::string loadShaderSource(const std::string& fileName);
    GLuint compileShader(const std::string& source, GLenum stage);

    GLuint stages[2] = {0, 0};  ///< vertex, fragment
    GLint uniforms[UniformCount];
};
