#version 330 core
// The sprite's texture tinted by the particle's own colour and opacity.
uniform sampler2D diffuse_texture;

in vec2 uv;
in vec4 particleColour;

out vec4 fragColour;

void main() {
    fragColour = texture(diffuse_texture, uv) * particleColour;
}
