#include "render/ParticleSystem.h"

#include "base/GameState.h"
#include "platform/Wireframe.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/VertexAttributes.h"
#include "view/Camera.h"

#include <algorithm>
#include <cstdlib>

namespace {

const float longLife = 3.0f;
const float shortLife = 1.5f;
/// About 0.1 ms of frame time per new particle, capped at what a 60 Hz frame would emit.
const double particlesPerSecond = 10000.0;
const int maxNewParticles = 160;
const float emissionSpread = 1.5f;
const double jitterScale = 0.5;

const GLfloat billboardCorners[12] = {
    -0.5f, -0.5f, 0.0f,  //
    0.5f,  -0.5f, 0.0f,  //
    -0.5f, 0.5f,  0.0f,  //
    0.5f,  0.5f,  0.0f,
};

/// A value in [-1, 1) in steps of 0.001. rand() is never seeded: every run sparkles the same way.
float randomUnit() { return (std::rand() % 2000 - 1000.0f) / 1000.0f; }

/// Three random units drawn z first, then y, then x.
glm::vec3 randomVector() {
    float z = randomUnit();
    float y = randomUnit();
    float x = randomUnit();
    return glm::vec3(x, y, z);
}

}  // namespace

ParticleSystem::ParticleSystem() {
    particles = new Particle[maxParticles];
    positionSizeData = new float[4 * maxParticles];
    colorData = new unsigned char[4 * maxParticles];
    shader = new Shader("./shader/particleShader");
    texture = new Texture("./res/BLENDER/ParticleSystem/white.png", false, 0);
}

ParticleSystem::~ParticleSystem() {
    delete[] positionSizeData;
    delete[] colorData;
    glDeleteBuffers(1, &colorBuffer);
    glDeleteBuffers(1, &positionBuffer);
    glDeleteBuffers(1, &billboardBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    delete shader;
    delete texture;
    delete[] particles;
}

void ParticleSystem::initBuffers() {
    glGenBuffers(1, &billboardBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(billboardCorners), billboardCorners, GL_STATIC_DRAW);

    glGenBuffers(1, &positionBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(GLfloat) * maxParticles, nullptr, GL_STREAM_DRAW);

    glGenBuffers(1, &colorBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(GLubyte) * maxParticles, nullptr, GL_STREAM_DRAW);

    // One vertex array for the system's life: making one per draw would leak one every frame of a burst.
    glGenVertexArrays(1, &vertexArray);
}

void ParticleSystem::startOver() {
    for (int i = 0; i < maxParticles; ++i) particles[i] = Particle();
    lastUsedParticle = 0;
    lastEmittedCount = 0;
    lastDrawnCount = 0;
    // An unseeded rand() gives the sequence of seed 1.
    std::srand(1);
}

int ParticleSystem::findFreeParticle() {
    // A slot is free once its particle is no longer alive; a particle that ran out exactly at 0 counts too,
    // or its slot would never be handed out again.
    for (int i = lastUsedParticle; i < maxParticles; ++i) {
        if (particles[i].life <= 0.0f) {
            lastUsedParticle = i;
            return i;
        }
    }
    for (int i = 0; i < lastUsedParticle; ++i) {
        if (particles[i].life <= 0.0f) {
            lastUsedParticle = i;
            return i;
        }
    }
    // Every slot alive: the newest particle replaces slot 0 rather than growing the pool.
    return 0;
}

void ParticleSystem::update(const Camera& camera, const glm::vec3& point, bool shortLived) {
    const double dt = state.deltaTime;
    const float life = shortLived ? shortLife : longLife;
    const glm::vec3 cameraPosition(glm::inverse(camera.view())[3]);

    // Emission.
    int newParticles = std::min(static_cast<int>(dt * particlesPerSecond), maxNewParticles);
    lastEmittedCount = std::max(newParticles, 0);
    for (int n = 0; n < newParticles; ++n) {
        Particle& p = particles[findFreeParticle()];
        p.life = life;
        p.pos = point;
        p.speed = emissionSpread * randomVector();
        p.r = static_cast<unsigned char>(std::rand() % 256);
        p.g = static_cast<unsigned char>(std::rand() % 256);
        p.b = static_cast<unsigned char>(std::rand() % 256);
        p.a = static_cast<unsigned char>((std::rand() % 256) / 3);
        p.size = (std::rand() % 1000) / 20000.0f;
    }

    // Simulation, filling the staging arrays with the survivors in slot order.
    int count = 0;
    for (int i = 0; i < maxParticles; ++i) {
        Particle& p = particles[i];
        if (!(p.life > 0.0f)) continue;
        p.life = static_cast<float>(p.life - dt);
        if (p.life > 0.0f) {
            p.speed += randomVector() * static_cast<float>(dt * jitterScale);
            p.pos += p.speed * static_cast<float>(dt);
            p.cameraDistance = glm::length(p.pos - cameraPosition);
            float* positionSize = positionSizeData + 4 * count;
            positionSize[0] = p.pos.x;
            positionSize[1] = p.pos.y;
            positionSize[2] = p.pos.z;
            positionSize[3] = p.size;
            unsigned char* color = colorData + 4 * count;
            color[0] = p.r;
            color[1] = p.g;
            color[2] = p.b;
            color[3] = p.a;
            ++count;
        } else {
            p.cameraDistance = -1.0f;
        }
    }

    // Far to near for blending. This call has already staged in slot order, so the order shows from the
    // next call on; dead slots (distance -1) sort last.
    std::sort(particles, particles + maxParticles,
              [](const Particle& a, const Particle& b) { return a.cameraDistance > b.cameraDistance; });

    // Orphan then refill, so the driver need not wait for the previous frame's draw to finish with the data.
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(GLfloat) * maxParticles, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, 4 * sizeof(GLfloat) * count, positionSizeData);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(GLubyte) * maxParticles, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, 4 * sizeof(GLubyte) * count, colorData);

    drawInstances(camera, count);
    lastDrawnCount = count;
}

void ParticleSystem::warmUp(const Camera& camera) { drawInstances(camera, 1); }

void ParticleSystem::drawInstances(const Camera& camera, int count) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shader->useWith(texture->id);
    shader->updateParticles(camera);

    glBindVertexArray(vertexArray);
    glEnableVertexAttribArray(attribute::ParticleCorner);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    glVertexAttribPointer(attribute::ParticleCorner, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(attribute::ParticleCentre);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    glVertexAttribPointer(attribute::ParticleCentre, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(attribute::ParticleColor);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    glVertexAttribPointer(attribute::ParticleColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    // The quad's corners are shared by every particle; centre, size and colour advance once per particle.
    glVertexAttribDivisor(attribute::ParticleCorner, 0);
    glVertexAttribDivisor(attribute::ParticleCentre, 1);
    glVertexAttribDivisor(attribute::ParticleColor, 1);

    Wireframe::drawStripInstanced(4, count);
    glDisableVertexAttribArray(6);
    glDisableVertexAttribArray(7);
    glDisableVertexAttribArray(8);
}
