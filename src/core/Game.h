#pragma once
// The whole run of the game: start-up in its fixed order (GameStartUp.cpp), one frame per call, shutdown in its
// fixed order.
// Owns the display, camera, physics world, the shaders it loads, the rooms, the shadow map and light, the
// information overlay, the particle system and the on-screen text.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "core/FramePlan.h"
#include "core/OnScreenText.h"
#include "levels/Room.h"
#include "render/RenderScale.h"
#include "render/SceneTarget.h"
#include "render/ShadowMap.h"
#include "render/WarmUpState.h"
#include "trial/TimeTrial.h"

class Display;
class Camera;
class Shader;
class ShadowLight;
class Simpleroom;
class Rockroom;
class Classicroom;
class GameInformation;
class ParticleSystem;
class Player;
class SceneObject;
class Mesh;
class Texture;
class StartMenu;
class OptionsScreen;

/// `--render-scale auto|100|75|50` anywhere sets the picture's scale and is taken out first; then exactly four
/// arguments left set width, height, full screen (only "1") and refresh rate through atoi.
void readCommandLine(int argc, char** argv);
/// False, after one line on the error stream, when the window size or refresh rate read from the command line
/// cannot make a window (a side below 1 or above 16384, a rate below 0); checked before the window library
/// is asked for anything.
bool windowSettingsUsable();
/// False, after one line on the error stream, when --render-scale was given a word it does not know.
bool renderScaleUsable();

class Game {
public:
    /// Where the main loop stands: each iteration runs a start-up step, shows a menu pass, waits out the
    /// bad-note pause, waits in the player's pause or plays a frame. Nothing holds the loop up, so the window (or
    /// the page) stays responsive and a page can show the start-up's progress.
    enum class Phase { Loading, Menu, Play, BadNotePause, Paused, Over };

    Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    /// Releases whatever start-up made and shutDown has not released yet, the window last.
    ~Game();

    /// The whole start-up at once, every step up to the menu and every one behind it, the classical hall's files
    /// included; the loop then runs the menu's passes (tests, the autopilot, the benchmark). Returns -1 to go on,
    /// otherwise the status main is to return with.
    int startUp(int argc, char** argv);
    /// Reads the command line and leaves the rest of start-up to the loop: the Loading phase's iterations run a
    /// step each up to the menu, and the menu's (then play's) iterations one each of the rest. Returns like
    /// startUp; on a failure the phase is Over with `exitStatus` set.
    int beginStartUp(int argc, char** argv);
    /// The next start-up step, or a share of it (one file of a room); the step that readies the menu leaves the
    /// phase at Menu. Returns like startUp.
    int runStartUpStep();
    /// Start-up has built all that the rock room's play needs: Enter at the menu starts the game at once.
    bool readyToPlay() const;
    /// Every start-up step has run, the classical hall's files loaded too.
    bool loadingDone() const;
    /// How far start-up has come towards the rock room's play, 0 to 1, from the menu on.
    float loadingShare() const;
    /// The step that runs next in a player's words, with the file a room's loading step loads next; empty once
    /// start-up is over (the benchmark's list of steps).
    std::string nextStartUpStep() const;
    /// One iteration of the main loop; false once the loop is over (`exitStatus` then says how it ended).
    bool iterate();
    /// `iterate` of the Game that `game` points at, for the platform's loop driver: -1 to go on; once the loop
    /// is over, shutdown in order and the status to end with (a browser's loop never returns to main).
    static int iterateLoop(void* game);
    /// True while the frame loop is to run another frame: play has begun and the window is not to close. Only
    /// asks; the quit action and a quit signal close the window at the top of each iteration.
    bool running() const;
    /// One frame of play, every pass in order, with input read afresh (tests, the autopilot and the benchmark
    /// drive the game frame by frame through it).
    void frame();
    /// Shutdown in order; does not exit (main returns `exitStatus`).
    void shutDown();
    /// Seconds until the bad-note pause ends, 0 when the game is not frozen.
    double badNotePauseLeft() const;
    /// A new run from the rock room, exactly as at a fresh start (GameRuns.cpp): a new physics world, the rooms
    /// reset in place (their bodies made afresh in their first order, the notes and items back, nothing loaded
    /// again), the stage progress, the camera, the screens' animation, the sparkles and the time trial's run back
    /// at their start, while the window, the shaders, the overlay, the records and every toggle the player chose
    /// stay.
    void startNewRun();
    /// Freezes play where it stands (from Play or the bad-note pause; the menu, start-up and the game-won screen
    /// have nothing to pause): the world, the run clock, animations and particles stop, the music pauses and the
    /// frozen picture shows "Paused".
    void pause();
    /// Plays on from where pause() froze the game, without catching up the paused time.
    void resume();
    /// Opens the options screen over the menu or the pause (GameOptions.cpp); Back gives that screen back.
    void openOptions();
    /// The options screen shows, over the menu or the pause.
    bool optionsOpen() const { return options != nullptr; }

