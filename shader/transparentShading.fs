#version 330 core
// Translucent lit surfaces (drawn without back-face culling): the normal-mapped lighting, with the
// object's alpha, and a brighter, more opaque rim where the surface is seen edge-on, so a glassy tile
// keeps a readable outline.
// The samplers start on their own units where the driver allows it, so that validating the program
// right after linking never sees a 2D and a shadow sampler sharing unit 0.
#ifdef GL_ARB_shading_language_420pack
#extension GL_ARB_shading_language_420pack : enable
layout(binding = 0) uniform sampler2D diffuse_texture;
layout(binding = 1) uniform sampler2DShadow shadowMap;
layout(binding = 2) uniform sampler2D normalmap_texture;
#else
uniform sampler2D diffuse_texture;
uniform sampler2DShadow shadowMap;
uniform sampler2D normalmap_texture;
#endif
uniform vec3 LightPosition_worldspace;
uniform float alpha;

in vec2 uv;
in vec3 toLight;
in vec3 worldNormal;
in vec3 worldTangent;
flat in vec3 eyeFromLight;
in vec3 vertexColour;
in vec3 shadowCoord;

out vec4 fragColour;

const vec3 skyDirection = normalize(vec3(0.27, 0.94, 0.18));

// Fraction of the direct light that reaches this point. One lookup is enough: with linear filtering the
// shadow sampler compares against the four nearest texels and blends the results, which softens the edge
// over a texel (about 2 cm of floor) at a quarter of the cost of four lookups. Outside the light's box
// nothing is shadowed.
float visibility() {
    vec3 p = shadowCoord;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    return texture(shadowMap, vec3(p.xy, p.z - 0.0015));
}

vec3 mappedNormal() {
    vec3 n = normalize(worldNormal);
    vec3 t = worldTangent - n * dot(n, worldTangent);
    if (dot(t, t) < 1e-8) return n;
    t = normalize(t);
    vec3 b = cross(n, t);
    vec3 m = texture(normalmap_texture, uv).rgb * 2.0 - 1.0;
    return normalize(mat3(t, b, n) * m);
}

// x to the 32nd by squaring: pow() goes through a logarithm and an exponential, five products do not.
float shininess(float x) {
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}

void main() {
    vec4 texel = texture(diffuse_texture, uv);
    vec3 albedo = texel.rgb * vertexColour;
    vec3 n = mappedNormal();
    if (!gl_FrontFacing) n = -n;
    float distanceSquared = dot(toLight, toLight);
    vec3 l = toLight * inversesqrt(max(distanceSquared, 1e-8));
    vec3 v = normalize(toLight + eyeFromLight);
    vec3 h = normalize(l + v);
    float falloff = 1.0 / (1.0 + 0.0004 * distanceSquared);
    float diffuse = max(dot(n, l), 0.0);
    float specular = diffuse > 0.0 ? shininess(max(dot(n, h), 0.0)) : 0.0;
    float fill = max(dot(n, skyDirection), 0.0);
    float direct = visibility() * falloff;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 colour = albedo * (0.5 + 0.32 * fill + 0.5 * diffuse * direct) + vec3(0.3) * specular * direct + vec3(0.25) * rim;
    fragColour = vec4(colour, clamp(texel.a * alpha + 0.3 * rim, 0.0, 1.0));
}
