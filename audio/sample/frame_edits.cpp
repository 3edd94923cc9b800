// Frames inserted, removed, appended and silenced, with loop and regions kept in step, and the
// clipboard through the WAV layer's hooks.
#include <algorithm>
#include <cstring>
#include <limits>

#include "audio/base/int_math.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

constexpr std::int64_t MaxFrames = std::numeric_limits<int>::max();

// A length beyond the frame count or the address space is refused like exhausted memory.
std::uint64_t HeldBytes(std::int64_t frames, int frameShift) {
  const std::uint64_t bytes = FrameBytes(frames, frameShift);
  if (frames > MaxFrames || !BlockFits(bytes)) throw EOutOfMemory();
  return bytes;
}

}  // namespace

void TWAVSample::ShiftPositions(int pos, int count) {
  const std::int64_t cut = count < 0 ? static_cast<std::int64_t>(pos) - count : -1;
  const auto moved = [count](int p) {
    // Ends beyond the data that no validation cut yet must not wrap or turn into markers.
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(p) + count, MarkerEnd - 1));
  };
  const auto shift = [&](TWAVRegion& region) {
    if (region.Start < 0) return;
    if (region.Start >= pos) region.Start = region.Start >= cut ? moved(region.Start) : -1;
    if (!region.IsMarker() && region.End >= pos) region.End = region.End >= cut ? moved(region.End) : pos;
  };
  const bool looped = Loop.Start >= 0;
  shift(Loop);
  // A loop whose start was cut goes whole: a stale end left behind would still read as a loop
  // ending at the last frame.
  if (looped && Loop.Start < 0) InitRegion(Loop);
  for (TWAVRegion& region : Regions) shift(region);
}

void TWAVSample::InsertFrames(int pos, int count, bool zero) {
  if (count == 0) return;
  MakeWritable();
  pos = Clamp(pos, 0, Length_);
  const std::int64_t tail = Length_ - pos;
  if (count < 0) {
    const std::int64_t removed = std::min<std::int64_t>(-static_cast<std::int64_t>(count), tail);
    if (removed == 0) return;
    std::byte* at = Block_.Data() + FrameBytes(pos, FrameShift_);
    std::memmove(at, at + FrameBytes(removed, FrameShift_),
                 static_cast<std::size_t>(FrameBytes(tail - removed, FrameShift_)));
    Length_ -= static_cast<int>(removed);
    (void)Block_.Resize(DataSize(), false);  // shrinking cannot fail
    Block_.Trim();
    Data_ = Length_ > 0 ? Block_.Data() : nullptr;
    ShiftPositions(pos, -static_cast<int>(removed));
  } else {
    const std::int64_t length = static_cast<std::int64_t>(Length_) + count;
    if (!Block_.Resize(HeldBytes(length, FrameShift_), true)) throw EOutOfMemory();
    std::byte* at = Block_.Data() + FrameBytes(pos, FrameShift_);
    const std::size_t gap = static_cast<std::size_t>(FrameBytes(count, FrameShift_));
    std::memmove(at + gap, at, static_cast<std::size_t>(FrameBytes(tail, FrameShift_)));
    if (zero) std::memset(at, 0, gap);
    Length_ = static_cast<int>(length);
    Data_ = Block_.Data();
    ShiftPositions(pos, count);
  }
  Validate();
  FramesChanged(pos);
}

bool TWAVSample::ReserveFrames(int frames) noexcept {
  if (frames <= Length_) return true;
  if (IsMapped()) return false;  // a mapped sample is never a record buffer
  const std::uint64_t used = DataSize();
  const std::uint64_t wanted = FrameBytes(frames, FrameShift_);
  if (!BlockFits(wanted) || !Block_.Resize(wanted, false)) return false;
  (void)Block_.Resize(used, false);  // keep the capacity, give back the count in use
  Data_ = Length_ > 0 ? Block_.Data() : nullptr;
  return true;
}

bool TWAVSample::AppendFrames(const void* frames, int count) noexcept {
  if (count <= 0) return count == 0;
  if (IsMapped()) {
    try {
      MakeWritable();
    } catch (...) {
      return false;
    }
  }
  const std::int64_t length = static_cast<std::int64_t>(Length_) + count;
  const std::uint64_t used = DataSize();
  const std::uint64_t bytes = FrameBytes(length, FrameShift_);
  if (length > MaxFrames || !BlockFits(bytes)) return false;
  // Frames from this sample itself are found again after the block moved.
  const auto* source = static_cast<const std::byte*>(frames);
  const bool own = Data_ && source >= Data_ && source < Data_ + used;
  const std::size_t offset = own ? static_cast<std::size_t>(source - Data_) : 0;
  if (!Block_.Resize(bytes, true)) return false;
  if (own) source = Block_.Data() + offset;
  std::memcpy(Block_.Data() + used, source, static_cast<std::size_t>(bytes - used));
  const int old = Length_;
  Length_ = static_cast<int>(length);
  Data_ = Block_.Data();
  FramesChanged(old);
  return true;
}

void TWAVSample::DeleteRange(int first, int last, bool toClipboard) {
  first = Max(first, 0);
  last = Min(last, Length_ - 1);
  if (last < first) return;
  if (toClipboard) CopyToClipboard(first, last);
  InsertFrames(first, first - last - 1, true);
}

void TWAVSample::Crop(int first, int last) {
  if (last < first) return;
  DeleteRange(last + 1, Length_ - 1, false);
  DeleteRange(0, first - 1, false);
}

void TWAVSample::TrimSilence(int& first, int& last) {
  if (Length_ == 0) return;
  ClampRange(first, last);
  const int oldFirst = first;
  const int oldLast = last;
  while (first < last && AbsAt(first) == 0.0f) ++first;
  while (last > first && AbsAt(last) == 0.0f) --last;
  DeleteRange(last + 1, oldLast, false);
  DeleteRange(oldFirst, first - 1, false);
}

void TWAVSample::InsertSilence(int first, int last) {
  if (last < first) return;
  const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
  if (count > MaxFrames) throw EOutOfMemory();
  InsertFrames(first, static_cast<int>(count), true);
}

void TWAVSample::Silence(int first, int last) {
  first = Max(first, 0);
  last = Min(last, Length_ - 1);
  if (last < first) return;
  std::byte* at = WritableData() + FrameBytes(first, FrameShift_);
  std::memset(at, 0, static_cast<std::size_t>(FrameBytes(last - first + 1, FrameShift_)));
  Changed();
}

void TWAVSample::CopyToClipboard(int first, int last) const {
  if (WAVClipboard.Copy) WAVClipboard.Copy(*this, first, last);
}

int TWAVSample::LoadFromClipboard() { return WAVClipboard.Load ? WAVClipboard.Load(*this) : NoClipboardWAV; }

}  // namespace orv
