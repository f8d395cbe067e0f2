#include "platform/AudioDriver.h"

#include <alsa/asoundlib.h>

// ALSA writes its own lines to stderr while SDL probes for a device (eight of them on a machine without a sound
// card), ahead of the one line that says the game runs silent. SDL loads libasound by its soname, which is the
// copy this program is linked with, so a handler set here is the one ALSA uses for SDL too.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void AudioDriver::quietProbing() { snd_lib_error_set_handler(ignoreAlsaError); }
