#include "render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/Mesh.h"

namespace {
/// Texels of slack around a caster's box: rasterised edges and wireframe lines may reach a texel past the
/// projected corners.
constexpr int EdgeTexels = 2;
}  // namespace

void ShadowMap::Region::add(const Region& other) {
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

void ShadowMap::addCaster(const Mesh& mesh, const glm::mat4& lightMVP) {
    float lowest[3], highest[3];
    mesh.bounds(lowest, highest);
    glm::vec2 low(1e30f), high(-1e30f);
    bool behindEye = false;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 p = lightMVP * glm::vec4(corner & 1 ? highest[0] : lowest[0], corner & 2 ? highest[1] : lowest[1],
                                                 corner & 4 ? highest[2] : lowest[2], 1.0f);
        // Behind a perspective eye the box has no sane projection: assume it covers everything.
        if (!(p.w > 0.0f)) {
            behindEye = true;
            break;
        }
        const glm::vec2 texel = (glm::vec2(p) / p.w * 0.5f + 0.5f) * static_cast<float>(Size);
        low = glm::min(low, texel);
        high = glm::max(high, texel);
    }
    Region covered = Whole;
    if (!behindEye) {
        auto clamp = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(Size))); };
        covered = {clamp(std::floor(low.x) - EdgeTexels), clamp(std::floor(low.y) - EdgeTexels),
                   clamp(std::ceil(high.x) + EdgeTexels), clamp(std::ceil(high.y) + EdgeTexels)};
    }
    coming.push_back({mesh.serial, lightMVP, covered});
}

void ShadowMap::clearForCasters(bool filled) {
    Region dirty = Nothing;
    if (clearWhole || !contentKnown || filled != drawnFilled) {
        dirty = Whole;
    } else {
        // Where a caster of either frame differs from the one drawn at its place in the other frame, both may
        // have left depth: the rest of the target holds the same nearest depth for both lists.
        const size_t common = std::min(coming.size(), previous.size());
        for (size_t i = 0; i < common; ++i) {
            if (coming[i].mesh == previous[i].mesh && coming[i].lightMVP == previous[i].lightMVP) continue;
            dirty.add(coming[i].covered);
            dirty.add(previous[i].covered);
        }
        for (size_t i = common; i < coming.size(); ++i) dirty.add(coming[i].covered);
        for (size_t i = common; i < previous.size(); ++i) dirty.add(previous[i].covered);
    }
    if (dirty.x0 == 0 && dirty.y0 == 0 && dirty.x1 == Size && dirty.y1 == Size) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(dirty.x0, dirty.y0, std::max(dirty.x1 - dirty.x0, 0), std::max(dirty.y1 - dirty.y0, 0));
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    contentKnown = true;
    drawnFilled = filled;
    previous.swap(coming);
    coming.clear();
}

void ShadowMap::finishCasters() { glDisable(GL_SCISSOR_TEST); }

void ShadowMap::forgetContent() { contentKnown = false; }

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (depthTexture != 0) glDeleteTextures(1, &depthTexture);
    framebuffer = 0;
    depthTexture = 0;
    contentKnown = false;
    complete = false;
}

void ShadowMap::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, Size, Size);
}

bool ShadowMap::create() {
    if (complete) return true;
    release();
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &depthTexture);

    // 32-bit float depth keeps acne low across the light's 30-unit depth range; comparison mode lets the
    // lit shaders read it through a shadow sampler that filters the comparison result.
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, Size, Size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    // Depth only: a draw or read buffer naming the missing colour attachment makes the target incomplete.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);

    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (complete) return true;
    std::printf("FB error, status: 0x%x\n", status);
    return false;
}
