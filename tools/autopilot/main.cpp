// tonalwayfarer-autopilot: plays the game to the end by itself.
// Usage: tonalwayfarer-autopilot [--droid] [--frames N] [--shots DIR --every K] [--size W H]
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "Routes.h"
#include "core/Game.h"
#include "core/GameState.h"
#include "core/Input.h"

namespace {

void saveScreenshot(const std::string& path) {
    const int w = state.screenWidth, h = state.screenHeight;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glReadBuffer(GL_BACK);
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3);
}

int readKey(GLFWwindow*, int key) { return autopilotKeys().count(key) ? GLFW_PRESS : GLFW_RELEASE; }

}  // namespace

int main(int argc, char** argv) {
    bool droid = false;
    int frameLimit = 60 * 60 * 6;
    int every = 0;
    std::string shots;
    std::vector<std::string> size = {"1200", "800"};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--droid") droid = true;
        else if (arg == "--frames" && i + 1 < argc) frameLimit = std::atoi(argv[++i]);
        else if (arg == "--shots" && i + 1 < argc) shots = argv[++i];
        else if (arg == "--every" && i + 1 < argc) every = std::atoi(argv[++i]);
        else if (arg == "--size" && i + 2 < argc) {
            size = {argv[i + 1], argv[i + 2]};
            i += 2;
        } else {
            std::fprintf(stderr, "usage: %s [--droid] [--frames N] [--shots DIR --every K] [--size W H]\n", argv[0]);
            return 2;
        }
    }

    // The start menu polls Enter through the same key seam the autopilot drives.
    keyReader = readKey;
    autopilotKeys() = {GLFW_KEY_ENTER};
    std::string width = size[0], height = size[1], windowed = "0", refresh = "60";
    char* gameArgv[] = {argv[0], width.data(), height.data(), windowed.data(), refresh.data()};
    Game game;
    const int status = game.startUp(5, gameArgv);
    if (status >= 0) return status == 0 ? 1 : status;
    autopilotKeys().clear();
    state.showHelp = false;

    Autopilot autopilot(game, rockRoute(), classicRoute());
    if (!shots.empty()) std::filesystem::create_directories(shots);
    if (!shots.empty() && every > 0)
        autopilot.afterFrame = [&](int frame) {
            if (frame % every == 0) {
                char name[64];
                std::snprintf(name, sizeof(name), "/shot%06d.png", frame);
                saveScreenshot(shots + name);
            }
        };
    const bool won = autopilot.play(droid, frameLimit);
    std::printf("%s after %d frames (room switch at frame %d, %d bad notes, %d respawns)\n",
                won ? "won" : "NOT won", autopilot.frameNumber, autopilot.roomSwitchFrame, autopilot.badNotesHit,
                autopilot.respawns);
    game.shutDown();
    return won ? 0 : 1;
}
