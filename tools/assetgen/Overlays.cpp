// The 2D layer: the start menu's full-screen card, the item icons, the note counter, the help and
// game-won panels, and every text drawn into them with the font.
//
// Overlay models live in the orthographic overlay space, x -10..10 and y -7..7, looking down -z with the
// near plane at 0.01: everything sits at z -1 (the panels a little nearer, at -0.5, so they win the depth
// test over the icons), and every quad faces +z, counter-clockwise, because back faces are culled.
#include <algorithm>
#include <cmath>

#include "Generators.h"
#include "TextRenderer.h"

namespace {
const float Pi = 3.14159265358979f;
const float IconZ = -1.0f, PanelZ = -0.5f;

void overlayQuad(MeshBuilder& m, float x0, float y0, float x1, float y1, float z) {
    m.quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

/// An icon slot: a dark frame (first entry) around the picture (second entry). Drawn with the blank
/// white texture the slot reads as an empty card; with the item's picture it lights up. The item's grey
/// shape has a quad of its own over the picture, a little nearer, so it wins the depth test over the card.
void writeIcon(Output& out, const std::string& path, const std::string& silhouettePath, float x0, float y0, float size) {
    MeshBuilder frame, picture, shape;
    frame.colour = glm::vec3(0.12f, 0.1f, 0.14f);
    overlayQuad(frame, x0 - 0.12f, y0 - 0.12f, x0 + size + 0.12f, y0 + size + 0.12f, IconZ - 0.01f);
    overlayQuad(picture, x0, y0, x0 + size, y0 + size, IconZ);
    overlayQuad(shape, x0, y0, x0 + size, y0 + size, IconZ + 0.01f);
    out.model(path, {&frame, &picture});
    out.model(silhouettePath, {&shape});
}

Image plectrumIcon(int size) {
    Image art = plectrumArt(size);
    Image img(size, size, rgb(24, 20, 34));
    // Cut the pick's shape out of its art: rounded top, pointed bottom.
    std::vector<glm::vec2> pick;
    for (int i = 0; i <= 40; ++i) {
        float a = Pi * i / 40;
        pick.push_back({size * (0.5f + 0.4f * std::cos(a)), size * (0.4f - 0.3f * std::sin(a))});
    }
    pick.push_back({size * 0.5f, size * 0.95f});
    Image mask(size, size, glm::vec4(0, 0, 0, 0));
    mask.fillPolygon(pick, glm::vec4(1, 1, 1, 1));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img.blend(x, y, art.at(x, y), mask.at(x, y).a);
    return img;
}

/// The item as the player meets it on the course, seen along `viewAxis` with `up` at the top, flattened to one
/// grey whose alpha is how much of each pixel its triangles cover: drawn over the blank card before the item
/// is won, so the slot shows what it waits for instead of reading as missing art. Made from the item's own
/// triangles rather than drawn by hand, so the card keeps matching the model.
Image itemSilhouette(const MeshBuilder& item, glm::vec3 viewAxis, glm::vec3 up, int size) {
    const glm::vec3 right = glm::normalize(glm::cross(viewAxis, up));
    up = glm::normalize(up);
    std::vector<glm::vec2> flat;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : item.vertices) {
        flat.push_back({glm::dot(v.position, right), glm::dot(v.position, up)});
        lo = glm::min(lo, flat.back());
        hi = glm::max(hi, flat.back());
    }
    // The longer side fills the card less a margin, so the frame never cuts into the shape.
    const float Margin = 0.1f;
    const float scale = size * (1.0f - 2 * Margin) / std::max(hi.x - lo.x, hi.y - lo.y);
    const glm::vec2 middle = (lo + hi) * 0.5f;
    // Coverage is counted on a finer grid, Fine x Fine points per pixel, which smooths the outline's edge.
    const int Fine = 4, fineSize = size * Fine;
    std::vector<unsigned char> inside(static_cast<size_t>(fineSize) * fineSize, 0);
    auto toFine = [&](glm::vec2 p) {
        return glm::vec2((p.x - middle.x) * scale * Fine + fineSize * 0.5f, (middle.y - p.y) * scale * Fine + fineSize * 0.5f);
    };
    for (size_t t = 0; t + 2 < item.indices.size(); t += 3) {
        glm::vec2 a = toFine(flat[item.indices[t]]), b = toFine(flat[item.indices[t + 1]]), c = toFine(flat[item.indices[t + 2]]);
        float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1e-9f) continue;  // seen edge-on
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(fineSize - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(fineSize - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                glm::vec2 p(x + 0.5f, y + 0.5f);
                float wa = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                float wb = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                if (wa >= 0 && wb >= 0 && wa + wb <= 1) inside[static_cast<size_t>(y) * fineSize + x] = 1;
            }
    }
    const glm::vec3 Grey(0.42f, 0.42f, 0.45f);
    Image img(size, size, glm::vec4(Grey, 0.0f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int count = 0;
            for (int fy = 0; fy < Fine; ++fy)
                for (int fx = 0; fx < Fine; ++fx) count += inside[static_cast<size_t>(y * Fine + fy) * fineSize + x * Fine + fx];
            img.at(x, y).a = static_cast<float>(count) / (Fine * Fine);
        }
    return img;
}

Image counterTexture(TextRenderer& text, int count) {
    Image img(256, 128, glm::vec4(0, 0, 0, 0));
    std::string label = "\u266A " + std::to_string(count) + "/10";
    int sizePx = 64;
    while (sizePx > 20 && text.measure(label, sizePx) > 236) sizePx -= 2;
    glm::vec4 colour = count == 10 ? rgb(255, 214, 80) : rgb(255, 255, 255);
    text.drawOutlined(img, label, 128, 88, sizePx, colour, rgb(20, 14, 30), 4, 1);
    return img;
}

void roundedPanel(Image& img, const glm::vec4& colour, float radius) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float dx = std::max({radius - x - 0.5f, x + 0.5f - (img.width - radius), 0.0f});
            float dy = std::max({radius - y - 0.5f, y + 0.5f - (img.height - radius), 0.0f});
            float cover = std::clamp(radius - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            img.at(x, y) = glm::vec4(glm::vec3(colour), colour.a * cover);
        }
}

/// The help and game-won panels cover 17 x 12 of the overlay's 20 x 14 units: 1020 x 686 pixels of a
/// 1200 x 800 window. Their pictures are a little smaller than that, so the panel is always magnified on
/// such a window: the sampler then reads one mipmap level instead of blending two, which halves the cost
/// of a panel that covers most of the screen. The layout is drawn on a 1024 x 720 grid and scaled to fit.
const int PanelWidth = 1000, PanelHeight = 672;

struct PanelGrid {
    float sx = PanelWidth / 1024.0f, sy = PanelHeight / 720.0f;
    float x(float gridX) const { return gridX * sx; }
    float y(float gridY) const { return gridY * sy; }
    /// Type follows the vertical scale, so letters keep their proportions on screen.
    int size(float gridSize) const { return static_cast<int>(std::lround(gridSize * sy)); }
};

Image helpTexture(TextRenderer& text) {
    const PanelGrid g;
    Image img(PanelWidth, PanelHeight);
    roundedPanel(img, glm::vec4(0.06f, 0.05f, 0.12f, 0.9f), g.y(36));
    glm::vec4 gold = rgb(255, 206, 84), soft = rgb(180, 180, 210);
    text.draw(img, "Tonalwayfarer \u2013 controls", g.x(512), g.y(78), g.size(46), gold, 1);
    text.draw(img, "Collect the ten golden notes, keep away from the red ones,", g.x(512), g.y(126), g.size(24), soft, 1);
    text.draw(img, "then reach the stage's goal: the plectrum, then the golden cello.", g.x(512), g.y(156), g.size(24),
              soft, 1);
    // The keys themselves are drawn over the panel by the game from its bindings, so that a rebound key shows its
    // new key: only the two groups' headings are here, above the room their lines take (src/ui/HelpPanel.cpp).
    text.draw(img, "Your keys", g.x(60), g.y(206), g.size(30), gold, 0);
    text.draw(img, "Display switches", g.x(560), g.y(206), g.size(24), soft, 0);
    img.line(g.x(60), g.y(216), g.x(480), g.y(216), g.y(1.5f), glm::vec4(glm::vec3(gold), 0.5f));
    img.line(g.x(560), g.y(216), g.x(964), g.y(216), g.y(1.5f), glm::vec4(glm::vec3(soft), 0.4f));
    // So are the gamepad's buttons, below the display switches.
    text.draw(img, "Gamepad", g.x(560), g.y(462), g.size(24), soft, 0);
    img.line(g.x(560), g.y(472), g.x(964), g.y(472), g.y(1.5f), glm::vec4(glm::vec3(soft), 0.4f));
    return img;
}

/// The help on a touch screen: the controls on screen, in type large enough for a phone held sideways (a grid
/// unit is about half a CSS pixel there, so nothing is set below 32).
Image helpTouchTexture(TextRenderer& text) {
    const PanelGrid g;
    Image img(PanelWidth, PanelHeight);
    roundedPanel(img, glm::vec4(0.06f, 0.05f, 0.12f, 0.9f), g.y(36));
    glm::vec4 gold = rgb(255, 206, 84), white = rgb(240, 240, 250), soft = rgb(180, 180, 210);
    text.draw(img, "Tonalwayfarer \u2013 touch controls", g.x(512), g.y(96), g.size(48), gold, 1);
    text.draw(img, "Collect ten golden notes, avoid the red ones,", g.x(512), g.y(160), g.size(34), soft, 1);
    text.draw(img, "then reach the plectrum, then the cello.", g.x(512), g.y(204), g.size(34), soft, 1);
    struct Row {
        const char* control;
        const char* action;
    };
    const Row rows[] = {{"Stick", "drive, brake and turn"}, {"Jump", "jump"},
                        {"Switch", "character / droid"}, {"II", "pause; a tap plays on"},
                        {"?", "show / hide this help"}};
    for (int i = 0; i < 5; ++i) {
        float y = 290 + i * 62.0f;
        text.draw(img, rows[i].control, g.x(400), g.y(y), g.size(40), gold, 2);
        text.draw(img, rows[i].action, g.x(430), g.y(y), g.size(38), white, 0);
    }
    text.draw(img, "Tap the picture to close this panel", g.x(512), g.y(650), g.size(38), soft, 1);
    return img;
}

/// The game-won panel; `quitLine` tells how to leave, or is null where there is no key for it (a touch screen,
/// where a tab is closed, not quit).
Image gameWonTexture(TextRenderer& text, const char* quitLine) {
    const PanelGrid g;
    Image img(PanelWidth, PanelHeight);
    roundedPanel(img, glm::vec4(0.1f, 0.05f, 0.16f, 0.92f), g.y(36));
    // Confetti of notes and stars.
    for (int i = 0; i < 70; ++i) {
        float x = 40 + hashNoise(i, 1, 141) * 944, y = 40 + hashNoise(i, 2, 141) * 640;
        if (std::fabs(x - 512) < 400 && y > 140 && y < 530) continue;  // keep the words clear
        glm::vec4 c = mixColour(rgb(255, 90, 120), rgb(90, 200, 255), hashNoise(i, 3, 141));
        if (i % 3 == 0) c = rgb(255, 210, 80);
        float r = g.y(5 + 6 * hashNoise(i, 4, 141));
        img.fillCircle(g.x(x), g.y(y), r, glm::vec4(glm::vec3(c), 0.8f));
        img.line(g.x(x) + r - 1, g.y(y), g.x(x) + r - 1, g.y(y) - 4 * r, 2.5f, glm::vec4(glm::vec3(c), 0.8f));
    }
    glm::vec4 gold = rgb(255, 210, 84), white = rgb(245, 245, 255);
    text.drawOutlined(img, "Bravo!", g.x(512), g.y(250), g.size(130), gold, rgb(60, 20, 10), 5, 1);
    text.drawOutlined(img, "You have won Tonalwayfarer", g.x(512), g.y(360), g.size(48), white, rgb(20, 10, 30), 3, 1);
    text.draw(img, "The rock stage and the classical stage are yours.", g.x(512), g.y(440), g.size(28),
              rgb(210, 200, 240), 1);
    text.draw(img, "Thank you for playing \u266B", g.x(512), g.y(500), g.size(30), gold, 1);
    if (quitLine) text.draw(img, quitLine, g.x(512), g.y(640), g.size(26), rgb(190, 190, 220), 1);
    return img;
}

/// The menu's card; `call` is what it asks of the player ("Press Enter to start", or a tap on a touch screen).
constexpr int MenuWidth = 1000, MenuHeight = 700;

/// The menu card's background at one pixel: a dusk gradient with a glow behind the title.
glm::vec4 menuGradient(int x, int y) {
    const int w = MenuWidth, h = MenuHeight;
    float t = y / float(h);
    glm::vec4 c = mixColour(rgb(20, 14, 60), rgb(120, 30, 90), t);
    float glow = std::exp(-std::pow((x - w * 0.5f) / 420.0f, 2.0f) - std::pow((y - h * 0.38f) / 220.0f, 2.0f));
    c += glm::vec4(0.35f, 0.2f, 0.3f, 0) * glow;
    return glm::vec4(glm::vec3(c), 1);
}

/// The card's left edge, a few pixels wide: stretched behind the card, it fills a screen wider than the card.
Image menuFill() {
    Image img(4, MenuHeight);
    for (int y = 0; y < MenuHeight; ++y)
        for (int x = 0; x < 4; ++x) img.at(x, y) = menuGradient(0, y);
    return img;
}

Image menuBackground(TextRenderer& text, const char* call) {
    const int w = MenuWidth, h = MenuHeight;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = menuGradient(x, y);
    // A staff sweeping across the card with notes riding on it.
    auto staffY = [&](float x, int line) { return 470 + 60 * std::sin(x / w * 2 * Pi * 0.9f + 0.6f) + line * 14.0f; };
    for (int line = 0; line < 5; ++line)
        for (int x = 0; x < w; x += 2) img.line(x, staffY(x, line), x + 2, staffY(x + 2, line), 2.0f, rgb(230, 220, 255, 0.55f));
    for (int i = 0; i < 9; ++i) {
        float x = 70 + i * 105.0f;
        float y = staffY(x, i % 5) + 2;
        glm::vec4 c = i % 3 == 1 ? rgb(255, 210, 80) : rgb(250, 245, 255);
        img.fillCircle(x, y, 11, c);
        img.line(x + 10, y, x + 10, y - 56, 3.5f, c);
        if (i % 2 == 0) img.line(x + 10, y - 55, x + 26, y - 34, 4.0f, c);
    }
    text.drawOutlined(img, "Tonalwayfarer", w / 2.0f, 250, 110, rgb(255, 214, 90), rgb(40, 10, 40), 6, 1);
    text.draw(img, "a journey through a rock concert and a classical hall", w / 2.0f, 310, 26, rgb(230, 220, 255), 1);
    text.drawOutlined(img, call, w / 2.0f, 640, 44, rgb(255, 236, 170), rgb(30, 10, 40), 3, 1);
    return img;
}
}  // namespace

