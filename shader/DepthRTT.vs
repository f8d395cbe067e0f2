#version 330 core
// Shadow depth pass: only the position, seen from the light.
layout(location = 0) in vec3 position;

uniform mat4 Depth_MVP;

void main() {
    gl_Position = Depth_MVP * vec4(position, 1.0);
}
