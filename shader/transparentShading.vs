#version 330 core
// Translucent, lit and normal-mapped surfaces: the same outputs as the normal-mapped program.
#include "parts/lighting.vs.part"
#include "parts/normalMap.vs.part"

void main() {
    passLitVertex();
    passWorldTangent();
}
