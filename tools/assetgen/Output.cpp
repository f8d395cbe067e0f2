/*
 * Resolves names against the root and passes the data on to the writers. A failed write clears ok
 * and nothing here sets it again, so one check after many writes covers them all.
 */
#include "Output.h"

#include <filesystem>

#include "ModelWriter.h"

namespace fs = std::filesystem;

std::string Output::path(const std::string& relative) {
    fs::path full = fs::path(root) / relative;
    // With ec, a folder that can't be created raises no exception here.
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    return full.string();
}

void Output::model(const std::string& relative, const std::vector<const MeshBuilder*>& entries) {
    if (!writeModel(path(relative), entries)) ok = false;
}

void Output::png(const std::string& relative, const Image& image) {
    if (!image.writePng(path(relative))) ok = false;
}

void Output::jpg(const std::string& relative, const Image& image, int quality) {
    if (!image.writeJpg(path(relative), quality)) ok = false;
}
