#version 330 core
// Texture times vertex colour, no light: a sky far away and 2D cards look the same from everywhere.
uniform sampler2D diffuse_texture;
uniform float alpha;

in vec2 uv;
in vec3 vertexColour;

out vec4 fragColour;

void main() {
    vec4 texel = texture(diffuse_texture, uv);
    fragColour = vec4(texel.rgb * vertexColour, texel.a * alpha);
}
