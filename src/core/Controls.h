#pragma once
// Keyboard toggles (acting on release) and the camera controls; the scroll callback feeds the zoom.
#include <vector>

struct GLFWwindow;
class SceneObject;
class Display;
class Camera;

/// F1, F2, F3, F4, F5, F6, F8, F9 and R, in that order; F6 and F9 walk only `objects`.
void applyToggles(std::vector<SceneObject*> objects, Display* display);
/// Free flight, camera mode keys 1 and 2, mouse look and zoom.
void applyCameraControls(Camera& camera, Display* display);
/// Adds the wheel's y offset to scrollTotal.
void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);
