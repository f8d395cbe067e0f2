#pragma once
// The one header through which the game reaches OpenGL: GLEW's loader on the desktop, WebGL 2 (OpenGL ES 3.0)
// in the browser. Nothing else includes a GL header of its own, so a platform swaps its GL here alone; this is
// the only place the two builds are told apart by the preprocessor, since the build chooses source files, not
// headers. The GLSL version the context speaks comes from ShaderLanguage.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif

