// Samples made from literal values, for the tests of the sample model.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/sample/wav_sample.h"

namespace orv {

// Values are interleaved and must fill whole frames: six values in two channels make three frames.
template <class T>
std::unique_ptr<TWAVSample> MakeSample(std::uint8_t numChans, const std::vector<T>& values) {
  // Only the size of T picks the format, so T must be a 16-bit integer or float.
  const TSampleFormat format = sizeof(T) == 2 ? sfInt16 : sfFloat32;
  auto sample =
      std::make_unique<TWAVSample>(numChans, format, static_cast<int>(values.size() / numChans), false);
  // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
  if (!values.empty()) std::memcpy(sample->WritableData(), values.data(), values.size() * sizeof(T));
  sample->Changed();
  return sample;
}

// Returns a copy, which stays valid after the sample changes or is destroyed.
template <class T>
std::vector<T> ValuesOf(const TWAVSample& sample) {
  const std::span<const T> values = sample.Values<T>();
  return {values.begin(), values.end()};
}

}  // namespace orv
