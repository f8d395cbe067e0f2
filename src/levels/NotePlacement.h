#pragma once
// Where a stage puts one of its notes: good or bad, which of the six note shapes, and the place it starts from.
// Each stage keeps its own table of these; Room turns a table into notes.
#include <glm/glm.hpp>

#include "scene/ObjectInfo.h"

/// Index into the six note shapes a stage loads: three good, then three bad.
enum NoteMesh { Good1, Good2, Good3, Bad1, Bad2, Bad3 };

struct NotePlacement {
    ObjectKind kind;
    NoteMesh mesh;
    glm::vec3 position;
};
