#include "Screenshot.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <vector>

#include "base/GameState.h"

void saveBackBuffer(const std::string& path) {
    const int w = state.screenWidth, h = state.screenHeight;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up, a PNG's top down.
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3);
}
