#pragma once
// The GLSL the context speaks, for programs the game writes in its own code. Their text is written once, in
// GLSL 3.30 that is also valid GLSL ES 3.00, after this preamble.
class ShaderLanguage {
public:
    /// The version line and, where the language requires them, the default precisions; ends in a line break.
    static const char* preamble();
};