void writeApplicationIcons(Output& out, const std::vector<int>& sizes) {
    // The plectrum is the first goal and the item icon the player sees lit first: the menu entry shows the
    // same pick, on a tile with rounded corners as desktop icon themes draw theirs.
    for (int size : sizes) {
        Image img = plectrumIcon(size);
        Image tile(size, size, glm::vec4(0, 0, 0, 0));
        roundedPanel(tile, glm::vec4(1, 1, 1, 1), size * 0.18f);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) img.at(x, y).a *= tile.at(x, y).a;
        out.png("tonalwayfarer-" + std::to_string(size) + ".png", img);
    }
}

void generateOverlays(Output& out) {
    TextRenderer text(out.fontPath);
    MeshBuilder gui;
    overlayQuad(gui, -10, -7, 10, 7, IconZ);
    out.model("BLENDER/GUI/gui.dae", {&gui});
    out.png("BLENDER/GUI/backgroundMenu.png", menuBackground(text, "Press Enter to start"));
    out.png("BLENDER/GUI/backgroundMenuTouch.png", menuBackground(text, "Tap to start"));
    out.png("BLENDER/GUI/backgroundMenuFill.png", menuFill());

    const float iconSize = 1.4f, top = 6.5f;
    writeIcon(out, "BLENDER/Gameinformation/itemRock.dae", "BLENDER/Gameinformation/itemRockSilhouette.dae", -9.5f,
              top - iconSize, iconSize);
    writeIcon(out, "BLENDER/Gameinformation/itemClassic.dae", "BLENDER/Gameinformation/itemClassicSilhouette.dae", -7.8f,
              top - iconSize, iconSize);
    MeshBuilder counter;
    overlayQuad(counter, -6.2f, top - iconSize, -3.4f, top, IconZ);
    out.model("BLENDER/Gameinformation/noteinformation.dae", {&counter});
    MeshBuilder panel;
    overlayQuad(panel, -8.5f, -6.0f, 8.5f, 6.0f, PanelZ);
    out.model("BLENDER/Gameinformation/helpscreen.dae", {&panel});

    out.jpg("BLENDER/Gameinformation/ledzeppelinPlectrum.jpg", plectrumIcon(128));
    out.jpg("BLENDER/Gameinformation/cello.jpg", celloIcon(128));
    // Both items stand upright on their course, facing along x: the player meets their broad side.
    const glm::vec3 alongX(1, 0, 0), upright(0, 1, 0);
    out.png("BLENDER/Gameinformation/plectrumSilhouette.png", itemSilhouette(plectrum(), -alongX, upright, 128));
    out.png("BLENDER/Gameinformation/celloSilhouette.png", itemSilhouette(miniCello(), -alongX, upright, 128));
    for (int n = 0; n <= 10; ++n) out.png("BLENDER/Gameinformation/" + std::to_string(n) + ".png", counterTexture(text, n));
    out.png("BLENDER/Gameinformation/helpScreenTexture.png", helpTexture(text));
    out.png("BLENDER/Gameinformation/helpTouchTexture.png", helpTouchTexture(text));
    out.png("BLENDER/Gameinformation/gameWonScreenTexture.png", gameWonTexture(text, "Press Esc to quit"));
    out.png("BLENDER/Gameinformation/gameWonScreenTextureTouch.png", gameWonTexture(text, nullptr));
    out.png("BLENDER/ParticleSystem/white.png", [] {
        // White everywhere; the alpha falls off towards the rim so a particle reads as a soft spark.
        Image img(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32.0f;
                img.at(x, y) = glm::vec4(1, 1, 1, std::clamp(1.2f - d * d * 1.2f, 0.0f, 1.0f));
            }
        return img;
    }());
}
