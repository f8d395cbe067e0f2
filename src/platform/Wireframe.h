#pragma once
// Whether triangles are drawn as their edges (the wireframe view) or filled, for everything drawn after.
class Wireframe {
public:
    static void show(bool edgesOnly);
};
