#version 330 core
// Translucent overlay panels: the panel takes the object's alpha, but bright (white) pixels stay close to
// opaque, so the text on a see-through panel remains easy to read.
uniform sampler2D diffuse_texture;
uniform float alpha;

in vec2 uv;
in vec3 vertexColour;

out vec4 fragColour;

void main() {
    vec4 texel = texture(diffuse_texture, uv);
    vec3 colour = texel.rgb * vertexColour;
    float brightness = dot(colour, vec3(0.299, 0.587, 0.114));
    float opacity = mix(alpha, 1.0, brightness * brightness);
    fragColour = vec4(colour, texel.a * opacity);
}
