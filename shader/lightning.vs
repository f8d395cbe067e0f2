#version 330 core
// Lit scene objects: passes world-space position, normal and eye direction for Blinn-Phong, and the
// light-space position for the shadow lookup.
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec3 normal;
layout(location = 4) in vec3 color;

uniform mat4 MVP;
uniform mat4 V;
uniform mat4 M;
uniform mat4 DepthBiasMVP;

out vec2 uv;
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 toEye;
out vec3 vertexColour;
out vec4 shadowCoord;

void main() {
    gl_Position = MVP * vec4(position, 1.0);
    worldPosition = (M * vec4(position, 1.0)).xyz;
    worldNormal = mat3(M) * normal;
    // The view is rigid (a look-at or a turn and a move), so its inverse is the transposed turn.
    vec3 eye = -transpose(mat3(V)) * V[3].xyz;
    toEye = eye - worldPosition;
    uv = texCoord;
    vertexColour = color;
    shadowCoord = DepthBiasMVP * vec4(position, 1.0);
}
