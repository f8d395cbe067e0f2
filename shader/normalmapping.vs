#version 330 core
// Lit and normal-mapped: like the plain lit program, plus the tangent for the tangent frame.
#include "parts/lighting.vs.part"
#include "parts/normalMap.vs.part"

void main() {
    passLitVertex();
    passWorldTangent();
}
