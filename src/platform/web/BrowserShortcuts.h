#pragma once
// The browser's own actions for keys the game plays with: F1 opens the browser's help, F3 its search, F5
// reloads the page (and the game with it), F6 goes to the address bar, Space scrolls the page. The desktop has
// none of them. Browser only; the window calls it once it is open.
class BrowserShortcuts {
public:
    /// From now on the page keeps those keys from the browser; the game still receives them.
    static void holdOff();
};
