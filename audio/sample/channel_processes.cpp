// The processes that move values without changing them: reversing, polarity, swapping channels and
// taking one channel. They keep the sample's format.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "audio/sample/process_range.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

constexpr std::int16_t Int16Min = -32768;
constexpr std::int16_t Int16Max = 32767;

template <class T>
void SwapPairs(std::span<T> values) {
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) std::swap(values[i], values[i + 1]);
}

// Position P inside First..Last goes to First + Last - P.
void MirrorRegion(TWAVRegion& region, int first, int last) {
  if (region.Start < 0) return;
  const auto mirrored = [first, last](int p) { return InRange(p, first, last) ? first + last - p : p; };
  region.Start = mirrored(region.Start);
  if (!region.IsMarker()) {
    region.End = mirrored(region.End);
    if (region.End < region.Start) std::swap(region.Start, region.End);
  }
}

}  // namespace

void TWAVSample::Reverse(int first, int last) {
  TProcessRange range;
  if (!CutProcessRange(*this, first, last, range)) return;
  std::byte* data = WritableData();
  const std::size_t frameBytes = static_cast<std::size_t>(BytesPerFrame());
  std::byte* lo = data + FrameBytes(range.First, FrameShift_);
  std::byte* hi = data + FrameBytes(range.Last, FrameShift_);
  for (; lo < hi; lo += frameBytes, hi -= frameBytes) std::swap_ranges(lo, lo + frameBytes, hi);
  MirrorRegion(Loop, range.First, range.Last);
  for (TWAVRegion& region : Regions) MirrorRegion(region, range.First, range.Last);
  Validate();
  Changed();
}

void TWAVSample::ReversePolarity(int first, int last) {
  TProcessRange range;
  if (!CutProcessRange(*this, first, last, range)) return;
  if (Format_ == sfInt16) {
    // -32768 has no positive counterpart: it becomes full scale.
    for (std::int16_t& v : RangeValues<std::int16_t>(*this, range)) {
      v = v == Int16Min ? Int16Max : static_cast<std::int16_t>(-v);
    }
  } else {
    for (float& v : RangeValues<float>(*this, range)) v = -v;
  }
  Changed();
}

void TWAVSample::SwapChannels(int first, int last) {
  TProcessRange range;
  if (NumChans_ != 2 || !CutProcessRange(*this, first, last, range)) return;
  if (Format_ == sfInt16) {
    SwapPairs(RangeValues<std::int16_t>(*this, range));
  } else {
    SwapPairs(RangeValues<float>(*this, range));
  }
  Changed();
}

void TWAVSample::ChannelToMono(int first, int last, int channel) {
  TProcessRange range;
  if (NumChans_ != 2 || !CutProcessRange(*this, first, last, range)) return;
  channel = Clamp(channel, 0, 1);  // another channel index would read the next frame
  const std::size_t bytes = static_cast<std::size_t>(BytesPerSample());
  const int frames = range.Frames();
  TSampleBlock block = TSampleBlock::Allocate(FrameBytes(frames, SampleFormatShift[Format_]), false);
  if (block.Empty()) throw EOutOfMemory();
  const std::byte* from = FramePtr(range.First) + channel * bytes;
  const std::size_t stride = static_cast<std::size_t>(BytesPerFrame());
  std::byte* to = block.Data();
  for (int k = 0; k < frames; ++k, from += stride, to += bytes) std::memcpy(to, from, bytes);
  SetFormat(1, Format_);
  ReplaceData(std::move(block), frames);
  // Positions stay where they were; those beyond the new length are cut or dropped.
  Validate();
}

}  // namespace orv
