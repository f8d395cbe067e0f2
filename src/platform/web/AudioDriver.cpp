#include "platform/AudioDriver.h"

// SDL plays through the page's Web Audio, which probes nothing and writes nothing of its own.
void AudioDriver::quietProbing() {}
