// The host's input from a WAV file: the whole file as stereo float frames, fed to the audio thread in
// a loop. Loaded on the user-interface thread before the audio starts; `Feed` runs on the audio thread
// and allocates nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TLoopSource {
 public:
  // False, and the source empty, when the file cannot be read or holds no frames.
  bool Load(std::string_view FileName);
  bool Empty() const { return Frames_.empty(); }
  int Length() const { return static_cast<int>(Frames_.size() / 2); }
  // Fills Frames stereo frames, going on from where the last block ended and wrapping at the end.
  void Feed(float* In, int Frames);

 private:
  std::vector<float> Frames_;
  std::size_t Pos_ = 0;
};

}  // namespace orv
