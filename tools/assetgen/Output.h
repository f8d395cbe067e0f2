#pragma once
// Where the generator writes: the "res" folder, the font used for texts, and whether every write so far
// succeeded. Owns nothing but those strings.
#include <string>
#include <vector>

#include "Image.h"
#include "MeshBuilder.h"

struct Output {
    std::string root;      ///< the "res" folder being written
    std::string fontPath;  ///< TrueType font used to draw texts into textures
    bool ok = true;

    /// Full path of a file below the root; creates its folder.
    std::string path(const std::string& relative);
    void model(const std::string& relative, const std::vector<const MeshBuilder*>& entries);
    void png(const std::string& relative, const Image& image);
    void jpg(const std::string& relative, const Image& image, int quality = 88);
};