    Phase phase = Phase::Loading;
    int exitStatus = 0;

    Player* activePlayer() const;
    Player* inactivePlayer() const;
    /// Sets the camera's position to the start point.
    void resetCameraPosition();
    /// Where the camera starts, and is put back at a respawn: (-4, 1, 0).
    static const glm::vec3 CameraStart;
    /// The freeze after a bad note: one second, in real time and on the run clock.
    static constexpr double BadNotePauseSeconds = 1.0;

    Display* display = nullptr;           ///< owned
    Camera* camera = nullptr;             ///< owned
    btDiscreteDynamicsWorld* world = nullptr;  ///< owned
    Shader* depthShader = nullptr;        ///< owned
    Rockroom* rockRoom = nullptr;         ///< owned; kept, out of the world, while the classical room plays
    Classicroom* classicRoom = nullptr;   ///< owned
    /// Not owned: the room being played, the rock room and then the classical room; only those own it.
    Room* currentRoom = nullptr;
    /// The room being played, 0 the rock room and 1 the classical room: the rules' own record, which the
    /// overlay's `stage` follows for what it shows.
    int room = 0;
    ShadowLight* light = nullptr;         ///< owned
    GameInformation* information = nullptr;  ///< owned
    ShadowMap shadowMap;
    /// The 3D picture's scale, chosen from the frames' work unless the settings or the command line fixed it;
    /// the target it is drawn into below the full size.
    RenderScale renderScale;
    SceneTarget sceneTarget;
    /// The GL state start-up's warm-up draws change, given back after each.
    WarmUpState warmUpState;
    /// The warm-up's next piece: the shadow map, the wheels, the help screen, a sparkle, the cards, the sky, the
    /// glyphs, one object a program, then the other objects a few at a time.
    std::size_t warmUpNext = 0;
    /// The classical hall's look-alikes while its warm-up lasts, and the next of them to draw.
    std::vector<std::unique_ptr<SceneObject>> classicLookAlikes;
    std::size_t classicWarmUpNext = 0;
    bool startConfirmed = false;
    /// Play pauses when the window loses the focus; the autopilot and the benchmark, which play on their own,
    /// turn it off.
    bool pauseOnFocusLoss = true;
    /// What the player chose, read from the trial's data folder as start-up begins (the defaults with
    /// `resetSettings`) and written (by the trial's writer, which finishes before these go) whenever one of them changes in play (GameSettings.cpp).
    Settings settings;
    /// The choices as last read or written: `settings` differing from them is written.
    Settings savedSettings;
    /// Puts `settings` into the running game: the screens shown, the bindings, the volumes, the look's
    /// sensitivity and sign, the camera and the render scale (unless --render-scale holds it). Whatever changes
    /// `settings` (the options screen) calls it, as often as it likes; keepChangedSettings then writes them.
    void applySettings();
    /// --reset-settings: the defaults, not the file, as start-up begins.
    bool resetSettings = false;
    /// The saved render scale as start-up read it, which --render-scale overrides for the run: the override
    /// holds (`renderScaleHeldByCommandLine`) until the settings name another scale.
    Settings::RenderScale renderScaleUnderCommandLine = Settings::ScaleAuto;
    bool renderScaleHeldByCommandLine = false;
    /// The run clock, the records and the ghost; their files are written away from the frame.
    TimeTrial trial;
    /// The run clock, the split and the won screen's times are drawn; only the benchmark turns them off, to
    /// measure what they cost.
    bool runTimesShown = true;

