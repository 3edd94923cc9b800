// The library's export for time stretching, under the undecorated name its binding looks up.
#include "host/engine/stretch_instance.h"

extern "C" __declspec(dllexport) orv::IStretchEngine* ORV_STRETCH_CALL
    ElPro_CreateInstance(std::int32_t blockSize, std::int32_t channels, float sampleRate, std::int32_t mode) {
  return orv::engine::CreateStretchInstance(blockSize, channels, sampleRate, mode);
}
