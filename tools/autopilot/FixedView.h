#pragma once
// Pictures of the game that depend on nothing played before them, so that two builds (the desktop's and the
// browser's) can be held to the same picture: the clock stands still (the world never steps), the vehicle and
// the follow camera stand at the view's places, the cinema screens show one image of their sequence and no
// particle flies. Points at the game; owns nothing of it.
#include <string>

class Game;

struct FixedView {
    /// What lies over the room, or instead of it.
    enum Overlay { None, StartMenu, HelpScreen, GameWonScreen };

    const char* name;
    int room;          ///< 0 the rock room, 1 the classical room
    float x, y, z;     ///< the vehicle's centre, resting on the floor
    float heading;     ///< radians; forward is (cos a, 0, -sin a)
    float distance;    ///< the camera stands this far behind the vehicle...
    float height;      ///< ...and this high above it, looking at it
    double screenImage;  ///< the image of the cinema screens' sequence shown
    Overlay overlay;
    /// A best run's ghost stands a little ahead of the vehicle and to its side; every other view shows none,
    /// whatever ghost the data folder holds.
    bool ghostAhead = false;

    /// The view called `name`, or null.
    static const FixedView* find(const std::string& name);
    /// Every view's name, separated by spaces.
    static std::string names();

    /// Called once the menu has started the play (the start menu's own view is taken during the menu's pass):
    /// brings the game into the view's room and state, draws one frame and saves it as a PNG at `path`; false
    /// when the file could not be written. The game could play on from the view's state afterwards.
    bool draw(Game& game, const std::string& path) const;
};
