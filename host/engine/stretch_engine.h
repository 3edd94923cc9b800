// The stretch engine: one of six methods turns the input's length by stretch x pitch, and a
// resampler then reads the result at the pitch factor, so the length comes out at the stretch
// factor and the pitch at the pitch factor. Output frame k stands for input time k / stretch from
// the first frame on: nothing is delayed and nothing is lost at the end. Input comes in and output
// goes out in the blocks the caller's loop asks for. One object belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "host/engine/stretch_fifo.h"
#include "host/engine/stretch_resampler.h"
#include "host/engine/stretch_time_domain.h"
#include "host/engine/stretch_vocoder.h"

namespace orv::engine {

class TStretchEngine {
 public:
  // Throws std::bad_alloc when its buffers cannot be had; the mode numbers are TStretchMode's.
  TStretchEngine(int blockSize, int channels, double sampleRate, int mode);

  // With input: takes Frames frames and writes one block. Without: one more block while at least a
  // block of the output that the input stands for is left, else -1.
  int Process(const float* const* in, int frames, float* const* out);
  // Input frames that the next Process call needs to give a whole block.
  int InputWanted() const;
  void SetStretchPitch(double stretch, double pitch);
  void Reset();
  // Writes the rest of the output that the input stands for (less than a block); its count.
  int Flush(float* const* out);
  void SetFormantFactor(double factor);
  void SetFormantOrder(int order);

  int BlockSize() const { return blockSize_; }
  bool Polyphonic() const { return vocoder_ != nullptr; }

 private:
  void Feed(const float* const* in, int frames);
  void ProduceUntil(std::int64_t end);
  void Write(float* const* out, int frames);
  std::int64_t OutputEnd() const;
  void ApplyFormants();

  int blockSize_, channels_;
  int mode_;
  double stretch_ = 1, pitch_ = 1, formantFactor_ = 1;
  int formantOrder_ = 0;
  std::unique_ptr<TPhaseVocoder> vocoder_;
  std::unique_ptr<TPitchSyncStretcher> timeDomain_;
  TPitchResampler resampler_;
  bool resample_ = false;
  TPlanarFifo stage_, out_;
  std::int64_t fed_ = 0, emitted_ = 0, owed_ = 0;
};

}  // namespace orv::engine
