#pragma once
// Instanced camera-facing particle bursts (collected notes, the live goal item). Owns its particles,
// staging arrays, buffers, vertex array, shader and texture.
#include "platform/GL.h"
#include <glm/glm.hpp>

class Camera;
class Shader;
class Texture;

struct Particle {
    glm::vec3 pos{0.0f};
    glm::vec3 speed{0.0f};
    unsigned char r = 0, g = 0, b = 0, a = 0;
    float size = 0.0f;
    float life = -1.0f;            ///< seconds left; the slot is free when it is not above 0
    float cameraDistance = -1.0f;  ///< -1 when dead
};

class ParticleSystem {
public:
    ParticleSystem();
    virtual ~ParticleSystem();

    void initBuffers();
    /// Emits at `point` (1.5 s life when shortLife, else 3 s), simulates with state.deltaTime, uploads, draws.
    void update(const Camera& camera, const glm::vec3& point, bool shortLife);
    /// One particle drawn from the buffers as they stand, nothing emitted, simulated or uploaded: the program
    /// prepared for its first burst.
    void warmUp(const Camera& camera);
    int findFreeParticle();
    /// Every slot free and the random sequence from its start, as in a fresh process: a new run sparkles as
    /// the first did.
    void startOver();

    int maxParticles = 100;
    Particle* particles = nullptr;  ///< owned, maxParticles slots
    int lastUsedParticle = 0;
    Shader* shader = nullptr;       ///< owned
    Texture* texture = nullptr;     ///< owned
    float* positionSizeData = nullptr;     ///< owned, 4 floats per instance
    unsigned char* colorData = nullptr;    ///< owned, 4 bytes per instance
    GLuint billboardBuffer = 0;
    GLuint positionBuffer = 0;
    GLuint colorBuffer = 0;
    GLuint vertexArray = 0;    ///< one for the system's life rather than one per call
    int lastEmittedCount = 0;  ///< particles started by the last update
    int lastDrawnCount = 0;    ///< instances of the last draw

private:
    /// Draws the first `count` instances of the buffers with the system's program, blended.
    void drawInstances(const Camera& camera, int count);
};
