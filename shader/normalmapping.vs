#version 330 core
// Lit and normal-mapped: like the plain lit program, plus the tangent for the tangent frame.
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec3 normal;
layout(location = 3) in vec3 tangent;
layout(location = 4) in vec3 color;

uniform mat4 MVP;
uniform mat4 V;
uniform mat4 M;
uniform mat4 DepthBiasMVP;
uniform vec3 LightPosition_worldspace;

out vec2 uv;
out vec3 toLight;
out vec3 worldNormal;
out vec3 worldTangent;
flat out vec3 eyeFromLight;
out vec3 vertexColour;
out vec3 shadowCoord;

void main() {
    gl_Position = MVP * vec4(position, 1.0);
    vec3 worldPosition = (M * vec4(position, 1.0)).xyz;
    toLight = LightPosition_worldspace - worldPosition;
    worldNormal = mat3(M) * normal;
    worldTangent = mat3(M) * tangent;
    vec3 eye = -transpose(mat3(V)) * V[3].xyz;
    // The same for every vertex: the fragments rebuild their eye direction from it and the light direction,
    // which leaves three fewer values to interpolate.
    eyeFromLight = eye - LightPosition_worldspace;
    uv = texCoord;
    vertexColour = color;
    // The light is orthographic: w stays 1, so the lookup needs no divide.
    shadowCoord = (DepthBiasMVP * vec4(position, 1.0)).xyz;
}
