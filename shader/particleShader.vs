#version 330 core
// Billboard particles: each instance is a square of its own size around its centre, spanned by the
// camera's right and up vectors so it always faces the viewer.
layout(location = 6) in vec3 particle_squareVertices;
layout(location = 7) in vec4 particle_xyzs;
layout(location = 8) in vec4 particle_color;

uniform vec3 CameraRight_worldspace;
uniform vec3 CameraUp_worldspace;
uniform mat4 VP;

out vec2 uv;
out vec4 particleColour;

void main() {
    float size = particle_xyzs.w;
    vec3 corner = particle_xyzs.xyz + CameraRight_worldspace * particle_squareVertices.x * size +
                  CameraUp_worldspace * particle_squareVertices.y * size;
    gl_Position = VP * vec4(corner, 1.0);
    uv = particle_squareVertices.xy + vec2(0.5);
    particleColour = particle_color;
}
