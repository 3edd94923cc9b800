// The loudness envelope of a sample.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/envelope/envelope.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

// Turns a sample into an envelope of its loudness in one pass over the frames: windows of mono RMS
// become points, peaks fall off gradually, and the result is scaled to a peak of 1. Simplifying
// then thins the points before the loop is set.
constexpr double ViewTimePerSecond = 2;  // view time runs at twice the seconds
constexpr double SecondsPerMinute = 60;
constexpr double PointSpacing = 1.0 / 48;
constexpr double LevelFall = 0.25;  // per point
constexpr float SimplifyTolerance = static_cast<float>(std::numbers::pi / 8);
constexpr double Int16Scale = 1.0 / 32768;

}  // namespace

void TCustomMEnvelope::AnalyzeSample(const TWAVSample& Sample) {
  Clear();
  const bool int16 = Sample.Format() == sfInt16;
  const std::span<const std::int16_t> int16Values =
      int16 ? Sample.Values<std::int16_t>() : std::span<const std::int16_t>();
  const std::span<const float> floatValues = int16 ? std::span<const float>() : Sample.Values<float>();
  const int channels = Sample.NumChans() == 2 ? 2 : 1;
  const std::size_t frames = static_cast<std::size_t>(std::max(Sample.Length(), 0));
  if (frames == 0 || Sample.SampleRate() <= 0) return;
  ClearPoints();

  double step = ViewTimePerSecond / Sample.SampleRate();
  if (Sample.Tempo > 0) {
    Sync = SyncTempoBased | SyncGlobal;
    // At 120 beats per minute this equals the untimed step, 2 / rate; at 44100 Hz a point then
    // comes every 460 frames.
    step = Sample.Tempo / (Sample.SampleRate() * SecondsPerMinute);  // in beats
  }
  const auto at = [&](std::size_t Index) {
    return int16 ? int16Values[Index] * Int16Scale : static_cast<double>(floatValues[Index]);
  };

  double squares = 0, level = 0, largest = 0, since = 0;
  std::size_t count = 0;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const double x = channels == 2 ? (at(2 * frame) + at(2 * frame + 1)) / 2 : at(frame);
    squares += x * x;
    ++count;
    if (frame == 0 || frame == frames - 1 || since >= PointSpacing) {
      const double rms = std::sqrt(squares / count);
      // A drop from 1 to 0.2 is drawn as 0.75, 0.5, 0.25, 0.2.
      level = std::max(level - LevelFall, rms);
      // Point 0 measured a single frame, so it takes the level of the first full window.
      if (Points.size() == 1) Points[0].Value = static_cast<float>(level);
      AddPoint(since, static_cast<float>(level), 0);
      largest = std::max(largest, rms);
      squares = 0;
      count = 0;
      since = 0;
    }
    since += step;
  }
  // Silence stays at 0 instead of dividing by zero.
  if (largest > 0)
    for (TMEnvPoint& point : Points) point.Value = static_cast<float>(point.Value / largest);

  // Needs the scaled values, since it compares slope angles.
  Simplify(SimplifyTolerance);
  // Follows simplifying, which changes the last index.
  SetSustainLoop(Sample.Tempo > 0 ? 0 : NoMarker, Last());
  Changed();
}

}  // namespace orv
