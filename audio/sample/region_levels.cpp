#include "audio/sample/region_levels.h"

#include <algorithm>
#include <cstddef>

namespace orv {
namespace {

struct TRegionSpan {
  int Start;
  int End;  // inclusive, within the data
};

TRegionSpan SpanOf(const TWAVSample& sample, int index) {
  const int start = sample.Regions[static_cast<std::size_t>(index)].Start;
  return {start, std::min(sample.RegionEnd(index), sample.Length() - 1)};
}

// The gain a region's end runs into: that of the region that starts on the next frame, the first
// region's after the last frame, the region's own when none follows.
float NextGain(const TWAVSample& sample, std::span<const float> gains, int index, int end) {
  if (end == sample.Length() - 1) return gains[0];
  for (std::size_t j = static_cast<std::size_t>(index) + 1; j < sample.Regions.size(); ++j) {
    if (sample.Regions[j].Start == end + 1) return gains[j];
    if (sample.Regions[j].Start > end + 1) break;  // sorted by start
  }
  return gains[static_cast<std::size_t>(index)];
}

}  // namespace

std::vector<float> RegionLevelGains(const TWAVSample& sample, int tail) {
  const std::size_t count = sample.Regions.size();
  std::vector<float> peaks(count), levels(count), gains(count, 0.0f);
  float maxPeak = 0.0f, maxLevel = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const TRegionSpan span = SpanOf(sample, static_cast<int>(i));
    const int measuredEnd = std::max(span.End - tail, span.Start);
    peaks[i] = sample.GetPeak(span.Start, measuredEnd);
    levels[i] = sample.GetRMS(span.Start, measuredEnd);
    maxPeak = std::max(maxPeak, peaks[i]);
    maxLevel = std::max(maxLevel, levels[i]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (levels[i] <= 0.0f) continue;
    gains[i] = maxLevel / levels[i];
    if (peaks[i] > 0.0f) gains[i] = std::min(gains[i], maxPeak / peaks[i]);
  }
  return gains;
}

void ApplyRegionGains(TWAVSample& sample, std::span<const float> gains, int tail) {
  if (sample.Length() < 1 || gains.size() != sample.Regions.size()) return;
  sample.MakeWritable();
  sample.ConvertFormat(sample.NumChans(), sfFloat32, false, false);
  const std::span<float> values = sample.WritableValues<float>();
  const std::size_t chans = sample.NumChans();
  for (int i = 0; i < static_cast<int>(gains.size()); ++i) {
    const TRegionSpan span = SpanOf(sample, i);
    if (span.Start < 0 || span.End <= span.Start) continue;
    const float gain = gains[static_cast<std::size_t>(i)];
    const int rampStart = std::max(span.End - tail, span.Start);
    // Without tail frames (a rate below 50 Hz) there is no ramp: the region keeps its own gain.
    const double step = span.End > rampStart ? (NextGain(sample, gains, i, span.End) - gain) /
                                                   static_cast<double>(span.End - rampStart)
                                             : 0.0;
    double g = gain;
    for (int f = span.Start; f <= span.End; ++f) {
      float* frame = values.data() + static_cast<std::size_t>(f) * chans;
      for (std::size_t c = 0; c < chans; ++c) frame[c] = static_cast<float>(frame[c] * g);
      if (f >= rampStart) g += step;
    }
  }
  sample.FreeMipMaps();
}

}  // namespace orv
