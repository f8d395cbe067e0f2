#pragma once
// The one window with its OpenGL context, and the events it brings in: keys go to the Keyboard, the wheel to the
// Mouse, the window manager's close button to the close flag, a lost focus and a damaged picture to flags the
// game takes. Owns the window. Window.cpp holds what both platforms share; desktop/ and web/ what differs.
struct GLFWwindow;

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Opens a `width` x `height` window (on the primary monitor when `fullscreen`) with a current 3.3 core
    /// context and the GL entry points loaded. False, after the window library's own message on the error
    /// stream, when the library or the window cannot be had.
    bool open(const char* title, int width, int height, bool fullscreen, int refreshRate);
    bool isOpen() const { return handle != nullptr; }

    /// Shows the finished frame.
    void swapBuffers();
    /// Takes in the events that arrived since the last call; a key pressed and released in between still
    /// counts as held until the next call.
    void pollEvents();
    /// Like pollEvents, but sleeps up to `seconds` until an event comes (a frozen game need not spin).
    void waitEvents(double seconds);

    bool shouldClose() const;
    void requestClose();
    /// Takes a close request back (tests reuse one window).
    void cancelClose();
    /// The window has the keyboard focus.
    bool focused() const;
    /// True once after the window lost the focus (another window took it, or the page was hidden or left) and,
    /// on the desktop, has not got it back yet; then false until it is lost again.
    bool takeFocusLoss();
    /// True once after the shown picture was damaged (uncovered, restored) and must be drawn again; a game that
    /// draws every frame never needs to ask.
    bool takeRedrawRequest();
    /// The size in pixels of what the context draws into.
    void drawableSize(int* width, int* height) const;
    /// Drawn pixels per pixel of the page's layout (a browser's CSS pixel); 1 for a desktop window, whose pixels
    /// are the screen's.
    float drawnPerLayoutPixel() const;
    /// Seconds between two refreshes of the display the window shows on; 0 where that is not known.
    double refreshSeconds() const;

    /// The window library's handle, for what lives in this layer (the mouse, tests of the layer itself).
    GLFWwindow* nativeHandle() const { return handle; }
    /// The window opened last and still open, or null.
    static Window* current();
    /// Lets go of the window library once no window is needed any more (the end of the program).
    static void endPlatform();

    /// Prints the window library's description to the error stream as it is, without a line break.
    static void errorCallback(int error, const char* description);
    /// Every key event goes to the Keyboard; Escape is a key like any other (quitting is an action).
    static void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
    /// A wheel turn to the Mouse, in notches, positive upwards (each platform converts its own units).
    static void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);
    /// The desktop's only: a focus change of the open window; a loss is kept for takeFocusLoss, a gain changes
    /// nothing. The page learns of a lost focus from its own blur and visibility events instead.
    static void focusCallback(GLFWwindow* window, int focused);
    /// The desktop's only: the window manager's word that the shown picture was damaged.
    static void refreshCallback(GLFWwindow* window);

private:
    /// Makes the just created window the current one with its context, and installs what both platforms take
    /// from GLFW alike: the keys and the wheel.
    void becomeCurrent();

    GLFWwindow* handle = nullptr;  ///< owned: destroyed with the window
    bool focusLost = false;        ///< desktop: a loss seen by focusCallback, not yet taken
    bool redrawRequested = false;
};