    /// Draws every frame as the game first did (the whole shadow target cleared, the sky first, blending for
    /// every draw): the reference the picture check holds the faster passes to. Off in play.
    bool referencePasses = false;
    /// This frame's plan: set at the top of the frame, settled once the rules have run.
    FramePlan plan;

    /// Called after each phase of a frame with the phase's name when set (the benchmark's breakdown); null in
    /// normal play.
    void (*phaseDone)(const char* phase) = nullptr;

    /// The frame's text lines; public so that a test can read what a frame wrote (its drawnLines).
    OnScreenText text;

private:
    /// One step of start-up: -1 when it went well, otherwise the status the program ends with.
    struct StartUpStep {
        const char* what;  ///< in a player's words, for a page's progress bar
        int (Game::*run)();
    };
    static const StartUpStep StartUpSteps[];
    static const int StartUpStepCount;
    /// The place of the step that `run` runs in the table.
    static int stepOf(int (Game::*run)());
    static const int MenuSteps;
    static const int PlaySteps;
    // The steps, in start-up's fixed order.
    int openWindow();
    int startSound();
    int loadLightingShader();
    int prepareMipmaps();
    int buildIntroRoom();
    int openIntroMusic();
    int constructRockRoom();
    int loadRockRoom();
    int buildRockRoom();
    int constructClassicRoom();
    int loadClassicRoom();
    int prepareShadows();
    int loadOverlay();
    int loadCardImages();
    int loadScreens();
    int warmUpDrawing();
    int warmUpClassicRoom();
    /// Binds the picture's target as the frame's passes find it, for a warm-up draw.
    void bindSceneForWarmUp();
    /// Draws `object` once, blended as the frame's passes blend it.
    void warmUpDraw(SceneObject* object);
    int readRecords();
    int prepareMenu();
    int finishMenu();
    int awaitRoomFiles();
    /// The physics world and its pipeline, empty; released in the reverse order by releaseWorld.
    void createWorld();
    void releaseWorld();
    /// The iteration's work for the phase it is in; false once the loop is over.
    bool runPhase();
    /// Tells the page which screen shows, and which keys the game reads, when that changed.
    void tellPage();
    /// On a test's page: this frame's report, and the way straight to the win that it may ask for.
    void reportToTestPage();
    /// The frame itself, on the snapshot the iteration took.
    void playFrame();
    /// The quit action and a quit signal close the window, from any phase once the window is open.
    void quitWhenAsked();
    /// The current room's music from its start, on the room's own audio system.
    void playRoomMusic();
    /// Reads the settings as start-up begins (the defaults with `resetSettings`), opens the help when they say
    /// so, and puts them into the game.
    void readSettings();
    /// After the frame is shown: takes what play changed (the frame rate, the ghost, a binding, a volume) into
    /// `settings`, and writes them, away from the frame, when they differ from what was last read or written, so
    /// that the next start finds them. Closing or opening the help is not remembered: every run starts by closing
    /// it, and whether it shows at start is a setting of its own.
    void keepChangedSettings();

    /// Follows the drawable's size when it is not the one drawn last (a browser's canvas follows its page): the
    /// viewport, the camera's aspect, the overlay's scale. A desktop window keeps its size; nothing changes there.
    void followDrawableSize();
    /// The menu's pass of the loop, after one more step of the start-up behind it; on Enter (or once the rock
    /// room is ready after an Enter during loading) play begins.
    bool menuIteration();
    /// Under the menu while start-up goes on: how far it has come, or that the game starts once the stage is.
    void drawLoadingLine();
    /// What start-up still owes once the menu confirmed the start: the shadow target, the music, blending.
    bool beginPlay();

