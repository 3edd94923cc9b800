// Growable arrays of pointers that either keep their order or delete fast by moving the last item
// into the gap (`TQuickList`), and a list that owns a pool of fixed-size buffers (`TBufList`): deleted
// buffers stay in the slots behind `Count` and are handed out again. The owner's thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace orv {

class TCustomQuickList {
 public:
  explicit TCustomQuickList(bool Ordered) : Ordered_(Ordered) {}
  TCustomQuickList(const TCustomQuickList&) = delete;
  TCustomQuickList& operator=(const TCustomQuickList&) = delete;
  // A descendant clears itself in its own destructor: the base cannot reach its overrides any more.
  virtual ~TCustomQuickList() = default;

  void** Items() { return Slots_.data(); }
  int Count() const { return Count_; }
  int Capacity() const { return static_cast<int>(Slots_.size()); }
  bool Ordered() const { return Ordered_; }

  virtual void SetCapacity(int Value) = 0;
  virtual void SetCount(int Value) = 0;

  void Add(void* Item);
  // Neither checks its argument: callers respect `Count`.
  void* Get(int Index) const { return Slots_[static_cast<std::size_t>(Index)]; }
  void* Pop() { return Slots_[static_cast<std::size_t>(--Count_)]; }
  virtual void Delete(int Index);
  int IndexOf(const void* Item) const;
  // The index the item had, or -1 when it was not there.
  int Remove(const void* Item);
  void Clear();

 protected:
  // Room for at least one more: 16 slots more up to 64, then a quarter more.
  void Grow();
  std::vector<void*> Slots_;
  int Count_ = 0;
  bool Ordered_;
};

class TQuickList : public TCustomQuickList {
 public:
  explicit TQuickList(bool Ordered = true) : TCustomQuickList(Ordered) {}
  ~TQuickList() override { Clear(); }
  // A capacity below `Count` lowers `Count` with it.
  void SetCapacity(int Value) override;
  void SetCount(int Value) override;
};

class TBufList : public TCustomQuickList {
 public:
  TBufList(int BufferSize, bool Ordered);
  ~TBufList() override { Clear(); }
  int BufferSize() const { return BufferSize_; }

  // The next slot's buffer, from the pool when one waits there; `Count` grows by one.
  void* NewItem();
  // The buffer stays in the pool behind `Count`.
  void Delete(int Index) override;
  // Frees the buffers of the slots that go; new slots are empty.
  void SetCapacity(int Value) override;
  // Only lowers `Count`: the slots keep their buffers.
  void SetCount(int Value) override;

 private:
  int BufferSize_;
  std::vector<std::unique_ptr<std::byte[]>> Buffers_;
};

}  // namespace orv
