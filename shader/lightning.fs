#version 330 core
// Lit scene objects: texture times vertex colour under the point light, the light from above and the
// shadow map.
#include "parts/lighting.fs.part"

void main() {
    vec4 texel = texture(diffuse_texture, uv);
    vec3 albedo = texel.rgb * vertexColour;
    vec3 n = facingViewer(normalize(worldNormal));
    fragColour = vec4(litColour(albedo, n), texel.a * alpha);
}