    // The parts of one frame, in order: the step, the rules, the view, the passes.
    void stepPhysics();
    /// The world's step callbacks: the active player's jump before each step, its controls after it.
    static void beforeWorldStep(btDynamicsWorld* world, btScalar seconds);
    static void afterWorldStep(btDynamicsWorld* world, btScalar seconds);
    /// Tells the time trial of a world step: whether the player's keys took effect, where the vehicle stands.
    void tellTrialOfStep(bool playerActed);
    void followCamera();
    /// Settles the plan's parts that depend on what this frame's rules did and where the camera is now.
    void settlePlan();
    /// The sky will give every pixel its colour this frame, and every draw before it replaces what it covers.
    bool skyCoversScreen() const;
    void synchronisePositions();
    void shadowPass();
    void clearMainFramebuffer();
    void drawSky();
    void drawParticleBursts();
    void drawActiveWheels();
    void opaquePass();
    void transparentPass();
    void drawGhost();
    void drawOverlay();
    void drawText();
    /// The time trial's lines: the run clock in the top right corner, the rock room's split for a while after the
    /// switch, and this run's time against the best on the game-won screen.
    void drawRunTimes();
    void drawHelp();
    /// The help's key list from the current bindings, over the panel's picture.
    void drawHelpKeys();
    /// The "Paused" line over everything, while paused.
    void drawPausedLine();

    /// The rules, once the world has stepped and before anything draws: what the step did (notes touched, a
    /// goal reached, a fall, a bad note) and what the frame's actions ask for (toggles, a vehicle switch).
    void applyRules();
    /// Notes collected in this frame's step leave the list and the world, their bodies freed, and sparkle
    /// where they lay from this frame on.
    void removeCollectedNotes();
    /// The goal item lives while all of the room's notes are collected.
    void wakeGoalItem();
    // The game-progress rules (GameProgress.cpp), called from applyRules in their order.
    /// Stage 0: the change to the classical room; stage 1: the game won. Only when roomSwitchPending.
    void switchRoomOrWinGame();
    /// Under the win, every frame from the win on.
    void drawGameWonScreen();
    /// Enter pressed on the game-won screen starts a new run.
    void startNewRunWhenAsked();
    /// Respawn when falling (vertical speed <= -15) or on request.
    void respawnWhenFallenOrAsked();
    /// Collect sound, or else the start of the bad-note pause and its second on the run clock.
    void playCollectSoundOrPauseAfterBadNote();
    /// The pause's iteration: waits for events until it is over, then puts the vehicle back at the start and
    /// plays on with the rest of the world as it was.
    bool badNotePauseIteration();

    // The player's pause (GamePause.cpp).
    /// A fresh press of P (or the gamepad's Start), or a lost focus when that pauses: true once per request.
    bool pauseAsked();
    /// P (or Start) is held now and was not at the last look.
    bool pauseKeyPressed();
    /// The paused iteration: waits for events, draws the frozen picture again only when it was lost, and plays
    /// on at a fresh press of P.
    bool pausedIteration();
    /// Draws the frozen world and the "Paused" line.
    void drawPausedFrame();

    // The options screen (GameOptions.cpp).
    /// O, the pad's north button, or a click or tap on the pause's options line: true once per request.
    bool optionsAskedInPause() const;
    /// The iteration while the options screen shows: its update, the settings put into play and written when
    /// it changed them, and its picture over the menu's card or the frozen world.
    bool optionsIteration();
    /// Back from the options screen: the menu or the pause shows again, and the keys that left it (Enter, Esc)
    /// act there only once let go.
    void closeOptions();
    /// The options screen over the menu, drawn and shown, with what a pass after the swap owes.
    void showOptionsOverMenu();
    /// The options screen's lines, over a panel of their own: in the frame over the frozen world, or alone over
    /// the menu.
    void drawOptions();
    /// The menu's own line that opens the options.
    void drawMenuOptionsLine();
    /// The pause's line under "Paused" that opens the options.
    void drawPausedOptionsLine();

