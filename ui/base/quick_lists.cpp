/*
 * Keeps pointers in a vector whose size is the capacity, while `Count_` marks how many slots are
 * in use. Adding grows the vector through the virtual `SetCapacity`; deleting closes the gap by
 * shifting or by moving the last item. In the buffer list the slots behind `Count_` matter too:
 * they hold released buffers that `NewItem` hands out again.
 */
#include "ui/base/quick_lists.h"

#include <algorithm>

namespace orv {
namespace {

constexpr int SmallGrowth = 16;
constexpr int SmallLimit = 65;

std::size_t Slot(int Index) { return static_cast<std::size_t>(Index); }

}  // namespace

void TCustomQuickList::Grow() {
  const int capacity = Capacity();
  // From empty the capacity runs 16, 32, 48, 64, 80, then 100 and 125; 64 is still below the
  // limit.
  SetCapacity(capacity < SmallLimit ? capacity + SmallGrowth : capacity + (capacity >> 2));
}

void TCustomQuickList::Add(void* Item) {
  if (Count_ == Capacity()) Grow();
  Slots_[Slot(Count_)] = Item;
  ++Count_;
}

void TCustomQuickList::Delete(int Index) {
  --Count_;
  if (Index >= Count_) return;
  if (Ordered_) {
    // `Count_` is already lowered here, so the last item sits at index `Count_` and the range ends
    // one past it.
    std::move(Slots_.begin() + Index + 1, Slots_.begin() + Count_ + 1, Slots_.begin() + Index);
  } else {
    Slots_[Slot(Index)] = Slots_[Slot(Count_)];
  }
}

int TCustomQuickList::IndexOf(const void* Item) const {
  for (int i = 0; i < Count_; ++i)
    if (Slots_[Slot(i)] == Item) return i;
  return -1;
}

int TCustomQuickList::Remove(const void* Item) {
  const int index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

void TCustomQuickList::Clear() {
  SetCount(0);
  SetCapacity(0);
}

void TQuickList::SetCapacity(int Value) {
  Value = std::max(Value, 0);
  if (Value == Capacity()) return;
  Slots_.resize(Slot(Value));
  Count_ = std::min(Count_, Value);
}

void TQuickList::SetCount(int Value) {
  Value = std::max(Value, 0);
  if (Value > Capacity()) SetCapacity(Value);
  Count_ = Value;
}

TBufList::TBufList(int BufferSize, bool Ordered)
    : TCustomQuickList(Ordered), BufferSize_(std::max(BufferSize, 1)) {}

// A new buffer starts zeroed, but a recycled one keeps its old bytes, so the caller must fill it.
void* TBufList::NewItem() {
  if (Count_ == Capacity()) Grow();
  void*& slot = Slots_[Slot(Count_)];
  if (!slot) {
    Buffers_.push_back(std::make_unique<std::byte[]>(Slot(BufferSize_)));
    slot = Buffers_.back().get();
  }
  ++Count_;
  return slot;
}

void TBufList::Delete(int Index) {
  --Count_;
  if (Index >= Count_) return;
  if (Ordered_) {
    // The deleted buffer has to survive behind `Count_`: deleting index 1 of a b c d gives a c d,
    // then b, which `NewItem` returns next.
    std::rotate(Slots_.begin() + Index, Slots_.begin() + Index + 1, Slots_.begin() + Count_ + 1);
  } else {
    std::swap(Slots_[Slot(Index)], Slots_[Slot(Count_)]);
  }
}

void TBufList::SetCapacity(int Value) {
  Value = std::max(Value, 0);
  if (Value == Capacity()) return;
  for (std::size_t i = Slot(Value); i < Slots_.size(); ++i) {
    if (!Slots_[i]) continue;
    std::erase_if(Buffers_, [&](const auto& buffer) { return buffer.get() == Slots_[i]; });
  }
  Slots_.resize(Slot(Value), nullptr);
  Count_ = std::min(Count_, Value);
}

void TBufList::SetCount(int Value) { Count_ = std::clamp(Value, 0, Capacity()); }

}  // namespace orv
