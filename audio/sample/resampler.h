// Reads a frame range of a sample at any speed, forwards or backwards, optionally looping, into
// interleaved float frames: linear interpolation (quality 1), a six-point fifth-order polynomial (2) or
// a Hann-windowed sinc whose half-width starts at 32, 64, 128 or 256 source frames (3 to 6). At speeds
// above 1 the sinc's cutoff falls with the speed, so reading faster does not alias, and the kernel
// widens with it up to 512 frames.
//
// Playback, the rate change of a sample, the waveform scope and the scratching mixdown each own one.
// A resampler is used by one thread at a time; the sample it is bound to must not change while it
// renders. Every table and buffer that a render touches is had at construction or by `SetBlockSize`,
// so that rendering allocates nothing, whatever the speed. Renders leave the calling thread's x87
// word at its standard value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "audio/sample/resampler_kernels.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// Half-width of the kernel by quality 1..6, in source frames.
inline constexpr std::array<int, 6> ResamplerHalfWidths = {1, 3, 32, 64, 128, 256};
// The widest kernel, reached at speed 512 and above.
inline constexpr int ResamplerMaxHalfWidth = 512;
inline constexpr int ResamplerMinQuality = 1;
inline constexpr int ResamplerMaxQuality = 6;
// Frames that `SetBlockSize` adds to what it is asked for when the block memory grows.
inline constexpr int ResamplerBlockSlack = 128;

class TResampler {
 public:
  TResampler();
  TResampler(const TResampler&) = delete;
  TResampler& operator=(const TResampler&) = delete;
  virtual ~TResampler();

  // 1 to 6; a new resampler has `InterpolationQuality`. Takes effect at the next `SetSource`.
  std::uint8_t Quality() const { return Quality_; }
  void SetQuality(int quality);

  // Binds Sample (not owned) over frames RangeStart..RangeEnd with the loop LoopStart..LoopEnd (last
  // frames inclusive). A negative RangeEnd means the sample's last frame, a negative LoopStart or
  // LoopEnd the sample's own loop bound; a sample without a loop loops the whole range. Everything is
  // limited to the sample, and a sample of one frame or none renders nothing. The position goes to the
  // range start, the speed to 1 and the loop pass count to 0.
  void SetSource(const TWAVSample& sample, bool loop, int rangeStart, int rangeEnd, int loopStart,
                 int loopEnd);

  // Source frames per output frame; negative reads backwards. For the sinc kernels it sets the cutoff
  // and the width.
  void SetSpeed(double speed);
  // Output frames per source frame: SetSpeed(1 / Ratio).
  void SetRatio(double ratio) { SetSpeed(1.0 / ratio); }
  double Speed() const { return Speed_; }

  // The position in source frames (absolute frame index plus fraction), limited to the range.
  void SetPosition(double pos);
  double GetPosition() const;
  // The position as it is, beyond the range included.
  double Position() const { return Position_; }
  // Moves the position by Speed x Frames without rendering.
  void Advance(double frames);

  // Must be called before a render of that many frames; the block memory only grows.
  void SetBlockSize(int frames);
  int Capacity() const { return Capacity_; }

  // Each writes up to Frames frames of the source's channel count to Dest, or with StereoOut and a
  // mono source that many stereo frames (each value in both channels, so Dest holds 2 x Frames
  // floats), and returns how many it wrote. Render reads forwards, wrapping at the loop end; without
  // loop it stops at the range end. RenderBiDir also wraps backwards across the loop start once a
  // pass has been made, and before that halts at the range start, repeating that frame.
  // RenderAtPositions reads at the absolute positions that the caller wrote into `Positions` and ends
  // at the last of them, without wrapping; frames outside the range read as zero. A render never
  // writes more frames than the block size.
  int Render(float* dest, int frames, bool stereoOut);
  int RenderBiDir(float* dest, int frames, bool stereoOut);
  int RenderAtPositions(float* dest, int frames, bool stereoOut);
  // Where the caller of RenderAtPositions writes its positions: `Capacity` of them.
  std::span<double> Positions() { return {Positions_, static_cast<std::size_t>(Capacity_)}; }

