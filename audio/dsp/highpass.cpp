// The two-pole high-pass.
#include "audio/dsp/highpass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "audio/dsp/constants.h"

namespace orv {

void ResetHighPass(THighPass2& f) {
  f.Low = 0;
  f.Band = 0;
}

long double FlushTiny(long double x) {
  if (std::isnan(x) || std::fabs(x) <= static_cast<long double>(TinyValue)) return 0;
  return x;
}

void RunHighPass(THighPass2& f, const float* src, float* dst, int count) {
  const long double coef = f.Coef;
  const long double damp = f.Damp;
  long double low = f.Low;
  long double band = f.Band;
  for (int i = 0; i < count; ++i) {
    const long double x = src[i];
    band += coef * (x - low);
    low += band;
    dst[i] = static_cast<float>(x - low);
    band *= damp;
  }
  // A decayed state would otherwise linger as denormals in every later block.
  f.Low = static_cast<double>(FlushTiny(low));
  f.Band = static_cast<double>(FlushTiny(band));
}

namespace {

// A chain runs as a wavefront over blocks of its values: a stage takes block k once it has finished
// block k - 1 and the stage before it has finished block k, so that one sweep carries several stages
// on different blocks at once. Each stage's recursion is bound by the latency of the x87, and the
// processor overlaps independent recursions: a sweep of three stages takes about as long as a sweep
// of one. The x87 stack holds three stages' states with their temporaries; four would spill their
// extended states to memory and lose what the overlap gains.
constexpr int SweepStages = 3;
// Within a sweep a block carries at most two consecutive stages; a longer run in one block waits on
// its own stages' outputs.
constexpr int LaneStages = 2;
// Stages scheduled together; a longer chain runs as several groups, one after the other.
constexpr int GroupStages = 4;
constexpr int MaxBlocks = 16;
constexpr int MinBlockValues = 256;

// A filter's state in extended precision, as it passes from one block to the next.
struct TStage {
  float Coef = 0;
  float Damp = 0;
  long double Low = 0;
  long double Band = 0;
};

// Depth consecutive stages from First over Count values of one block, in place.
struct TLane {
  TStage* First = nullptr;
  int Depth = 0;
  float* Data = nullptr;
  int Count = 0;
};

// A lane's stages with their state held in registers for a sweep, stored back when it ends.
template <int Depth>
class TLaneRun {
 public:
  explicit TLaneRun(const TLane& lane) : Stages_(lane.First), Data_(lane.Data) {
    for (int s = 0; s < Depth; ++s) {
      Low_[s] = Stages_[s].Low;
      Band_[s] = Stages_[s].Band;
    }
  }
  ~TLaneRun() {
    for (int s = 0; s < Depth; ++s) {
      Stages_[s].Low = Low_[s];
      Stages_[s].Band = Band_[s];
    }
  }
  TLaneRun(const TLaneRun&) = delete;
  TLaneRun& operator=(const TLaneRun&) = delete;

  void Step(int i) {
    float y = Data_[i];
    for (int s = 0; s < Depth; ++s) {
      // Each stage's output is rounded to a float, as a pass of its own would store it.
      // The coefficients are read from the stage records as Singles, which the x87 multiplies
      // straight from memory; copies widened to extended precision would crowd its stack.
      const long double x = y;
      Band_[s] += Stages_[s].Coef * (x - Low_[s]);
      Low_[s] += Band_[s];
      y = static_cast<float>(x - Low_[s]);
      Band_[s] *= Stages_[s].Damp;
    }
    Data_[i] = y;
  }

