#version 330 core
// Translucent lit surfaces (drawn without back-face culling): the normal-mapped lighting, with the
// object's alpha, and a brighter, more opaque rim where the surface is seen edge-on, so a glassy tile
// keeps a readable outline.
#include "parts/lighting.fs.part"
#include "parts/normalMap.fs.part"

void main() {
    vec4 texel = texture(diffuse_texture, uv);
    vec3 albedo = texel.rgb * vertexColour;
    vec3 n = facingViewer(mappedNormal());
    float rim = pow(1.0 - max(dot(n, towardsEye()), 0.0), 3.0);
    vec3 colour = litColour(albedo, n) + vec3(0.25) * rim;
    fragColour = vec4(colour, clamp(texel.a * alpha + 0.3 * rim, 0.0, 1.0));
}
