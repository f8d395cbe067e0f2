// The help's key list, drawn over the generated panel from the bindings of the moment. It is Game's own step.
#include "core/Game.h"

#include <vector>

#include "base/Bindings.h"
#include "base/GameState.h"
#include "ui/GameInformation.h"
#include "ui/HelpPanel.h"
#include "view/Camera.h"

namespace {
// The panel picture's own colours (tools/assetgen/Overlays.cpp), so that the lines read as part of it.
constexpr float Gold[3] = {1.0f, 206.0f / 255.0f, 84.0f / 255.0f};
constexpr float White[3] = {240.0f / 255.0f, 240.0f / 255.0f, 250.0f / 255.0f};
constexpr float Soft[3] = {180.0f / 255.0f, 180.0f / 255.0f, 210.0f / 255.0f};
/// The panel's height in drawn pixels on the 1200 x 800 window at an overlay scale of 1, where the lines' sizes
/// were chosen.
constexpr float PanelPixelsAtScaleOne = 800.0f * 6.0f / 7.0f;
}  // namespace

void Game::drawHelpKeys() {
    std::vector<HelpPanel::Line> lines;
    HelpPanel::lines(Bindings::current(), lines);
    // The panel is centred in the overlay's view, which widens with the window: a grid point lies where the
    // panel's quad puts it at this aspect.
    const glm::vec2 half = camera->overlayHalfExtents();
    const float unitsX = 2.0f * GameInformation::PanelHalfWidth / HelpPanel::GridWidth;
    const float unitsY = 2.0f * GameInformation::PanelHalfHeight / HelpPanel::GridHeight;
    // The lines keep their proportion to the panel, as the words drawn into its picture do, rather than the
    // overlay's own lines' size, which has a floor for small pages that would push them off their columns.
    const float panelPixels = static_cast<float>(state.screenHeight) * GameInformation::PanelHalfHeight / half.y;
    const float scale = panelPixels / PanelPixelsAtScaleOne / state.overlayScale;
    glEnable(GL_BLEND);
    text.bind();
    for (const HelpPanel::Line& line : lines) {
        const float* colour = line.tone == HelpPanel::Tone::Key ? Gold
                              : line.tone == HelpPanel::Tone::Action ? White : Soft;
        text.colour(colour[0], colour[1], colour[2]);
        const float x = (line.x * unitsX - GameInformation::PanelHalfWidth) / half.x;
        const float y = (GameInformation::PanelHalfHeight - line.y * unitsY) / half.y;
        const OnScreenText::Anchor anchor = line.align == HelpPanel::Align::Right    ? OnScreenText::Anchor::Right
                                            : line.align == HelpPanel::Align::Centre ? OnScreenText::Anchor::Centre
                                                                                     : OnScreenText::Anchor::Left;
        text.drawAnchored(line.text, x, y, anchor, line.size * scale);
    }
}
