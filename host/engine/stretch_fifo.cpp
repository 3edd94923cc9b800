/*
 * Stores each channel in a vector whose first head_ samples are already dropped, while start_ is
 * the stream position of the first one still held. Appending grows the vectors; dropping only
 * advances both counters until the dead prefix is worth erasing. Appending and dropping can both
 * move the samples, so a pointer from Data() must be fetched again afterwards.
 */
#include "host/engine/stretch_fifo.h"

#include <algorithm>
#include <cstring>

namespace orv::engine {
namespace {
// Dropped frames are only moved out once they are this many and half of what is held.
constexpr std::size_t CompactAt = 16384;
}  // namespace

void TPlanarFifo::Reset(int channels) {
  channels_ = std::clamp(channels, 1, MaxChannels);
  start_ = 0;
  head_ = 0;
  for (auto& plane : data_) plane.clear();
}

void TPlanarFifo::Append(const float* const* src, int frames) {
  if (frames <= 0) return;
  for (int c = 0; c < channels_; ++c) {
    std::vector<float>& plane = data_[c];
    const std::size_t old = plane.size();
    plane.resize(old + frames);
    if (src && src[c])
      std::memcpy(plane.data() + old, src[c], sizeof(float) * frames);
    else
      std::fill(plane.begin() + static_cast<std::ptrdiff_t>(old), plane.end(), 0.0f);
  }
}

void TPlanarFifo::ExtendTo(std::int64_t end) {
  if (end > End()) Append(nullptr, static_cast<int>(end - End()));
}

void TPlanarFifo::Read(float* const* dst, int frames) {
  frames = std::min(frames, Size());
  if (frames <= 0) return;
  for (int c = 0; c < channels_; ++c)
    if (dst && dst[c]) std::memcpy(dst[c], Data(c), sizeof(float) * frames);
  DropBefore(start_ + frames);
}

void TPlanarFifo::DropBefore(std::int64_t position) {
  if (position <= start_) return;
  const std::size_t drop = static_cast<std::size_t>(std::min<std::int64_t>(position - start_, Size()));
  head_ += drop;
  start_ += static_cast<std::int64_t>(drop);
  // Waiting until half is dead means no more samples are moved than were dropped: with 20000
  // dropped of 36000, 16000 move; of 50000, none do yet.
  if (head_ >= CompactAt && head_ * 2 >= data_[0].size()) {
    for (int c = 0; c < channels_; ++c)
      data_[c].erase(data_[c].begin(), data_[c].begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

}  // namespace orv::engine
