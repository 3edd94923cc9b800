// The stretcher's feeding loop, the ratio limits and the shared planar work buffers.
#include "audio/engines/time_stretcher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>

#include "audio/base/progress.h"
#include "audio/dsp/kernels.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

constexpr double MinStretch = 0.1, MaxStretch = 10.0;
constexpr double MinPitch = 0.25, MaxPitch = 4.0;
constexpr int PlaneSlack = 1024;      // frames added whenever the planes grow
constexpr int WorkBlocks = 3;         // blocks of room the planes get with an engine
constexpr int ReportInterval = 8192;  // output frames between two progress reports
constexpr float Int16Gain = 1.0f / 32768.0f;

TPlanarPair& Planes() {
  static TPlanarPair planes;
  return planes;
}

// Grows the planes to at least Frames frames each; the content is not kept.
void GrowPlanes(int frames) {
  TPlanarPair& planes = Planes();
  if (frames > planes.Frames()) planes = AllocPlanar(frames + PlaneSlack);
}

template <typename T>
void ClampRatios(T& stretch, T& pitch) {
  stretch = std::clamp(stretch, T(MinStretch), T(MaxStretch));
  const T lo = T(MinStretch) / stretch, hi = T(MaxStretch) / stretch;
  if (pitch < lo) pitch = lo;
  if (pitch > hi) pitch = hi;
  pitch = std::clamp(pitch, T(MinPitch), T(MaxPitch));
}

// Frames First .. First + Count - 1 of the interleaved source into the planes' starts.
void ToPlanes(const void* src, int first, int count, int channels, bool isFloat) {
  const TPlanarPair& planes = Planes();
  if (isFloat) {
    const float* from = static_cast<const float*>(src) + static_cast<std::ptrdiff_t>(first) * channels;
    if (channels > 1) {
      std::array<float*, 2> dst{planes[0], planes[1]};
      SigPrimsProcs.ippsDeinterleave_32f(from, 2, count, dst.data());
    } else {
      SigPrimsProcs.ippsMove_32f(from, planes[0], count);
    }
  } else {
    const auto* from = static_cast<const std::int16_t*>(src) + static_cast<std::ptrdiff_t>(first) * channels;
    if (channels > 1)
      Int16StereoToPlanar(from, planes, count, Int16Gain);
    else
      Int16ToFloatScaled(from, planes[0], count, Int16Gain);
  }
}

// The planes' first Count frames to Dst from frame First, interleaved.
void FromPlanes(float* dst, int first, int count, int channels) {
  const TPlanarPair& planes = Planes();
  float* to = dst + static_cast<std::ptrdiff_t>(first) * channels;
  if (channels > 1) {
    const std::array<const float*, 2> src{planes[0], planes[1]};
    SigPrimsProcs.ippsInterleave_32f(src.data(), 2, count, to);
  } else {
    SigPrimsProcs.ippsMove_32f(planes[0], to, count);
  }
}

}  // namespace

void ClampStretchRatios(float& stretch, float& pitch) { ClampRatios(stretch, pitch); }
void ClampStretchRatiosDouble(double& stretch, double& pitch) { ClampRatios(stretch, pitch); }

void FreeStretchPlanes() { FreePlanar(Planes()); }

int TTimeStretcher::CreateEngine(int blockSize, int channels, float sampleRate, int mode) {
  engine_.reset(CreateStretchEngine(blockSize, channels, mode, sampleRate));
  if (!engine_) return 1;
  blockSize_ = blockSize;
  try {
    GrowPlanes(WorkBlocks * blockSize);
  } catch (const std::bad_alloc&) {
    engine_.reset();
    return 1;
  }
  return 0;
}

void TTimeStretcher::SetFormant(int order, float factor) {
  if (!engine_) return;
  engine_->Table->SetFormantFactor(engine_.get(), factor);
  engine_->Table->SetFormantOrder(engine_.get(), order);
}

void TTimeStretcher::Process(const void* src, float* dst, int inFrames, int outFrames, float pitch,
                             int channels, bool isFloat) {
  const auto silence = [&](int from) {
    if (outFrames > from)
      std::memset(dst + static_cast<std::ptrdiff_t>(from) * channels, 0,
                  static_cast<std::size_t>(outFrames - from) * channels * sizeof(float));
  };
  // Nothing to stretch, or nowhere to put it: no ratio can be formed, and the output is silence.
  if (!engine_ || inFrames <= 0 || outFrames <= 0) return silence(0);
  IStretchEngine* const engine = engine_.get();
  const TStretchEngineTable& table = *engine->Table;
  if (primed_)
    table.Reset(engine);
  else
    primed_ = true;

  float stretch = static_cast<float>(outFrames) / static_cast<float>(inFrames);
  ClampStretchRatios(stretch, pitch);
  table.SetStretchPitch(engine, stretch, &pitch);

  int fed = 0, written = 0;
  bool moreInput = true, running = true;
  try {
    while (running) {
      int got = 0;
      if (moreInput) {
        const int wanted = std::max(table.InputWanted(engine), 0);
        GrowPlanes(wanted);
        const TPlanarPair& planes = Planes();
        SigPrimsProcs.ippsZero_32f(planes[0], wanted);
        if (channels > 1) SigPrimsProcs.ippsZero_32f(planes[1], wanted);
        const int n = std::min(wanted, inFrames - fed);
        if (n > 0) ToPlanes(src, fed, n, channels, isFloat);
        fed += std::max(n, 0);
        moreInput = fed < inFrames;
        const std::array<float*, 2> io{planes[0], planes[1]};
        table.Process(engine, io.data(), wanted, io.data());
        got = blockSize_;
      } else {
        const TPlanarPair& planes = Planes();
        const std::array<float*, 2> io{planes[0], planes[1]};
        if (table.Process(engine, nullptr, 0, io.data()) == -1) {
          running = false;
          got = table.Flush(engine, io.data());
        } else {
          got = blockSize_;
        }
      }
      got = std::min(got, outFrames - written);
      if (got > 0) {
        FromPlanes(dst, written, got, channels);
        written += got;
        ReportProgress(written);
      }
      // Whatever the engine gives beyond this is dropped anyway.
      if (written >= outFrames) break;
    }
  } catch (const std::bad_alloc&) {
    // The planes could not grow: what is missing stays silent.
  }
  silence(written);
}

void TTimeStretcher::ReportProgress(int done) {
  if (!ProgressHook) return;
  const int position = ProgressOffset + done;
  if (position > nextReport_) {
    ProgressHook(this, std::min(position, ProgressTotal), ProgressTotal);
    nextReport_ = position + ReportInterval;
  }
}

}  // namespace orv
