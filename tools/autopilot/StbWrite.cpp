// The autopilot's copy of stb_image_write, for its screenshots.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
