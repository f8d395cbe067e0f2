#pragma once
// Where the game's data (res/ and shader/) is found. The game opens its files by paths relative to the data
// folder ("./res/...", "./shader/..."), which this makes the working directory.
class DataFolder {
public:
    /// Started from a file manager or the repository root, the working directory has no data: moves to the
    /// data beside the executable (the build folder), or to share/games/tonalwayfarer beside the games folder
    /// once installed, and says where in one line. Left as it is when the data is here or nowhere to be found
    /// (the loads then say what is missing).
    static void enter();
    /// `folder` holds res/ and shader/.
    static bool holdsData(const char* folder);
};
