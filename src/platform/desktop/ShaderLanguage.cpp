#include "platform/ShaderLanguage.h"

// The version the window asks for: a driver may give exactly 3.3.
const char* ShaderLanguage::preamble() { return "#version 330 core\n"; }
