#version 330 core
// Unlit textured geometry: the sky sphere (projection x view x model) and the menu and overlay quads
// (the overlay's orthographic projection x model); both arrive as MVP.
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
layout(location = 4) in vec3 color;

uniform mat4 MVP;

out vec2 uv;
out vec3 vertexColour;

void main() {
    gl_Position = MVP * vec4(position, 1.0);
    uv = texCoord;
    vertexColour = color;
}