 private:
  TStage* Stages_;
  float* Data_;
  std::array<long double, Depth> Low_, Band_;
};

using TLanes = std::array<TLane, SweepStages>;

// The first Count values of up to three lanes of depths D0, D1 and D2 (0: no lane) in one loop.
template <int D0, int D1, int D2>
void Sweep(const TLanes& lanes, int count) {
  TLaneRun<D0> a(lanes[0]);
  if constexpr (D2 > 0) {
    TLaneRun<D1> b(lanes[1]);
    TLaneRun<D2> c(lanes[2]);
    for (int i = 0; i < count; ++i) a.Step(i), b.Step(i), c.Step(i);
  } else if constexpr (D1 > 0) {
    TLaneRun<D1> b(lanes[1]);
    for (int i = 0; i < count; ++i) a.Step(i), b.Step(i);
  } else {
    for (int i = 0; i < count; ++i) a.Step(i);
  }
}

// The sweeps by the lanes' depths written as digits in base 3; the schedule makes no other shape.
constexpr int Shape(int d0, int d1, int d2) { return (d0 * 3 + d1) * 3 + d2; }
using TSweep = void (*)(const TLanes&, int);
constexpr auto Sweeps = [] {
  std::array<TSweep, Shape(2, 2, 2) + 1> sweeps{};
  sweeps[Shape(1, 0, 0)] = Sweep<1, 0, 0>;
  sweeps[Shape(2, 0, 0)] = Sweep<2, 0, 0>;
  sweeps[Shape(1, 1, 0)] = Sweep<1, 1, 0>;
  sweeps[Shape(1, 2, 0)] = Sweep<1, 2, 0>;
  sweeps[Shape(2, 1, 0)] = Sweep<2, 1, 0>;
  sweeps[Shape(1, 1, 1)] = Sweep<1, 1, 1>;
  return sweeps;
}();

// The lanes together over the values they all have, then each over the rest of its block.
void RunSweep(const TLanes& lanes, int used) {
  int common = lanes[0].Count;
  for (int k = 1; k < used; ++k) common = std::min(common, lanes[k].Count);
  const auto depth = [&](int k) { return k < used ? lanes[k].Depth : 0; };
  Sweeps[Shape(depth(0), depth(1), depth(2))](lanes, common);
  for (int k = 0; k < used; ++k) {
    if (lanes[k].Count == common) continue;
    TLanes rest{lanes[k]};
    rest[0].Data += common;
    Sweeps[Shape(rest[0].Depth, 0, 0)](rest, lanes[k].Count - common);
  }
}

// Every stage of Stages over Count values of Data, in place, sweep by sweep: each takes, from the
// first block on, every stage that may run, until three are taken.
void RunGroup(std::span<TStage> stages, float* data, int count) {
  const int last = static_cast<int>(stages.size());
  const int blocks = std::clamp(count / MinBlockValues, 1, MaxBlocks);
  const int blockValues = (count + blocks - 1) / blocks;
  std::array<int, MaxBlocks> next{};  // the first stage that has not run over each block
  while (next[blocks - 1] < last) {
    const std::array<int, MaxBlocks> done = next;
    TLanes lanes{};
    int used = 0;
    int taken = 0;
    for (int k = 0; k < blocks && taken < SweepStages; ++k) {
      const auto ready = [&](int s) { return s < last && (k == 0 || done[k - 1] > s); };
      if (!ready(next[k])) continue;
      TLane& lane = lanes[used++];
      lane.First = &stages[next[k]];
      lane.Data = data + static_cast<std::ptrdiff_t>(k) * blockValues;
      lane.Count = std::min(blockValues, count - k * blockValues);
      do {
        ++lane.Depth, ++next[k], ++taken;
      } while (lane.Depth < LaneStages && taken < SweepStages && ready(next[k]));
    }
    RunSweep(lanes, used);
  }
}

}  // namespace

void RunHighPassChain(std::span<THighPass2> filters, const float* src, float* dst, int count) {
  count = std::max(count, 0);
  if (src != dst) std::copy_n(src, count, dst);
  for (std::size_t first = 0; first < filters.size(); first += GroupStages) {
    const std::span<THighPass2> group =
        filters.subspan(first, std::min<std::size_t>(GroupStages, filters.size() - first));
    std::array<TStage, GroupStages> stages;
    for (std::size_t s = 0; s < group.size(); ++s)
      stages[s] = {.Coef = group[s].Coef, .Damp = group[s].Damp, .Low = group[s].Low, .Band = group[s].Band};
    if (count > 0) RunGroup(std::span(stages).first(group.size()), dst, count);
    for (std::size_t s = 0; s < group.size(); ++s) {
      group[s].Low = static_cast<double>(FlushTiny(stages[s].Low));
      group[s].Band = static_cast<double>(FlushTiny(stages[s].Band));
    }
  }
}

}  // namespace orv
