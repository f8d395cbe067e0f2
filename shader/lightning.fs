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
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 toEye;
in vec3 vertexColour;
in vec4 shadowCoord;

out vec4 fragColour;

const vec3 skyDirection = vec3(0.27, 0.94, 0.18);
const vec2 taps[4] = vec2[](vec2(-0.94, -0.40), vec2(0.95, -0.77), vec2(-0.09, -0.93), vec2(0.34, 0.29));

// Fraction of the direct light that reaches this point: four comparisons spread over a few texels,
// each filtered by the hardware. Outside the light's box nothing is shadowed.
float visibility() {
    if (shadowCoord.w <= 0.0) return 1.0;
    vec3 p = shadowCoord.xyz / shadowCoord.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.5 / vec2(textureSize(shadowMap, 0));
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) lit += texture(shadowMap, vec3(p.xy + taps[i] * texel, p.z - 0.0015));
    return lit * 0.25;
}

void main() {
    vec4 texel = texture(diffuse_texture, uv);
    vec3 albedo = texel.rgb * vertexColour;
    vec3 n = normalize(worldNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = LightPosition_worldspace - worldPosition;
    float distance = length(toLight);
    vec3 l = toLight / max(distance, 1e-4);
    vec3 v = normalize(toEye);
    vec3 h = normalize(l + v);
    float falloff = 1.0 / (1.0 + 0.0004 * distance * distance);
    float diffuse = max(dot(n, l), 0.0);
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) : 0.0;
    float fill = max(dot(n, normalize(skyDirection)), 0.0);
    float direct = visibility() * falloff;
    vec3 colour = albedo * (0.5 + 0.32 * fill + 0.5 * diffuse * direct) + vec3(0.3) * specular * direct;
    fragColour = vec4(colour, texel.a * alpha);
}
