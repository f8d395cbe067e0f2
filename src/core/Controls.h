#pragma once
// Keyboard toggles (acting on release) and the camera controls; the scroll callback feeds the zoom.
#include <vector>

class SceneObject;
class Display;
class Camera;

/// The values of `toggleMessageId`: which toggle's line the text layer shows for a while after its key.
enum ToggleMessage { NoMessage = 0, FpsMessage = 1, HelpMessage = 2, WireframeMessage = 3, MipmapMessage = 4,
                     NormalMappingMessage = 5, TransparencyMessage = 6, RenderedCountMessage = 7, SamplingMessage = 8,
                     GhostMessage = 9, FellMessage = 10, BadNoteMessage = 11, VehicleMessage = 12 };

/// Shows the line of `messageId` for a second of play from now, in place of any other message.
void announce(int messageId);

/// The help, the display toggles, the vehicle switch and the ghost, in that order, each acting when its action is
/// let go; F6's and F9's toggles walk only `objects`. A tap on the picture, or a fresh press of Enter, closes the
/// help. The switch says which vehicle the player now drives.
void applyToggles(const std::vector<SceneObject*>& objects, Display* display);
/// Brings freshly built objects (the classical room's, at the room switch) into the state that F6 and F9 left:
/// their normal-map switch follows `normalMapping`, and with `transparency` off their alphas are swapped as if
/// F9 had been pressed for them.
void matchToggleState(const std::vector<SceneObject*>& objects);
/// Free flight, camera mode keys 1 and 2, mouse and stick look (by the player's look sensitivity, the vertical
/// turned over when the look is inverted) and zoom.
void applyCameraControls(Camera& camera, Display* display);
/// Adds the wheel's y offset to scrollTotal.
void scrollCallback(double yOffset);
