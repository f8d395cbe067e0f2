#pragma once
// What the player chose and the game remembers across runs: volumes, look, render scale, camera, the screens
// shown and the bindings, kept in settings.json in the player's folder beside the records. Owns its values and
// the text of the entries it does not know, which go back into the file when it is written again.
#include <string>

#include "base/Bindings.h"

class Settings {
public:
    /// The picture's resolution against the window's: chosen by the game for the machine, or a fixed share.
    enum RenderScale { ScaleAuto = 0, Scale100 = 100, Scale75 = 75, Scale50 = 50 };
    /// The follow camera as it always was, or one that turns behind the vehicle as it turns.
    enum CameraMode { CameraFollow, CameraBehind };

    static constexpr int MaxVolume = 100;
    /// Look sensitivity is a factor on the mouse's and the right stick's turn: from a tenth to four times.
    static constexpr float MinLookSensitivity = 0.1f;
    static constexpr float MaxLookSensitivity = 4.0f;

    int musicVolume = MaxVolume;    ///< percent, 0 to 100
    int effectsVolume = MaxVolume;  ///< percent, 0 to 100
    float lookSensitivity = 1.0f;
    bool invertLook = false;
    RenderScale renderScale = ScaleAuto;
    CameraMode camera = CameraFollow;
    bool showHelpAtStart = true;
    bool showFps = false;
    bool showGhost = true;
    Bindings bindings = Bindings::defaults();

    /// Every choice above is the same in both (the path, the kept entries and `writing` are not choices).
    bool sameChoices(const Settings& other) const;

    /// The file's path: folder + "/settings.json", or "" when there is no folder (nothing is read or written).
    std::string path;
    /// The file as last read or written, a JSON object: its entries that this game does not know are written
    /// back with ours. "{}" when there was no good file.
    std::string kept = "{}";

    /// The settings kept in `folder` (PlayerFolder's, or a --data-dir; "" for none). A missing file gives the
    /// defaults. A file that is no settings file (empty, not JSON, not an object, a folder in its place, far too
    /// large) gives the defaults and is set aside as settings.json.bad; a known entry of the wrong type or out
    /// of range gives that setting its default, the others stay, and a copy of the file is kept as
    /// settings.json.bad. Either costs one line on the error stream. With `fromDefaults` (--reset-settings)
    /// the file is not read; the defaults replace it at the next write.
    static Settings load(const std::string& folder, bool fromDefaults);
    /// Writes the whole file anew (SafeFile: under its lock, synced, renamed into place), the entries it held
    /// that this game does not know kept. The first failure writes one line and no later write is tried.
    /// False when nothing was written.
    bool save();

    /// The whole file's text as save() writes it: pretty JSON, our entries over the kept ones.
    std::string write() const;
    /// Takes the settings out of a file's text into `out`, which keeps the defaults of what is missing. Returns
    /// "" when every known entry was good, otherwise why the file, or which of its entries, is damaged;
    /// `wholeFile` then says whether the whole text was refused (nothing is taken from it).
    static std::string read(const std::string& text, Settings* out, bool* wholeFile);

    /// Takes `--reset-settings` out of the command line (argc shrinks, the rest keeps its order), as
    /// PlayerFolder does with --data-dir. True when it was there.
    static bool resetFromCommandLine(int& argc, char** argv);

    bool writing = true;  ///< false once a write failed, or without a folder
};
