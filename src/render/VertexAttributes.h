#pragma once
// The vertex attribute locations: every program binds its inputs to them by name (Shader) and every vertex
// array feeds them (Mesh, ParticleSystem). Written once, so that any mesh's vertex array fits any program.
#include "platform/GL.h"

namespace attribute {
constexpr GLuint Position = 0;            ///< "position"
constexpr GLuint TexCoord = 1;            ///< "texCoord"
constexpr GLuint Normal = 2;              ///< "normal"
constexpr GLuint Tangent = 3;             ///< "tangent"
constexpr GLuint Color = 4;               ///< "color"
constexpr GLuint Index = 5;               ///< "index"
constexpr GLuint ParticleCorner = 6;      ///< "particle_squareVertices"
constexpr GLuint ParticleCentre = 7;      ///< "particle_xyzs"
constexpr GLuint ParticleColor = 8;       ///< "particle_color"
constexpr GLuint Count = 9;
}  // namespace attribute