    bool noteBurstRunning() const;   ///< a collected note still sparkles this frame
    bool goalItemSparkles() const;   ///< the woken goal item sparkles this frame
    /// The stage was drawn filled and opaque in this frame's opaque pass.
    bool stageFilledDepth() const;
    void setBlending(const Texture* texture);

    void mark(const char* phase) {
        if (phaseDone) phaseDone(phase);
    }
    void depthUpload(const glm::mat4& depthVP, const glm::mat4& model);
    float cullingRadius(const SceneObject* object) const;

    btDbvtBroadphase* broadphase = nullptr;                          ///< owned
    btDefaultCollisionConfiguration* collisionConfiguration = nullptr;  ///< owned
    btCollisionDispatcher* dispatcher = nullptr;                     ///< owned
    btSequentialImpulseConstraintSolver* solver = nullptr;           ///< owned
    Shader* lightingShader = nullptr;  ///< owned
    Shader* ghostShader = nullptr;     ///< owned: the unlit textured program the ghost draws with
    Simpleroom* introRoom = nullptr;   ///< owned; built, never entered
    ParticleSystem* particles = nullptr;  ///< owned
    StartMenu* menu = nullptr;            ///< owned while the menu shows
    OptionsScreen* options = nullptr;     ///< owned while the options screen shows
    /// Esc left the options screen: it quits only once let go and pressed again.
    bool quitWaitsForRelease = false;
    int startUpStep = 0;  ///< the next start-up step to run
    /// Enter (a tap, the pad's Start) came while the rock room was still loading: play begins once it is ready.
    bool startRequested = false;
    /// The window's size as opened: what the overlay and the text were laid out for.
    int openedWidth = 0;
    int openedHeight = 0;
    double lastFrameTime = 0.0;
    double pauseEnds = 0.0;  ///< the clock's time at which the bad-note pause is over
    /// Enter was held in the last frame: a new run waits for a fresh press, not the menu's Enter still held.
    bool enterHeld = true;
    /// The phase the player's pause froze, Play or BadNotePause, and how much of the bad-note pause it left.
    Phase pausedPhase = Phase::Play;
    double badNotePauseLeftAtPause = 0.0;
    /// P (or Start) was held at the last look: a pause acts on a fresh press, so a Start still held from the
    /// menu or the game-won screen does not pause the run it began.
    bool pauseKeyHeld = false;
    /// The pause began because the screen was turned upright: turning it back plays on.
    bool pausedByTurn = false;
    /// The pause the last look asked for was the turn's alone.
    bool turnAsked = false;
    /// The screen the page was last told of (one of PageSeam::showScreen's names).
    const char* toldScreen = nullptr;
    /// The bindings whose keys the page was last told to keep; `keysTold` once it was told at all.
    Bindings toldBindings;
    bool keysTold = false;
    /// The page was opened for a test, asked once as play begins.
    bool pageTesting = false;
    /// A test's page asked for the win, which comes over the next frames.
    bool winRequested = false;
    int pausedWidth = 0;   ///< the drawable's size when the frozen picture was last drawn
    int pausedHeight = 0;

    /// A mesh the shadow pass draws with its model matrix, gathered before the target is cleared so that the
    /// clear can stay inside what the casters cover.
    struct ShadowCaster {
        const Mesh* mesh;  ///< not owned
        glm::mat4 model;
    };
    std::vector<ShadowCaster> shadowCasters;  ///< this frame's; kept to reuse its storage
    std::vector<TimeTrial::Line> trialLines;  ///< this frame's; kept to reuse its storage
};
