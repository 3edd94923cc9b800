// Rate changes: relabelling, resampling through the resampler, and moving positions to the new time
// scale.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "audio/base/float_math.h"
#include "audio/base/progress.h"
#include "audio/sample/rate_render.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// A rate change with quality 0 only relabels the sample, while any other quality first resamples
// by new rate over old, which has to be computed before SampleRate_ is overwritten. Resample
// renders into a separate float block and hands it over only when it is complete, because the
// renderer reads the old data until then. Loop and regions are scaled last, against the new
// length.
void TWAVSample::SetSampleRate(int rate, int quality) {
  if (rate != SampleRate_ && quality != 0) Resample(quality, static_cast<double>(rate) / SampleRate_);
  SampleRate_ = rate;
}

void TWAVSample::Resample(int quality, double ratio) {
  if (ratio == 1.0) return;
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(ratio > 0.0) || !std::isfinite(ratio)) throw EWAVError("the rate ratio must be a positive number");
  if (Length_ > 0) {
    const double exact = static_cast<double>(Length_) * ratio;
    // Below this bound the rounded length still fits an int.
    if (exact >= 2147483647.5) throw EOutOfMemory();
    const int length = Round(exact);
    const int chans = NumChans_;
    const std::uint64_t bytes = FrameBytes(length, SampleFormatShift[sfFloat32] + chans - 1);
    if (!BlockFits(bytes)) throw EOutOfMemory();
    TSampleBlock block = TSampleBlock::Allocate(bytes, false);
    if (length > 0 && block.Empty()) throw EOutOfMemory();
    auto* dest = reinterpret_cast<float*>(block.Data());
    int done = 0;
    try {
      if (length > 0) {
        const std::unique_ptr<TRateRenderer> renderer = MakeRateRenderer(*this, quality, ratio);
        while (done < length) {
          const int wanted = std::min(RateRenderBlock, length - done);
          const int got =
              std::clamp(renderer->Render(dest + static_cast<std::size_t>(done) * chans, wanted), 0, wanted);
          done += got;
          DoProgress(this, done, length);
          if (got < wanted) break;
        }
      }
    } catch (const std::bad_alloc&) {
      throw EOutOfMemory();
    }
    // What the resampler did not deliver is silence, not whatever the heap held.
    if (done < length) {
      std::memset(dest + static_cast<std::size_t>(done) * chans, 0,
                  static_cast<std::size_t>(length - done) * chans * sizeof(float));
    }
    SetFormat(NumChans_, sfFloat32);
    ReplaceData(std::move(block), length);
  }
  ScalePositions(ratio);
}

void TWAVSample::ScalePositions(double ratio) {
  const auto scale = [ratio](TWAVRegion& region) {
    region.Start = Round(region.Start * ratio);
    // End is inclusive, so the frame after it is scaled and 1 taken off: at ratio 2, 0..99 becomes
    // 0..199 and a region starting at 100 moves to 200, still adjoining. A marker's End is no
    // position and must stay as it is.
    if (!region.IsMarker()) region.End = Round((static_cast<double>(region.End) + 1.0) * ratio) - 1;
  };
  if (Loop.Start >= 0) scale(Loop);
  for (TWAVRegion& region : Regions) {
    if (region.Start >= 0) scale(region);
  }
  // Rounding can push an end past the data or shrink a region: 8..11 at ratio 0.25 becomes 2..2,
  // which validation drops.
  Validate();
}

}  // namespace orv
