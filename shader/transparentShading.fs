#version 330 core
// Translucent lit surfaces (drawn without back-face culling): the normal-mapped lighting, with the
// object's alpha, and a brighter, more opaque rim where the surface is seen edge-on, so a glassy tile
// keeps a readable outline.
#include "parts/normalMappedLighting.fs.part"
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 colour = albedo * (0.5 + 0.32 * fill + 0.5 * diffuse * direct) + vec3(0.3) * specular * direct + vec3(0.25) * rim;
    fragColour = vec4(colour, clamp(texel.a * alpha + 0.3 * rim, 0.0, 1.0));
}
