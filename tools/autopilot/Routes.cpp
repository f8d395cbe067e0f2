#include "Routes.h"

// Waypoints are (x, z) on the course; the notes' own positions are where they come to rest. Cruising speeds
// are kept low where a bad note is near, and every jump runs up in a straight line to its take-off point.
namespace {

/// Drives to (x, z) and slows down there, ready to turn.
Waypoint to(float x, float z, float speed = 3.0f) {
    Waypoint w{x, z};
    w.speed = speed;
    return w;
}

/// Drives through (x, z) without slowing down: a bend in the path.
Waypoint through(float x, float z, float speed = 3.0f) {
    Waypoint w{x, z};
    w.radius = 0.5f;
    w.speed = speed;
    w.arrival = speed;
    return w;
}

/// A good note lying at (x, z): reached once it is collected.
Waypoint note(float x, float z, float speed = 3.0f, float arrival = 0.8f) {
    Waypoint w{x, z};
    w.radius = 0.12f;
    w.speed = speed;
    w.arrival = arrival;
    w.note = true;
    return w;
}

/// Jumps at (x, z), running up at `speed`, towards the landing that follows.
Waypoint takeOff(float x, float z, float speed) {
    Waypoint w{x, z};
    w.radius = 0.3f;
    w.speed = speed;
    w.arrival = speed;
    w.jump = true;
    return w;
}

/// Comes down at (x, z) on a surface whose top is at `top`.
Waypoint landOn(float x, float z, float top) {
    Waypoint w{x, z};
    w.radius = 0.5f;
    w.landing = top;
    return w;
}

/// Drives off an edge towards (x, z): the fall brings the vehicle back to the start quicker than any path.
Waypoint fallAt(float x, float z) {
    Waypoint w{x, z};
    w.radius = 0.0f;
    w.arrival = w.speed;
    w.fall = true;
    return w;
}

/// A waypoint that the route goes on from after a respawn: it can be driven to straight from the start.
Waypoint resume(Waypoint w) {
    w.resume = true;
    return w;
}

}  // namespace

std::vector<Waypoint> rockRoute() {
    // Round the guitar's body first (five notes and a detour to the one at the bottom), then along the neck,
    // weaving between the bad notes, to the plectrum on the headstock.
    return {
        through(-1.2f, -2.5f),
        note(-3.58f, -6.11f, 3.0f, 2.0f),
        note(-7.07f, -5.72f, 3.0f, 3.0f),
        note(-10.0f, -5.7f, 3.5f, 3.0f),
        note(-16.7f, -5.4f),
        note(-10.0f, -13.5f),
        through(-8.0f, -8.5f),
        through(1.0f, -8.3f, 3.5f),
        note(9.61f, -7.23f, 3.0f),
        through(9.6f, -6.0f, 2.0f),
        through(12.0f, -6.0f, 2.0f),
        to(13.2f, -4.0f, 2.0f),
        note(14.6f, -4.9f, 2.0f),
        through(18.0f, -6.0f),
        note(21.89f, -7.23f, 3.0f, 1.5f),
        through(30.0f, -6.0f, 3.5f),
        note(34.88f, -6.0f, 2.0f, 1.0f),
        note(36.39f, -5.8f, 2.0f),
        to(40.0f, -6.0f, 2.0f),
    };
}

std::vector<Waypoint> classicRoute() {
    // The cello's top plate (six notes, round the bridge on both sides of the waist), onto the fingerboard,
    // over the fourteen tiles to the island, off its edge and back to the goal by way of the start.
    return {
        note(-14.7f, 0.22f),
        through(-18.19f, -3.55f),
        to(-19.69f, -5.37f, 2.5f),
        note(-21.4f, -7.9f, 2.0f),
        to(-21.32f, -5.06f, 2.0f),
        note(-32.5f, -1.9f, 3.0f),
        through(-30.66f, -13.05f),
        note(-27.7f, -19.1f),
        through(-15.19f, -15.59f, 3.5f),
        note(-1.6f, -17.5f, 3.5f),
        to(-5.58f, -8.22f),
        note(-3.5f, -7.7f, 1.5f, 0.5f),
        to(-3.83f, -5.75f, 1.5f),
        // Onto the fingerboard and along it, past the bad note in its middle.
        resume(to(-3.34f, -5.62f, 2.0f)),
        takeOff(-2.28f, -5.36f, 2.0f),
        landOn(0.0f, -5.0f, 0.6f),
        to(5.5f, -3.1f, 2.5f),
        takeOff(12.74f, -3.16f, 2.0f),
        // The tiles, one jump each, landing clear of the bad notes on tiles 1, 3, 5 and 7.
        landOn(15.45f, -3.1f, 1.22f),
        takeOff(16.45f, -3.0f, 2.0f),
        landOn(19.1f, -2.6f, 0.3f),
        takeOff(19.7f, -2.8f, 2.0f),
        landOn(21.8f, -3.45f, 0.79f),
        note(22.4f, -3.42f, 1.0f, 0.5f),
        takeOff(23.2f, -3.7f, 2.0f),
        landOn(25.4f, -4.2f, -0.02f),
        takeOff(26.5f, -4.4f, 2.0f),
        landOn(28.9f, -4.45f, 0.67f),
        takeOff(29.7f, -4.4f, 2.0f),
        landOn(31.8f, -3.7f, 0.17f),
        takeOff(33.1f, -3.2f, 2.0f),
        landOn(35.2f, -2.6f, -0.65f),
        takeOff(36.3f, -2.9f, 2.0f),
        landOn(38.3f, -4.1f, -1.38f),
        takeOff(39.2f, -4.3f, 2.0f),
        landOn(41.2f, -4.5f, -2.28f),
        takeOff(42.4f, -4.6f, 2.0f),
        landOn(44.3f, -5.0f, -1.93f),
        takeOff(45.0f, -5.4f, 1.5f),
        landOn(46.6f, -5.5f, -1.38f),
        takeOff(46.7f, -6.75f, 1.5f),
        landOn(46.5f, -8.9f, -0.81f),
        takeOff(46.4f, -9.9f, 2.0f),
        landOn(45.9f, -11.95f, -0.02f),
        note(45.8f, -12.7f, 1.5f, 0.5f),
        to(44.9f, -13.2f, 1.5f),
        takeOff(44.2f, -12.6f, 1.5f),
        landOn(43.0f, -11.6f, 0.76f),
        takeOff(42.9f, -10.6f, 1.5f),
        // The island: two notes, then over its edge into the void.
        landOn(42.8f, -8.7f, 0.3f),
        note(42.8f, -7.7f, 1.5f),
        note(35.0f, -7.7f, 3.0f, 0.5f),
        fallAt(35.5f, -12.0f),
        to(-9.0f, -7.0f, 2.5f),
    };
}
