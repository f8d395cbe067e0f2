#include "platform/ShaderLanguage.h"

// WebGL 2 speaks GLSL ES 3.00, where a fragment stage has no default float precision and no sampler2DShadow
// precision at all; the shader files get the same lines from the build (scripts/AssembleShader.cmake).
const char* ShaderLanguage::preamble() {
    return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}
