#pragma once
// The game-wide state: everything several subsystems read and write, gathered in one instance (`state`)
// so that a reader sees it at once and a test can put it back to its start values with reset().
#include "platform/GL.h"
#include <glm/glm.hpp>
#include <array>
#include <vector>

class SceneObject;
namespace audio {
class System;
class Sound;
class Channel;
}

/// What lives for one run: the stage progress and the note burst, one value that a new run replaces whole.
struct RunProgress {
    // Stage progress: written by the contact sensor and the game-progress rules. The room switch resets the
    // room's own part (the note count and its flags, the pending switch, the free camera's start angles); the
    // item flags and the win last the whole run.
    int collectedNotes = 0;
    bool allNotesCollected = false;
    bool badNoteHit = false;
    bool collectSoundPending = false;
    bool roomSwitchPending = false;
    bool rockItemCollected = false;
    bool classicItemCollected = false;
    bool resetNoteCounter = false;
    bool gameWon = false;
    bool playerResetPending = false;
    bool freeCameraAnglesPending = true;  ///< the free camera's start angles, owed again in each room

    // Note-collection particle burst.
    bool particleBurstActive = false;
    float particleBurstTimer = 0.0f;
    glm::vec3 particleBurstPosition{0.0f};
};

struct GameState : RunProgress {
    // Command-line settings: read once at start, never changed afterwards, except that screenWidth and
    // screenHeight follow the drawable when it takes another size than the window was opened at (a browser's
    // canvas follows its page; a desktop window keeps its size).
    int screenWidth = 1200;
    int screenHeight = 800;
    bool fullscreen = false;
    int refreshRate = 60;
    /// The 3D picture's scale from --render-scale: 0 chosen frame by frame (the default), 1, 0.75 or 0.5 fixed,
    /// -1 for a word that is none of these.
    float renderScaleChoice = 0.0f;
    /// --render-scale was on the command line: its scale, not the saved one, is in play for this run.
    bool renderScaleGiven = false;
    /// The overlay's and the text's scale against the size the window was opened at, which they were laid out
    /// for: 1 until the drawable takes another size, then that of the largest copy of the opened size that fits.
    float overlayScale = 1.0f;

    // Texture-filter state; the pair is re-applied at every textured bind.
    GLenum minFilter = GL_LINEAR_MIPMAP_LINEAR;
    GLenum magFilter = GL_LINEAR;
    int samplingMode = 1;  ///< 1 bilinear, 0 nearest
    int mipmapMode = 0;    ///< 0 off, 1 nearest, 2 linear

    // Debug and display toggles: flipped by the F keys and R, never reset during a run.
    bool showHelp = true;
    bool showFps = false;
    bool wireframe = false;
    bool normalMapping = true;
    bool showRenderedCount = false;
    bool transparency = true;
    bool characterActive = true;
    bool showGhost = true;
    int toggleMessageId = 0;
    float toggleMessageTimer = 0.0f;

    // The player's look and camera: put in by the game's settings at start and whenever they change.
    float lookSensitivity = 1.0f;    ///< a factor on the free camera's turn by the mouse and the right stick
    bool invertLook = false;         ///< the vertical look turned over: up on the mouse or stick looks down
    bool cameraTurnsBehind = false;  ///< the follow camera swings round behind the vehicle as it turns

    // Key latches of the toggle keys (F1, F2, F3, F4, F5, F6, F8, F9, R, G): set while held, acted on at release.
    std::array<bool, 10> toggleLatches{};
    /// Enter has been up since the help opened: only a press after that closes it, never the one still held
    /// from the menu (which opens the help at start) or from before F1.
    bool confirmUpInHelp = false;

    // Frame-rate line samples.
    std::array<float, 10> fpsSamples{};
    int fpsSampleCount = 0;
    int displayedFps = 0;

    // Totals of the whole run, never reset.
    double scrollTotal = 0.0;       ///< sum of all wheel offsets since start
    double animationClock = 0.0;    ///< one clock shared by every animated texture
    long long worldSteps = 0;       ///< fixed 1/60 s steps the physics world has taken

    // Per-frame scratch: rewritten every frame.
    double deltaTime = 0.0;
    int renderedObjectCount = 0;
    /// The share of the window's width and height this frame's 3D picture was drawn at (the frame-rate line's).
    float renderScale = 1.0f;

    /// Not owned: the current room's objects kept in step with physics, drawn and toggled; refilled at the room
    /// switch.
    std::vector<SceneObject*> activeObjects;
    std::array<glm::vec4, 6> frustumPlanes{};  ///< right, left, bottom, top, far, near

    // The entry point's own audio: the collect sound and the channel of the current room's music.
    audio::System* audioSystem = nullptr;   ///< owned by the game's run, released at shutdown
    audio::Sound* collectSound = nullptr;   ///< owned by audioSystem
    audio::Channel* musicChannel = nullptr; ///< not owned: the current room's audio system holds it

    /// Back to the start values (the audio handles are forgotten, not released).
    void reset() { *this = GameState(); }
    /// A new run from the rock room: the stage progress and the note burst back to their start values; the
    /// settings, toggles, totals, audio handles and the object list (refilled by the new rooms) stay.
    void resetRun() { static_cast<RunProgress&>(*this) = RunProgress(); }
};

extern GameState state;
