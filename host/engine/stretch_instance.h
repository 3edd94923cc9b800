// The engine objects that the library hands out: the operation table in front of an engine.
// Creating and using one happen on the caller's thread; one object belongs to one thread at a time.
#pragma once

#include "audio/engines/stretch_binding.h"

namespace orv::engine {

// A new object behind its table, or null when the arguments or the memory do not allow one.
IStretchEngine* CreateStretchInstance(int blockSize, int channels, float sampleRate, int mode);

}  // namespace orv::engine
