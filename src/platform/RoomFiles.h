#pragma once
// Whether the rooms' files can be read yet. A desktop reads every file from its folder whenever asked; a browser's
// page fetches the data in two parts, the window's, the text's, the menu's and the shaders' first and the rooms'
// while the menu shows, and start-up's steps past the menu wait for the second.
class RoomFiles {
public:
    static bool arrived();
};
