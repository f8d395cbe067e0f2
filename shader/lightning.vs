#version 330 core
// Lit scene objects: the way to the light, the world-space normal and what turns the way to the light into
// the way to the eye, for Blinn-Phong, and the light-space position for the shadow lookup.
#include "parts/lighting.vs.part"

void main() {
    passLitVertex();
}
