#version 330 core
// The lit program with the surface normal taken from a tangent-space normal map on unit 2.
#include "parts/lighting.fs.part"
#include "parts/normalMap.fs.part"

void main() {
    vec4 texel = texture(diffuse_texture, uv);
    vec3 albedo = texel.rgb * vertexColour;
    vec3 n = facingViewer(mappedNormal());
    fragColour = vec4(litColour(albedo, n), texel.a * alpha);
}
