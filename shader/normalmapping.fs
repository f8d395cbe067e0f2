#version 330 core
// The lit program with the surface normal taken from a tangent-space normal map on unit 2 (+x along the
// texture's u, +y towards the top of the image). A mesh without tangents falls back to its own normal.
#include "parts/normalMappedLighting.fs.part"
    vec3 colour = albedo * (0.5 + 0.32 * fill + 0.5 * diffuse * direct) + vec3(0.3) * specular * direct;
    fragColour = vec4(colour, texel.a * alpha);
}
