#version 330 core
// Lit and normal-mapped: like the plain lit program, plus the tangent for the tangent frame.
#include "parts/normalMappedVertex.vs.part"
