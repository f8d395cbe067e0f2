#version 330 core
// Blinn-Phong from the point light at LightPosition_worldspace, on top of a strong ambient and a soft
// light from above, so that nothing in a room some ninety units across goes black. Texture times vertex
// colour; the shadow map darkens only the direct light.
// The samplers start on their own units where the driver allows it, so that validating the program
// right after linking never sees a 2D and a shadow sampler sharing unit 0.
#ifdef GL_ARB_shading_language_420pack
#extension GL_ARB_shading_language_420pack : enable
layout(binding = 0) uniform sampler2D diffuse_texture;
layout(binding = 1) uniform sampler2DShadow shadowMap;
#else
uniform sampler2D diffuse_texture;
uniform sampler2DShadow shadowMap;
#endif
uniform vec3 LightPosition_worldspace;
uniform float alpha;

in vec2 uv;
in vec3 toLight;
in vec3 worldNormal;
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
    vec3 n = normalize(worldNormal);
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
    vec3 colour = albedo * (0.5 + 0.32 * fill + 0.5 * diffuse * direct) + vec3(0.3) * specular * direct;
    fragColour = vec4(colour, texel.a * alpha);
}
