#pragma once
// Writes a model file (COLLADA, through Assimp's exporter) from a list of mesh entries. The scene it
// hands the exporter is built and freed here; the file carries positions, normals, texture coordinates
// and vertex colours, and no date, so that the same entries always give the same bytes.
#include <string>
#include <vector>

#include "MeshBuilder.h"

/// The first entry is the one the game collides with; the others are only drawn.
bool writeModel(const std::string& path, const std::vector<const MeshBuilder*>& entries);
