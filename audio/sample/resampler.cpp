// Binding, speed and position, and the renders: the fast case for blocks whose kernels all lie inside
// the data, the slow case frame by frame near the range and loop edges, where an edge buffer
// assembles the frames a kernel reads with the loop's wraps and zeros outside the range.
#include "audio/sample/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "audio/base/float_math.h"
#include "audio/base/fpu.h"
#include "audio/dsp/constants.h"
#include "audio/dsp/kernels.h"

namespace orv {
namespace {

constexpr double Pi = std::numbers::pi;
// Frame indexes are kept within this, far outside any sample, so that a position that ran off
// (or is not a number) still gives an index whose kernel arithmetic cannot overflow.
constexpr double IndexLimit = 0x1p40;
constexpr int MaxFrameBytes = 8;
constexpr std::size_t BlockAlign = 16;
constexpr std::size_t EdgeBytes = static_cast<std::size_t>(SincMaxTaps) * MaxFrameBytes + BlockAlign;

// floor(x) as an index. Renders compute their floors explicitly: vector and SSE arithmetic does not
// follow the x87 rounding word. Indexes beyond 2^40 (and NaN, as 0) are far outside any sample.
std::int64_t FloorIndex(double x) {
  constexpr double Int32Limit = 2147483647.0;
  if (x > -Int32Limit && x < Int32Limit) {
    const int i = static_cast<int>(x);  // a 32-bit truncation is one instruction in every build
    return static_cast<double>(i) > x ? i - 1 : i;
  }
  if (x != x) return 0;
  if (x >= IndexLimit) return static_cast<std::int64_t>(IndexLimit);
  if (x <= -IndexLimit) return -static_cast<std::int64_t>(IndexLimit);
  const auto i = static_cast<std::int64_t>(x);
  return static_cast<double>(i) > x ? i - 1 : i;
}

// The fraction of x above its frame p, kept within 0..1 (an exact value may round to either end).
double FractionAbove(double x, std::int64_t p) {
  const double f = x - static_cast<double>(p);
  return f >= 0.0 ? std::min(f, 1.0) : 0.0;
}

std::byte* AlignUp(std::byte* p) {
  const auto address = reinterpret_cast<std::uintptr_t>(p);
  return p + ((BlockAlign - address % BlockAlign) % BlockAlign);
}

// What the edge buffer is filled from.
struct TEdgeSource {
  const std::byte* Data;
  std::int64_t RangeStart, RangeEnd, LoopStart, LoopEnd;
  int Passes;
  bool Loop;
};

// Frames p - Reach + 1 .. p + Reach around Center, by frame size. Backwards an index wraps through the
// loop start only as often as passes were made: before them lies the material read on the way in.
// Forwards it wraps through the loop end as often as the kernel reaches, so a short loop repeats.
// Outside the range a frame is zero.
template <std::size_t FrameBytes>
void FillEdgeFrames(const TEdgeSource& source, std::int64_t p, int reach, std::byte* center) {
  const std::int64_t length = source.LoopEnd - source.LoopStart;
  const auto put = [&](std::int64_t index, int slot) {
    std::byte* to = center + static_cast<std::ptrdiff_t>(slot) * static_cast<std::ptrdiff_t>(FrameBytes);
    if (index >= source.RangeStart && index < source.RangeEnd) {
      std::memcpy(to, source.Data + static_cast<std::size_t>(index) * FrameBytes, FrameBytes);
    } else {
      std::memset(to, 0, FrameBytes);
    }
  };
  std::int64_t index = p;
  int passes = source.Passes;
  if (index < source.LoopStart && passes > 0 && length > 0) {
    const std::int64_t wraps =
        std::min<std::int64_t>((source.LoopStart - index + length - 1) / length, passes);
    index += wraps * length;
    passes -= static_cast<int>(wraps);
  }
  for (int m = 0; m < reach; ++m, --index) {
    if (index < source.LoopStart && passes > 0) index += length, --passes;
    put(index, -m);
  }
  const bool wraps = source.Loop && length > 0;
  index = p + 1;
  if (wraps && index >= source.LoopEnd) index = source.LoopStart + (index - source.LoopStart) % length;
  for (int m = 1; m <= reach; ++m, ++index) {
    if (wraps && index >= source.LoopEnd) index -= length;
    put(index, m);
  }
}

}  // namespace

TResampler::TResampler()
    : Quality_(InterpolationQuality), EdgeMem_(std::make_unique<std::byte[]>(EdgeBytes)) {
  EdgeBuffer_ = AlignUp(EdgeMem_.get());
  Kernel_.Tables = &Tables_;
  KernelQuality_ = Quality_;
  SetKernelWidth(ResamplerHalfWidths[Quality_ - 1]);
}

TResampler::~TResampler() = default;

void TResampler::SetQuality(int quality) {
  Quality_ = static_cast<std::uint8_t>(std::clamp(quality, ResamplerMinQuality, ResamplerMaxQuality));
}

// ---- Binding ------------------------------------------------------------------------------------

void TResampler::SetSource(const TWAVSample& sample, bool loop, int rangeStart, int rangeEnd, int loopStart,
                           int loopEnd) {
  Sample_ = &sample;
  Data_ = sample.Data();
  LoopPasses_ = 0;
  Loop_ = loop;
  const bool readable = (sample.Format() == sfInt16 || sample.Format() == sfFloat32) &&
                        (sample.NumChans() == 1 || sample.NumChans() == 2) && Data_ != nullptr;
  const int last = readable ? sample.Length() - 1 : 0;
  if (last > 0) {
    if (rangeEnd < 0) rangeEnd = last;
    RangeStart_ = std::clamp(rangeStart, 0, last);
    RangeEnd_ = std::clamp(rangeEnd, RangeStart_, last) + 1;
    if (loop) {
      if (loopStart < 0) loopStart = sample.Loop.Start;
      if (loopEnd < 0) loopEnd = sample.Loop.End;
      LoopStart_ = std::clamp(loopStart, RangeStart_, RangeEnd_ - 1);
      // From the loop start on, so that the loop is never shorter than a frame.
      LoopEnd_ = std::clamp(loopEnd, LoopStart_, RangeEnd_ - 1) + 1;
    } else {
      LoopStart_ = RangeStart_;
      LoopEnd_ = RangeEnd_;
    }
  } else {
    RangeStart_ = RangeEnd_ = LoopStart_ = LoopEnd_ = 0;
  }
  PlacePosition(RangeStart_);
  Channels_ = readable ? sample.NumChans() : 1;
  Format_ = readable ? sample.Format() : sfInt16;
  FrameShift_ = SampleFormatShift[Format_] + Channels_ - 1;
  KernelQuality_ = Quality_;
  BaseHalfWidth_ = ResamplerHalfWidths[Quality_ - 1];
  RenderProc_ = SelectResampleProc(Quality_, Channels_, Format_);
  SetKernelWidth(BaseHalfWidth_);
  SetSpeed(1.0);
}

void TResampler::SetKernelWidth(int halfWidth) {
  HalfWidth_ = halfWidth;
  const bool sinc = KernelQuality_ >= 3;
  Kernel_.HalfWidth = halfWidth;
  Kernel_.Reach = sinc ? (halfWidth + SincTapGroup - 1) / SincTapGroup * SincTapGroup : halfWidth;
  EdgeCenter_ = EdgeBuffer_ + (static_cast<std::size_t>(Kernel_.Reach - 1) << FrameShift_);
  UpdateSafeLimits();
  if (!sinc) return;
  WindowStep_ = Pi / (2.0 * halfWidth);
  Kernel_.HalfStep = 2.0 * WindowStep_;
  BuildWindowTables(Tables_, halfWidth, Kernel_.Reach);
  if (!Kernel_.FullBand) BuildCutoffTables(Tables_, Kernel_.CutoffExact, Kernel_.Reach);
}

void TResampler::UpdateSafeLimits() {
  const std::int64_t lower = LoopPasses_ >= 1 ? LoopStart_ : RangeStart_;
  const std::int64_t upper = Loop_ ? LoopEnd_ : RangeEnd_;
  FirstSafe_ = lower + Kernel_.Reach - 1;
  LastSafe_ = upper - Kernel_.Reach;
  FirstFast_ = FirstSafe_ + 3;
  LastFast_ = LastSafe_ - 3;
}

// ---- Speed and position -------------------------------------------------------------------------

void TResampler::SetSpeed(double speed) {
  Speed_ = speed;
  UpdatePassThrough();
  if (KernelQuality_ < 3) return;
  const double a = std::fabs(speed);
  const double cutoff = a > 1.0 ? Pi / a : Pi;
  Cutoff_ = static_cast<float>(cutoff);
  // The cutoff tables follow a new cutoff below full band; a new width rebuilds every table.
  const bool newCutoff = cutoff != Pi && cutoff != Kernel_.CutoffExact;
  Kernel_.FullBand = cutoff == Pi;
  Kernel_.CutoffExact = cutoff;
  const int halfWidth = std::clamp(Round(a), BaseHalfWidth_, ResamplerMaxHalfWidth);
  if (halfWidth != HalfWidth_) {
    SetKernelWidth(halfWidth);
  } else if (newCutoff) {
    BuildCutoffTables(Tables_, cutoff, Kernel_.Reach);
  }
}

void TResampler::UpdatePassThrough() {
  const float single = static_cast<float>(Position_);
  PassThrough_ = Speed_ == 1.0 && std::isfinite(single) && single == std::trunc(single);
}

void TResampler::PlacePosition(double pos) {
  Position_ = pos;
  Residue_ = 0.0;
}

void TResampler::SetPosition(double pos) {
  PlacePosition(std::clamp(pos, static_cast<double>(RangeStart_), static_cast<double>(RangeEnd_)));
  // The copy at speed 1 is only right from a whole position.
  UpdatePassThrough();
}

double TResampler::GetPosition() const {
  return std::clamp(Position_, static_cast<double>(RangeStart_), static_cast<double>(RangeEnd_));
}

void TResampler::Advance(double frames) {
  ResetFPU();
  MovePosition(Speed_ * frames);
}

void TResampler::MovePosition(double delta) {
  // Two-sum: s + e is exactly Position_ + delta; the residue collects every e.
  const double s = Position_ + delta;
  const double back = s - Position_;
  const double e = (Position_ - (s - back)) + (delta - back);
  const double r = Residue_ + e;
  Position_ = s + r;
  Residue_ = std::isfinite(Position_) ? r - (Position_ - s) : 0.0;
}

void TResampler::SetBlockSize(int frames) {
  if (frames <= Capacity_) return;
  const int capacity = frames + ResamplerBlockSlack;
  const std::size_t positionBytes = static_cast<std::size_t>(capacity) * sizeof(double);
  const std::size_t bytes =
      positionBytes + static_cast<std::size_t>(capacity) * sizeof(void*) + 2 * BlockAlign;
  auto mem = std::make_unique<std::byte[]>(bytes);
  std::byte* positions = AlignUp(mem.get());
  Positions_ = reinterpret_cast<double*>(positions);
  FramePtrs_ = reinterpret_cast<const std::byte**>(AlignUp(positions + positionBytes));
  BlockMem_ = std::move(mem);
  Capacity_ = capacity;
}

// ---- Loop wraps ---------------------------------------------------------------------------------

void TResampler::CountPasses(std::int64_t passes) {
  const bool before = LoopPasses_ >= 1;
  const std::int64_t count = std::clamp<std::int64_t>(LoopPasses_ + passes, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max());
  LoopPasses_ = static_cast<int>(count);
  // Once a pass is made the frames before the loop start are no longer read.
  if (before != (LoopPasses_ >= 1)) UpdateSafeLimits();
}

void TResampler::WrapAtLoopEnd(std::int64_t p) {
  const std::int64_t length = LoopEnd_ - LoopStart_;
  const std::int64_t passes = (p - LoopEnd_) / length + 1;
  MovePosition(-static_cast<double>(passes * length));
  if (FloorIndex(Position_) >= LoopEnd_) PlacePosition(LoopStart_);  // a position beyond all numbers
  CountPasses(passes);
}

void TResampler::WrapAtLoopStart(std::int64_t p) {
  const std::int64_t length = LoopEnd_ - LoopStart_;
  const std::int64_t passes = (LoopStart_ - p + length - 1) / length;
  MovePosition(static_cast<double>(passes * length));
  if (FloorIndex(Position_) < LoopStart_) PlacePosition(LoopStart_);
  CountPasses(-passes);
}

// ---- Edge buffer --------------------------------------------------------------------------------

const std::byte* TResampler::FrameFor(std::int64_t p) {
  if (p >= FirstSafe_ && p < LastSafe_) return Data_ + (static_cast<std::size_t>(p) << FrameShift_);
  FillEdge(p);
  return EdgeCenter_;
}

void TResampler::FillEdge(std::int64_t p) {
  const TEdgeSource source{Data_, RangeStart_, RangeEnd_, LoopStart_, LoopEnd_, LoopPasses_, Loop_};
  switch (FrameShift_) {
    case 1:
      FillEdgeFrames<2>(source, p, Kernel_.Reach, EdgeCenter_);
      break;
    case 2:
      FillEdgeFrames<4>(source, p, Kernel_.Reach, EdgeCenter_);
      break;
    default:
      FillEdgeFrames<8>(source, p, Kernel_.Reach, EdgeCenter_);
      break;
  }
}

// ---- Renders ------------------------------------------------------------------------------------

void TResampler::FillBlock(int frames) {
  // Every position from the block's start by one product, so that no error accumulates over it.
  // All of them lie inside the data, so their offsets from the start frame fit 32 bits.
  const std::int64_t base = FloorIndex(Position_);
  const double start = (Position_ - static_cast<double>(base)) + Residue_;
  const std::byte* origin = Data_ + (static_cast<std::size_t>(base) << FrameShift_);
  for (int i = 0; i < frames; ++i) {
    const double x = start + i * Speed_;
    int step = static_cast<int>(x);
    if (static_cast<double>(step) > x) --step;
    Positions_[i] = std::min(x - step, 1.0);
    FramePtrs_[i] = origin + (static_cast<std::ptrdiff_t>(step) << FrameShift_);
  }
}

void TResampler::Interpolate(int first, int count, float* dest) const {
  if (count > 0) RenderProc_(Kernel_, FramePtrs_ + first, Positions_ + first, dest, count);
}

int TResampler::Render(float* dest, int frames, bool stereoOut) {
  return RenderRange(dest, frames, stereoOut, TDirection::Forward);
}

int TResampler::RenderBiDir(float* dest, int frames, bool stereoOut) {
  return RenderRange(dest, frames, stereoOut, TDirection::BiDir);
}

int TResampler::RenderRange(float* dest, int frames, bool stereoOut, TDirection direction) {
  frames = std::min(frames, Capacity_);
  if (RangeStart_ >= RangeEnd_ || frames <= 0) return 0;
  const FPURoundingScope rounding(FPUWordRoundDown);
  const int chans = Channels_;
  int done = 0;
  bool stopped = false;
  while (done < frames && !stopped) {
    const int remaining = frames - done;
    float* out = dest + static_cast<std::ptrdiff_t>(done) * chans;
    const double end = Position_ + remaining * Speed_;
    // Both ends inside, whichever way the speed reads.
    const double firstFast = static_cast<double>(FirstFast_), lastFast = static_cast<double>(LastFast_);
    if (FloorIndex(Position_) >= FirstFast_ && Position_ < lastFast && end >= firstFast && end < lastFast) {
      if (PassThrough_) {
        const std::int64_t from = FloorIndex(Position_ + 0.5);
        const std::byte* src = Data_ + (static_cast<std::size_t>(from) << FrameShift_);
        const int count = remaining * chans;
        if (Format_ == sfFloat32) {
          std::memcpy(out, src, static_cast<std::size_t>(count) * sizeof(float));
        } else {
          Int16ToFloatScaled(reinterpret_cast<const std::int16_t*>(src), out, count, Int16ToFloatGain);
        }
      } else {
        FillBlock(remaining);
        Interpolate(0, remaining, out);
      }
      MovePosition(remaining * Speed_);
      done = frames;
      break;
    }
    int count = 0;
    bool edge = false;
    while (count < remaining && !edge) {
      std::int64_t p = FloorIndex(Position_);
      if (p >= LoopEnd_) {
        if (!Loop_) {
          stopped = true;
          break;
        }
        WrapAtLoopEnd(p);
        p = FloorIndex(Position_);
      }
      if (direction == TDirection::BiDir) {
        const std::int64_t lower = LoopPasses_ > 0 ? LoopStart_ : RangeStart_;
        if (p < lower) {
          if (LoopPasses_ > 0) {
            WrapAtLoopStart(p);
          } else {
            PlacePosition(RangeStart_);  // halts at the range start and repeats that frame
          }
          p = FloorIndex(Position_);
        }
      }
      Positions_[count] = std::max(0.0, FractionAbove(Position_, p) + Residue_);
      MovePosition(Speed_);
      edge = !(p >= FirstSafe_ && p < LastSafe_);
      FramePtrs_[count++] = FrameFor(p);
    }
    // The edge buffer serves one frame: what was collected up to it is computed now.
    Interpolate(0, count, out);
    done += count;
  }
  if (stereoOut && chans == 1) MonoToStereoInPlace(dest, done);
  return done;
}

int TResampler::RenderAtPositions(float* dest, int frames, bool stereoOut) {
  frames = std::min(frames, Capacity_);
  if (RangeStart_ >= RangeEnd_ || frames <= 0) return 0;
  const FPURoundingScope rounding(FPUWordRoundDown);
  PlacePosition(Positions_[frames - 1]);
  int done = 0;
  while (done < frames) {
    int i = done;
    bool edge = false;
    while (i < frames && !edge) {
      const std::int64_t p = FloorIndex(Positions_[i]);
      Positions_[i] = FractionAbove(Positions_[i], p);
      edge = !(p >= FirstSafe_ && p < LastSafe_);
      FramePtrs_[i++] = FrameFor(p);
    }
    Interpolate(done, i - done, dest + static_cast<std::ptrdiff_t>(done) * Channels_);
    done = i;
  }
  if (stereoOut && Channels_ == 1) MonoToStereoInPlace(dest, done);
  return done;
}

}  // namespace orv
