#include "Screenshot.h"

#include <stb_image_write.h>

#include <vector>

#include "base/GameState.h"
#include "platform/GL.h"

bool saveBackBuffer(const std::string& path) {
    const int w = state.screenWidth, h = state.screenHeight;
    const size_t count = static_cast<size_t>(w) * h;
    // RGBA is the one format every GL and WebGL reads back; the picture keeps the colour, not the alpha.
    std::vector<unsigned char> pixels(count * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
    // GL's rows run bottom up, a PNG's top down.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3) != 0;
}
