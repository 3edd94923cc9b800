// The host's mix rate and the gain-ramp limit derived from it. The user-interface thread writes them
// through SetMixRate; any thread, the audio thread included, reads them without a lock.
#pragma once

#include <atomic>
#include <cstdint>

namespace orv {

// A process-wide value that one thread writes and any thread reads: it reads as a plain T, each read
// seeing either the old or the new value.
template <typename T>
class TRelaxed {
  static_assert(std::atomic<T>::is_always_lock_free, "the audio thread must never wait on it");

 public:
  constexpr explicit TRelaxed(T value) noexcept : value_(value) {}
  TRelaxed(const TRelaxed&) = delete;
  TRelaxed& operator=(const TRelaxed&) = delete;

  operator T() const noexcept { return Load(); }
  T Load() const noexcept { return value_.load(std::memory_order_relaxed); }
  void Store(T value) noexcept { value_.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};

inline constexpr int DefaultMixRate = 44100;
// The rates the system works at, those that devices run at. A mix rate from the host and a sample's
// rate from a file, a state or a library are refused outside them: pasting a take into a sample at
// such a rate would resample it by a ratio beyond any memory or time.
inline constexpr int MinSoundRate = 1000;
inline constexpr int MaxSoundRate = 768000;
constexpr bool IsSoundRate(long long rate) { return rate >= MinSoundRate && rate <= MaxSoundRate; }
// The largest change per frame of a ramped gain at the default rate: a full-scale change takes
// about 22.7 ms at any rate.
inline constexpr float DefaultRampStepLimit = 0.001f;

// The host's rate in Hz; 44100 until the host reports one.
extern constinit TRelaxed<int> MixRate;
// The largest change per frame of a ramped gain at MixRate.
extern constinit TRelaxed<float> RampStepLimit;

// Takes over the host's rate and derives RampStepLimit from it. A rate below 1 is ignored.
void SetMixRate(int rate);

// Ms milliseconds in frames at MixRate, truncated; a count beyond 32 bits gives the largest one.
unsigned MsToSamples(unsigned ms);

}  // namespace orv
