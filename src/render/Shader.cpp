#include "render/Shader.h"

#include "base/Transform.h"
#include "render/Texture.h"
#include "render/VertexAttributes.h"
#include "view/Camera.h"

#include <fstream>
#include <iostream>

namespace {

// The same names at the same locations in every program, so any mesh's vertex array fits any program.
const char* const attributeNames[attribute::Count] = {"position", "texCoord", "normal", "tangent", "color", "index",
                                      "particle_squareVertices", "particle_xyzs", "particle_color"};

// Looked up in this order into the matching slots of Shader::Uniform.
const char* const uniformNames[] = {"MVP", "V", "M", "LightPosition_worldspace", "alpha", "diffuse_texture",
                                    "normalmap_texture", "shadowMap", "DepthBiasMVP", "Depth_MVP"};

const glm::vec3 lightPosition(4.0f, 4.0f, 0.0f);
const GLint diffuseUnit = 0;
const GLint shadowUnit = 1;
const GLint normalMapUnit = 2;
const int logSize = 1024;

void reportProgramProblem(GLuint program, GLenum statusName, const char* message) {
    GLint status = 0;
    glGetProgramiv(program, statusName, &status);
    if (status) return;
    GLchar log[logSize] = {0};
    glGetProgramInfoLog(program, logSize, nullptr, log);
    std::cerr << message << ": '" << log << "'" << std::endl;
}

}  // namespace

Shader::Shader(const std::string& basePath) {
    program = glCreateProgram();
    stages[0] = compileShader(loadShaderSource(basePath + ".vs"), GL_VERTEX_SHADER);
    stages[1] = compileShader(loadShaderSource(basePath + ".fs"), GL_FRAGMENT_SHADER);
    for (GLuint stage : stages) glAttachShader(program, stage);
    for (GLuint location = 0; location < attribute::Count; ++location) {
        glBindAttribLocation(program, location, attributeNames[location]);
    }

    // Nothing below stops construction: a broken program is reported and then simply draws nothing.
    glLinkProgram(program);
    reportProgramProblem(program, GL_LINK_STATUS, "Error: Program linking failed: ");
    for (int i = 0; i < UniformCount; ++i) uniforms[i] = glGetUniformLocation(program, uniformNames[i]);

    // The samplers take their units before validation: GLSL ES (the browser) has no binding layout, so they
    // would all start on unit 0, where a 2D and a shadow sampler together make the program invalid. The
    // program in use is left as it was, unless it was deleted while in use and so went with this switch.
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    glUseProgram(program);
    glUniform1i(uniforms[DiffuseU], diffuseUnit);
    glUniform1i(uniforms[NormalMapU], normalMapUnit);
    glUniform1i(uniforms[ShadowMapU], shadowUnit);
    const GLuint previous = static_cast<GLuint>(inUse);
    glUseProgram(previous != 0 && glIsProgram(previous) ? previous : 0);
    glValidateProgram(program);
    reportProgramProblem(program, GL_VALIDATE_STATUS, "Error: Program is invalid: ");
}

Shader::~Shader() {
    for (GLuint stage : stages) {
        if (stage == 0) continue;  // creation failed; GL would only flag an error for it
        glDetachShader(program, stage);
        glDeleteShader(stage);
    }
    glDeleteProgram(program);
}

std::string Shader::loadShaderSource(const std::string& fileName) {
    std::ifstream file(fileName);
    if (!file.is_open()) {
        std::cerr << "Unable to load shader: " << fileName << std::endl;
        return std::string();
    }
    // The read that meets the end of the file still appends its line, so a last line without a
    // newline is kept; a file ending in a newline gains one empty line, which GLSL does not mind.
    std::string source;
    std::string line;
    while (file.good()) {
        std::getline(file, line);
        source.append(line + "\n");
    }
    return source;
}

GLuint Shader::compileShader(const std::string& source, GLenum stage) {
    GLuint shader = glCreateShader(stage);
    if (shader == 0) std::cerr << "Error: Shader creation failed!" << std::endl;

    const GLchar* text = source.c_str();
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);

    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        GLchar log[logSize] = {0};
        glGetShaderInfoLog(shader, logSize, nullptr, log);
        std::cerr << "Error: Shader compilation failed: " << ": '" << log << "'" << std::endl;
    }
    return shader;
}

void Shader::useWith(GLuint texture) const {
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0 + diffuseUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    applySampling();
}

void Shader::update(const Transform& transform, const Camera& camera, float alpha) {
    glm::mat4 model = transform.getModel();
    glm::mat4 mvp = camera.viewProjection() * model;
    glm::mat4 view = camera.view();
    // Each object looks its own fragments up in the shadow map; the single depth slot would hand every object
    // the matrix of whatever was drawn into the map last.
    glm::mat4 depthBias = camera.hasLightViewProjection ? biasMatrix() * camera.lightViewProjection() * model
                                                        : biasMatrix() * camera.depthMVP();
    glUniformMatrix4fv(uniforms[MvpU], 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix4fv(uniforms[ViewU], 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(uniforms[ModelU], 1, GL_FALSE, &model[0][0]);
    glUniform3f(uniforms[LightPosU], lightPosition.x, lightPosition.y, lightPosition.z);
    glUniform1f(uniforms[AlphaU], alpha);
    glUniform1i(uniforms[DiffuseU], diffuseUnit);
    glUniform1i(uniforms[NormalMapU], normalMapUnit);
    glUniformMatrix4fv(uniforms[DepthBiasU], 1, GL_FALSE, &depthBias[0][0]);
    glUniform1i(uniforms[ShadowMapU], shadowUnit);
}

void Shader::updateOverlay(const Transform& transform, const Camera& camera, float alpha) {
    glm::mat4 model = transform.getModel();
    glm::mat4 mvp = camera.overlayProjection() * model;
    glm::mat4 view = camera.view();
    glUniformMatrix4fv(uniforms[MvpU], 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix4fv(uniforms[ViewU], 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(uniforms[ModelU], 1, GL_FALSE, &model[0][0]);
    glUniform1f(uniforms[AlphaU], alpha);
    glUniform1i(uniforms[DiffuseU], diffuseUnit);
}

void Shader::updateParticles(const Camera& camera) {
    // Only the particle program has these three, so they are looked up here instead of cached for all.
    GLint rightLocation = glGetUniformLocation(program, "CameraRight_worldspace");
    GLint upLocation = glGetUniformLocation(program, "CameraUp_worldspace");
    GLint viewProjectionLocation = glGetUniformLocation(program, "VP");
    glm::mat4 view = camera.view();
    glm::mat4 viewProjection = camera.viewProjection();
    glUniform3f(rightLocation, view[0][0], view[1][0], view[2][0]);
    glUniform3f(upLocation, view[0][1], view[1][1], view[2][1]);
    glUniformMatrix4fv(viewProjectionLocation, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(uniforms[DiffuseU], diffuseUnit);
}

const glm::mat4& Shader::biasMatrix() {
    // Light clip space runs from -1 to 1; the shadow lookup wants texture coordinates and depth in 0..1.
    static const glm::mat4 bias(0.5f, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.5f, 0.0f, 0.0f,
                                0.0f, 0.0f, 0.5f, 0.0f,
                                0.5f, 0.5f, 0.5f, 1.0f);
    return bias;
}
