#pragma once
// The start menu's own loop: true when Enter was pressed, false when the window is to close.
class Display;
class Camera;

bool showStartMenu(Display& display, Camera& camera);
