#pragma once
// What the sound layer needs of the system below SDL: on the desktop, ALSA kept from writing its own lines while
// SDL probes for a device; the browser's audio has no such layer.
class AudioDriver {
public:
    /// Called before the first device is opened; lasts for the process.
    static void quietProbing();
};
