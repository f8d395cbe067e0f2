#pragma once
// The one header through which the game reaches OpenGL: GLEW's loader on the desktop. Nothing else includes a
// GL header of its own, so another platform swaps its GL here alone.
#include <GL/glew.h>
