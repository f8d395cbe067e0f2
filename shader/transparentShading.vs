#version 330 core
// Translucent, lit and normal-mapped surfaces: the same inputs as the normal-mapped program.
#include "parts/normalMappedVertex.vs.part"
