// Planar frames addressed by their position in the whole stream since the last reset: appended at
// the end, read and dropped from the front. The stretch engine's stages pass audio through these.
// One object belongs to one engine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orv::engine {

inline constexpr int MaxChannels = 2;

class TPlanarFifo {
 public:
  void Reset(int channels);
  int Channels() const { return channels_; }
  // Stream positions of the first held frame and one past the last.
  std::int64_t Start() const { return start_; }
  std::int64_t End() const { return start_ + Size(); }
  int Size() const { return static_cast<int>(data_[0].size() - head_); }

  // Appends Frames frames from the planes at Src; zeros where Src is null.
  void Append(const float* const* src, int frames);
  // Makes the stream reach at least End with zeros.
  void ExtendTo(std::int64_t end);
  // The held frames of one channel, from Start().
  float* Data(int channel) { return data_[channel].data() + head_; }
  const float* Data(int channel) const { return data_[channel].data() + head_; }
  // The value at a stream position; zero outside what is held.
  float At(int channel, std::int64_t position) const {
    return position >= start_ && position < End() ? Data(channel)[position - start_] : 0.0f;
  }
  // Copies the first Frames frames into the planes at Dst (null planes skipped) and drops them.
  void Read(float* const* dst, int frames);
  // Drops the frames before stream position Position.
  void DropBefore(std::int64_t position);

 private:
  int channels_ = 1;
  std::int64_t start_ = 0;
  std::size_t head_ = 0;
  std::array<std::vector<float>, MaxChannels> data_;
};

}  // namespace orv::engine
