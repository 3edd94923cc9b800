// What the benchmarks share: buffers of one kind for both sides, interleaved timing and the rows
// that ./bench prints (name, ours, yardstick, ratio, target, verdict). Single-threaded.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace orv::bench {

inline constexpr std::size_t BufferAlign = 64;

// A zeroed block on a cache line. Both sides get buffers of this kind, written once before any
// timing: memory touched for the first time is many times slower than memory in use.
template <typename T>
class Buffer {
 public:
  explicit Buffer(std::size_t count)
      : data_(static_cast<T*>(::operator new (Bytes(count), std::align_val_t{BufferAlign}))), count_(count) {
    std::memset(static_cast<void*>(data_.get()), 0, Bytes(count));
  }
  T* Data() const { return data_.get(); }
  std::size_t Count() const { return count_; }

 private:
  static std::size_t Bytes(std::size_t count) {
    return (std::max<std::size_t>(count, 1) * sizeof(T) + BufferAlign - 1) / BufferAlign * BufferAlign;
  }
  struct Free {
    void operator()(T* p) const { ::operator delete (p, std::align_val_t{BufferAlign}); }
  };
  std::unique_ptr<T, Free> data_;
  std::size_t count_;
};

// The rounds that every timing runs: warm-up rounds first, unmeasured, then the measured ones.
inline constexpr int WarmUpRounds = 5, Rounds = 101;

// The seconds that one call of run takes.
template <typename Run>
double Seconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The middle value; of an even count, the upper of the two middle ones.
inline double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

struct Timing {
  double Ours, Yardstick;  // seconds per call
};

// Runs the two sides by turns: a warm-up, then many rounds of the same number of calls each, and
// takes the median round of each side, so that both see the same state of a busy machine.
template <typename Ours, typename Yardstick>
Timing Interleaved(Ours&& ours, Yardstick&& yardstick) {
  constexpr double RoundSeconds = 0.5e-3;
  const auto seconds = [](auto&& run, int calls) {
    return Seconds([&] {
      for (int i = 0; i < calls; ++i) run();
    });
  };
  seconds(ours, 1), seconds(yardstick, 1);
  const double once = std::max(seconds(ours, 3), seconds(yardstick, 3)) / 3;
  const int calls = std::max(1, static_cast<int>(RoundSeconds / std::max(once, 1e-9)));
  std::vector<double> mine, theirs;
  for (int round = 0; round < WarmUpRounds + Rounds; ++round) {
    const double a = seconds(ours, calls), b = seconds(yardstick, calls);
    if (round >= WarmUpRounds) mine.push_back(a / calls), theirs.push_back(b / calls);
  }
  return {Median(std::move(mine)), Median(std::move(theirs))};
}

// The rows of one benchmark; a row falls short when its ratio ours / yardstick exceeds its target
// or when the two sides disagree on the result.
class Table {
 public:
  Table() { std::printf("%-24s %14s %14s %7s %8s\n", "figure", "ours", "yardstick", "ratio", "target"); }

  void Row(const std::string& name, double ours, double yardstick, double target, bool agrees = true) {
    const double ratio = ours / yardstick;
    const bool ok = agrees && ratio <= target;
    std::printf("%-24s %11.3f us %11.3f us %7.2f %8s %s\n", name.c_str(), ours * 1e6, yardstick * 1e6, ratio,
                ("<= " + Fixed(target)).c_str(), ok ? "ok" : "SHORT");
    std::fflush(stdout);
    short_ = short_ || !ok;
  }

  int ExitCode() const { return short_ ? EXIT_FAILURE : EXIT_SUCCESS; }

 private:
  static std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
  }
  bool short_ = false;
};

}  // namespace orv::bench
