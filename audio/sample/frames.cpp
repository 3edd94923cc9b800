// Frame access: addresses, ranges read with zeros outside the data, planar reading and writing, and
// the level measurements.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/base/int_math.h"
#include "audio/dsp/kernels.h"
#include "audio/sample/wav_sample.h"
#include "platform/sigprims/sigprims.h"

namespace orv {

// Reads and writes a sample's frames by position and measures their level. FramePtr computes
// addresses without a bounds check, so its callers bring positions inside the data first.
// GetFrames, and ReadPlanar through it, keeps the requested length and gives zeros outside the
// data, whereas WritePlanar, GetPeak and GetRMS pull the range in with ClampRange and then work on
// at least one frame. ClampRange needs a sample that is not empty, so these three return on a
// length of zero before calling it.
const std::byte* TWAVSample::FramePtr(int frame) const {
  return Data_ + (static_cast<std::ptrdiff_t>(frame) << FrameShift_);
}

// A range inside the data is returned as a pointer into the sample without copying, so it holds
// only while the sample's data stays in place. Any other range gets a zeroed block of its own.
TSampleFrames TWAVSample::GetFrames(int first, int last) const {
  TSampleFrames frames;
  const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
  if (count <= 0) return frames;
  const std::uint64_t bytes = FrameBytes(count, FrameShift_);
  if (first >= 0 && last < Length_) {
    frames.Data_ = FramePtr(first);
    frames.Size_ = static_cast<std::size_t>(bytes);
    return frames;
  }
  frames.Own_ = TSampleBlock::Allocate(bytes, true);
  if (frames.Own_.Empty()) throw EOutOfMemory();
  const int from = Max(first, 0);
  const int to = Min(last, Length_ - 1);
  if (from <= to) {
    // With 10 frames in the sample, -2..3 asks for 6 frames: frames 0..3 are copied behind two
    // frames of zeros. A range wholly outside skips the copy and stays silent.
    std::memcpy(frames.Own_.Data() + FrameBytes(static_cast<std::int64_t>(from) - first, FrameShift_),
                FramePtr(from), static_cast<std::size_t>(FrameBytes(to - from + 1, FrameShift_)));
  }
  frames.Data_ = frames.Own_.Data();
  frames.Size_ = frames.Own_.Size();
  return frames;
}

// Each buffer takes Last - First + 1 values in the sample's own format; buffers beyond the channel
// count are ignored.
void TWAVSample::ReadPlanar(std::span<void* const> buffers, int first, int last) const {
  if (buffers.size() < NumChans_) throw EWAVError("one buffer per channel");
  const TSampleFrames frames = GetFrames(first, last);
  const int count = static_cast<int>(frames.Size() >> FrameShift_);
  if (count == 0) return;
  if (NumChans_ == 1) {
    std::memcpy(buffers[0], frames.Data(), frames.Size());
  } else if (Format_ == sfInt16) {
    std::int16_t* planes[2] = {static_cast<std::int16_t*>(buffers[0]),
                               static_cast<std::int16_t*>(buffers[1])};
    SigPrimsProcs.ippsDeinterleave_16s(reinterpret_cast<const std::int16_t*>(frames.Data()), 2, count,
                                       planes);
  } else {
    float* planes[2] = {static_cast<float*>(buffers[0]), static_cast<float*>(buffers[1])};
    SigPrimsProcs.ippsDeinterleave_32f(reinterpret_cast<const float*>(frames.Data()), 2, count, planes);
  }
}

// The buffers hold values in the sample's own format. The first value of each goes to First as
// clamped, and the sample never grows.
void TWAVSample::WritePlanar(std::span<const void* const> buffers, int first, int last) {
  if (buffers.size() < NumChans_) throw EWAVError("one buffer per channel");
  if (Length_ == 0) return;
  ClampRange(first, last);
  const int count = last - first + 1;
  std::byte* data = WritableData() + (static_cast<std::ptrdiff_t>(first) << FrameShift_);
  if (NumChans_ == 1) {
    std::memcpy(data, buffers[0], static_cast<std::size_t>(FrameBytes(count, FrameShift_)));
  } else if (Format_ == sfInt16) {
    const std::int16_t* planes[2] = {static_cast<const std::int16_t*>(buffers[0]),
                                     static_cast<const std::int16_t*>(buffers[1])};
    SigPrimsProcs.ippsInterleave_16s(planes, 2, count, reinterpret_cast<std::int16_t*>(data));
  } else {
    const float* planes[2] = {static_cast<const float*>(buffers[0]), static_cast<const float*>(buffers[1])};
    SigPrimsProcs.ippsInterleave_32f(planes, 2, count, reinterpret_cast<float*>(data));
  }
  Changed();
}

// The sink gets the range in one call, or no call at all when nothing of it lies in the data.
// DataFrames cuts the range the same way and so tells the length beforehand.
void TWAVSample::WriteData(const TByteSink& sink, int first, int last) const {
  if (!Data_) return;
  first = Max(first, 0);
  last = Min(last, Length_ - 1);
  if (last < first) return;
  sink({FramePtr(first), static_cast<std::size_t>(FrameBytes(last - first + 1, FrameShift_))});
}

int TWAVSample::DataFrames(int first, int last) const {
  if (!Data_) return 0;
  return Max(Min(last, Length_ - 1) - Max(first, 0) + 1, 0);
}

// The louder channel counts, so a frame is zero only when both are; TrimSilence depends on that.
float TWAVSample::AbsAt(int frame) const {
  if (frame < 0 || frame >= Length_) return 0.0f;
  const std::byte* p = FramePtr(frame);
  float a;
  float b = 0.0f;
  if (Format_ == sfInt16) {
    const auto* v = reinterpret_cast<const std::int16_t*>(p);
    a = std::fabs(v[0] * Int16ToFloatGain);
    if (NumChans_ == 2) b = std::fabs(v[1] * Int16ToFloatGain);
  } else {
    const auto* v = reinterpret_cast<const float*>(p);
    a = std::fabs(v[0]);
    if (NumChans_ == 2) b = std::fabs(v[1]);
  }
  return b > a ? b : a;
}

float TWAVSample::GetPeak(int first, int last) const {
  if (Length_ == 0) return 0.0f;
  ClampRange(first, last);
  // Counted in std::size_t, since a long stereo sample can hold more values than an int can count.
  const std::size_t from = static_cast<std::size_t>(first) * NumChans_;
  const std::size_t count = static_cast<std::size_t>(last - first + 1) * NumChans_;
  if (Format_ == sfFloat32) {
    float peak = 0.0f;
    const std::span<const float> values = Values<float>().subspan(from, count);
    // The kernel counts in int; a range of more values is measured in parts.
    constexpr std::size_t Part = 1u << 30;
    for (std::size_t done = 0; done < count; done += Part) {
      float partPeak = 0.0f;
      MaxAbs(values.data() + done, static_cast<int>(std::min(Part, count - done)), partPeak);
      peak = MaxOfPositive(peak, partPeak);
    }
    return peak;
  }
  int peak = 0;
  // Negating in int turns -32768 into 32768, which a 16-bit value could not hold.
  for (const std::int16_t v : Values<std::int16_t>().subspan(from, count)) peak = Max(peak, v < 0 ? -v : v);
  return peak * Int16ToFloatGain;
}

// One mean over the values of both channels: a constant 0.5 on the left and silence on the right
// give the root of 0.125, about 0.354. The clamped range has at least one frame, so the division
// is never by zero.
float TWAVSample::GetRMS(int first, int last) const {
  if (Length_ == 0) return 0.0f;
  ClampRange(first, last);
  const std::size_t from = static_cast<std::size_t>(first) * NumChans_;
  const std::size_t count = static_cast<std::size_t>(last - first + 1) * NumChans_;
  double sum = 0.0;
  if (Format_ == sfFloat32) {
    for (const float v : Values<float>().subspan(from, count)) sum += static_cast<double>(v) * v;
  } else {
    for (const std::int16_t v : Values<std::int16_t>().subspan(from, count)) {
      const double x = v * static_cast<double>(Int16ToFloatGain);
      sum += x * x;
    }
  }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

bool TWAVSample::IsMonoSignal() const {
  if (NumChans_ == 1) return true;
  const auto same = [](auto values) {
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
      // Equality is exact, and a NaN equals nothing, so a frame with one makes the signal count as
      // stereo. An empty stereo sample counts as mono.
      if (!(values[i] == values[i + 1])) return false;
    }
    return true;
  };
  return Format_ == sfInt16 ? same(Values<std::int16_t>()) : same(Values<float>());
}

void TWAVSample::ClampFrame(int& frame) const { frame = Clamp(frame, 0, Length_ - 1); }

// First is settled before it serves as the lower bound for Last, so the result is never reversed:
// with 100 frames, 120..50 becomes 99..99 and -5..500 becomes 0..99.
void TWAVSample::ClampRange(int& first, int& last) const {
  first = Clamp(first, 0, Length_ - 1);
  last = Clamp(last, first, Length_ - 1);
}

}  // namespace orv
