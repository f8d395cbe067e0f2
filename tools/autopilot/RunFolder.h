#pragma once
// The folder a tool's game keeps its records and ghost in: the one --data-dir named, or else a fresh temporary
// one made for this process and removed with everything in it when the RunFolder goes, so that a tool never
// reads a player's files nor leaves its own among them. Owns the temporary folder, never a named one.
#include <string>

class RunFolder {
public:
    /// `named` as given, or, when empty, a new folder under $TMPDIR (or /tmp). On a failure to make one, one
    /// line on the error stream and an empty path: the game then keeps nothing.
    explicit RunFolder(const std::string& named);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    std::string path;
    bool temporary = false;  ///< made here, removed at destruction
};
