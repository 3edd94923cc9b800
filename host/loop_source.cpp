/*
 * Holds a whole WAV file as interleaved stereo floats and hands it out block by block, starting
 * over at its end.
 */
#include "host/loop_source.h"

#include "audio/formats/wav_reader.h"
#include "audio/sample/wav_sample.h"

namespace orv {

bool TLoopSource::Load(std::string_view FileName) {
  Frames_.clear();
  Pos_ = 0;
  TWAVSample sample;
  if (LoadWAVFile(sample, FileName) != WAVLoaded || sample.Length() == 0) return false;
  Frames_.resize(static_cast<std::size_t>(sample.Length()) * 2);
  sample.ReadConverted(Frames_.data(), 0, sample.Length() - 1, 2, sfFloat32);
  return true;
}

void TLoopSource::Feed(float* In, int Frames) {
  if (Frames_.empty()) return;
  const std::size_t samples = static_cast<std::size_t>(Frames) * 2;
  for (std::size_t i = 0; i < samples; ++i) {
    In[i] = Frames_[Pos_];
    // With 3 frames loaded, 6 values, a first block of 4 frames leaves Pos_ at 2.
    if (++Pos_ == Frames_.size()) Pos_ = 0;
  }
}

}  // namespace orv