  // True when not looping and the position has reached the range end.
  bool Finished() const { return !Loop_ && Position_ >= RangeEnd_; }

  bool Loop() const { return Loop_; }
  bool PassThrough() const { return PassThrough_; }
  int RangeStart() const { return RangeStart_; }
  int RangeEnd() const { return RangeEnd_; }  // one past the last frame
  int LoopStart() const { return LoopStart_; }
  int LoopEnd() const { return LoopEnd_; }  // one past the last frame
  // Wraps from the loop end to the loop start so far; backward wraps count down.
  int LoopPasses() const { return LoopPasses_; }
  int HalfWidth() const { return HalfWidth_; }
  int BaseHalfWidth() const { return BaseHalfWidth_; }
  float Cutoff() const { return Cutoff_; }
  const TWAVSample* Sample() const { return Sample_; }
  std::uint8_t Channels() const { return Channels_; }
  TSampleFormat Format() const { return Format_; }

 private:
  enum class TDirection { Forward, BiDir };

  int RenderRange(float* dest, int frames, bool stereoOut, TDirection direction);
  // The half-width that the routines read around the frame p (the sinc kernels read in fours).
  void SetKernelWidth(int halfWidth);
  void UpdateSafeLimits();
  void UpdatePassThrough();
  // Adds Delta to the position, keeping what the double loses in Residue_.
  void MovePosition(double delta);
  void PlacePosition(double pos);
  // Wraps the position forward from the loop end, or back from below the loop start; counts passes.
  void WrapAtLoopEnd(std::int64_t p);
  void WrapAtLoopStart(std::int64_t p);
  void CountPasses(std::int64_t passes);
  // Frame p of the data, or of the edge buffer filled around it when its kernel leaves the data.
  const std::byte* FrameFor(std::int64_t p);
  void FillEdge(std::int64_t p);
  // The fast case: fractions and frame addresses of Frames frames from the position on.
  void FillBlock(int frames);
  void Interpolate(int first, int count, float* dest) const;

  double Position_ = 0.0;
  // What the position lost to rounding: the position is Position_ + Residue_, so that a long render
  // keeps the exact rate.
  double Residue_ = 0.0;
  double Speed_ = 1.0;
  const std::byte* Data_ = nullptr;
  int FrameShift_ = 0;
  int RangeStart_ = 0, RangeEnd_ = 0;
  int LoopStart_ = 0, LoopEnd_ = 0;
  int LoopPasses_ = 0;
  bool Loop_ = false;
  bool PassThrough_ = false;
  const TWAVSample* Sample_ = nullptr;
  std::uint8_t Channels_ = 1;
  TSampleFormat Format_ = sfInt16;
  // Frames whose kernel lies wholly inside the data, and the same with a margin for the block start.
  std::int64_t FirstSafe_ = 0, LastSafe_ = 0;
  std::int64_t FirstFast_ = 0, LastFast_ = 0;
  std::uint8_t Quality_;
  std::uint8_t KernelQuality_ = 0;  // the quality of the bound source, which the routine and tables follow
  int HalfWidth_ = 0;
  int BaseHalfWidth_ = 0;
  TResampleProc RenderProc_ = nullptr;
  double WindowStep_ = 0.0;  // pi / (2 x HalfWidth)
  float Cutoff_ = 0.0f;      // pi x min(1, 1 / abs(Speed))
  TResampleKernel Kernel_;
  TResampleTables Tables_;
  std::unique_ptr<std::byte[]> EdgeMem_;
  std::byte* EdgeBuffer_ = nullptr;
  std::byte* EdgeCenter_ = nullptr;
  std::unique_ptr<std::byte[]> BlockMem_;
  double* Positions_ = nullptr;
  const std::byte** FramePtrs_ = nullptr;
  int Capacity_ = 0;
};

}  // namespace orv
