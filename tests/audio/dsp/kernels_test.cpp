/*
 * Holds the sample block procedures for each instruction set against the base table, and the base
 * table against plain double-precision arithmetic. EntryCases pairs a call through a table with
 * its reference; the first test runs those pairs over several lengths and alignments, in guarded
 * buffers that a fixed seed makes repeatable. RunnableSets picks the variants, for that test and
 * for the parameterised EveryVariant tests, which pin down exact edge cases. The BlockRoutines
 * tests at the end check free functions with small literal inputs.
 */
#include "audio/dsp/kernels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

using ::testing::ElementsAre;

// The tables to hold against the x87 one: together they hold every variant of every entry.
struct TVariantSet {
  // Also becomes the suffix of the parameterised test names, where googletest takes only letters,
  // digits and underscores, so it has to be unique and free of spaces and signs.
  const char* name;
  TCpuFeatures features;
};

// Each instruction set gets a table without the other's features. In a table with all of them, the
// SSE entries would hide some 3DNow! ones from the tests.
const TVariantSet VariantSets[] = {
    {"X87", {}},
    {"ThreeDNow", {.ThreeDNow = true}},
    {"SseAndSse2", {.SSE = true, .SSE2 = true}},
};

// Tells whether 3DNow! code was built in. Where it was not, asking for the feature leaves the base
// routine in the table and the two pointers are equal.
bool Has3DNowVariants() {
  return BlockProcsFor({.ThreeDNow = true}).MixAddMono != BlockProcsFor({}).MixAddMono;
}

// The sets this build has and this processor runs. A processor without 3DNow! leaves those out.
std::vector<TVariantSet> RunnableSets() {
  std::vector<TVariantSet> sets;
  for (const TVariantSet& set : VariantSets) {
    // Both conditions are needed: the build must have the variants, and the processor must run
    // them, or the first call would stop on an illegal instruction. The SSE set is added without
    // such a check, so these tests need a processor with SSE2.
    if (set.features.ThreeDNow && !(Has3DNowVariants() && CpuFeatures().ThreeDNow)) continue;
    sets.push_back(set);
  }
  return sets;
}

// Products, sums and ramps of values up to 4 may differ in their last bits between the x87 unit and
// the float lanes, never more.
constexpr float Tolerance = 2e-6f;

// The channels differ in the size and sign of gain and step, so swapped channels show up. Limit
// lies inside the buffers' range of -1 to 1, so clamping has both values to cut and values to
// leave.
constexpr float VolL = 0.75f, VolR = -1.25f, StepL = 1.0f / 1024, StepR = -0.0021f, Limit = 0.5f;

// What a procedure reports besides the destination buffer. Fields it does not set keep their
// defaults, so outcomes can be compared whole, and exactly, without the tolerance that samples
// get.
struct TOutcome {
  float peakL = 0, peakR = 0;
  bool result = false;
  bool operator==(const TOutcome&) const = default;
};

enum class Layout { Mono, Stereo };

// One way to call an entry, with the same arithmetic spelled out in double precision beside it.
struct TEntryCase {
  std::string name;
  // The length n counts frames, so a stereo side has 2 x n values and a mono side n.
  Layout source, destination;
  // If set, run and reference get the destination as their source too.
  bool inPlace;
  std::function<TOutcome(const TBlockProcs&, const float* src, float* dst, int n)> run;
  std::function<TOutcome(const float* src, float* dst, int n)> reference;
};

// Dst (+)= x x (gain + k x step) per channel, x a stereo frame or a mono value spread to both.
TOutcome StereoReference(const float* src, float* dst, int frames, bool monoSource, bool mix, double gainL,
                         double gainR, double stepL, double stepR) {
  // The gain is worked out from k each time instead of being summed up, so no rounding error
  // builds up in the reference. With StepL the left gain at frame 64 is 0.75 + 64 / 1024 = 0.8125.
  for (int k = 0; k < frames; ++k) {
    const double l = monoSource ? src[k] : src[2 * k], r = monoSource ? src[k] : src[2 * k + 1];
    dst[2 * k] = static_cast<float>((mix ? dst[2 * k] : 0.0) + l * (gainL + k * stepL));
    dst[2 * k + 1] = static_cast<float>((mix ? dst[2 * k + 1] : 0.0) + r * (gainR + k * stepR));
  }
  return {};
}

TOutcome MonoReference(const float* src, float* dst, int count, bool stereoSum, bool mix, double gain,
                       double step) {
  for (int i = 0; i < count; ++i) {
    // The channels are added without halving, so 0.5 and 0.5 give 1.0 before the gain.
    const double x = stereoSum ? static_cast<double>(src[2 * i]) + src[2 * i + 1] : src[i];
    dst[i] = static_cast<float>((mix ? dst[i] : 0.0) + x * (gain + i * step));
  }
  return {};
}

// Entries 0 and 1 of the matrix are the direct gains for left and right, 4 takes right into left
// and 5 left into right. Entries 2, 3, 6 and 7 are the steps per frame of 0, 1, 4 and 5, in that
// order.
TOutcome MatrixReference(const float* src, float* dst, int frames, const TStereoMatrix& m, bool mix) {
  double g[8];
  for (int i = 0; i < 8; ++i) g[i] = m[i];
  for (int k = 0; k < frames; ++k) {
    // Both channels are read before either is written: in place, the left output would otherwise
    // replace the value that the right output still needs.
    const double l = src[2 * k], r = src[2 * k + 1];
    dst[2 * k] = static_cast<float>((mix ? dst[2 * k] : 0.0) + l * g[0] + r * g[4]);
    dst[2 * k + 1] = static_cast<float>((mix ? dst[2 * k + 1] : 0.0) + r * g[1] + l * g[5]);
    // The gains move after the frame is written, so the first frame uses the starting gains
    // unchanged.
    g[0] += g[2], g[1] += g[3], g[4] += g[6], g[5] += g[7];
  }
  // The result says whether any step has a bit set. A step of -0.0 has its sign bit set and counts
  // as a ramp, though it changes no gain; a comparison with 0 would miss it.
  const auto bits = [&](int i) { return std::bit_cast<std::uint32_t>(m[i]); };
  return {.result = (bits(2) | bits(3) | bits(6) | bits(7)) != 0};
}

// Procedures without a result are followed by a comma and an empty TOutcome, which gives all the
// lambdas the same return type.
std::vector<TEntryCase> EntryCases() {
  using P = const TBlockProcs&;
  const Layout M = Layout::Mono, S = Layout::Stereo;
  std::vector<TEntryCase> cases = {
      {"MixAddStereo", S, S, false,
       [](P p, const float* s, float* d, int n) { return p.MixAddStereo(s, d, n, VolL, VolR), TOutcome{}; },
       [](const float* s, float* d, int n) {
         return StereoReference(s, d, n, false, true, VolL, VolR, 0, 0);
       }},
      {"MixAddStereoRamp", S, S, false,
       [](P p, const float* s, float* d, int n) {
         return p.MixAddStereoRamp(s, d, n, VolL, VolR, StepL, StepR), TOutcome{};
       },
       [](const float* s, float* d, int n) {
         return StereoReference(s, d, n, false, true, VolL, VolR, StepL, StepR);
       }},
      {"MixAddMonoToStereo", M, S, false,
       [](P p, const float* s, float* d, int n) {
         return p.MixAddMonoToStereo(s, d, n, VolL, VolR), TOutcome{};
       },
       [](const float* s, float* d, int n) {
         return StereoReference(s, d, n, true, true, VolL, VolR, 0, 0);
       }},
      {"MixAddMonoToStereoRamp", M, S, false,
       [](P p, const float* s, float* d, int n) {
         return p.MixAddMonoToStereoRamp(s, d, n, VolL, VolR, StepL, StepR), TOutcome{};
       },
       [](const float* s, float* d, int n) {
         return StereoReference(s, d, n, true, true, VolL, VolR, StepL, StepR);
       }},
      {"MixAddMono", M, M, false,
       [](P p, const float* s, float* d, int n) { return p.MixAddMono(s, d, n, VolR), TOutcome{}; },
       [](const float* s, float* d, int n) { return MonoReference(s, d, n, false, true, VolR, 0); }},
      {"ScaleCopy", M, M, false,
       [](P p, const float* s, float* d, int n) { return p.ScaleCopy(s, d, n, VolR), TOutcome{}; },
       [](const float* s, float* d, int n) { return MonoReference(s, d, n, false, false, VolR, 0); }},
      {"ScaleCopyRamp in place", M, M, true,
       [](P p, const float* s, float* d, int n) { return p.ScaleCopyRamp(s, d, n, VolL, StepR), TOutcome{}; },
       [](const float* s, float* d, int n) { return MonoReference(s, d, n, false, false, VolL, StepR); }},
      {"ScaleCopyStereo", S, S, false,
       [](P p, const float* s, float* d, int n) { return p.ScaleCopyStereo(s, d, n, VolR), TOutcome{}; },
       [](const float* s, float* d, int n) {
         return StereoReference(s, d, n, false, false, VolR, VolR, 0, 0);
       }},
      {"ScaleCopyStereoRamp", S, S, false,
       [](P p, const float* s, float* d, int n) {
         return p.ScaleCopyStereoRamp(s, d, n, VolL, StepR), TOutcome{};
       },
       [](const float* s, float* d, int n) {
         return StereoReference(s, d, n, false, false, VolL, VolL, StepR, StepR);
       }},
      {"StereoToMonoScaled", S, M, false,
       [](P p, const float* s, float* d, int n) { return p.StereoToMonoScaled(s, d, n, VolR), TOutcome{}; },
       [](const float* s, float* d, int n) { return MonoReference(s, d, n, true, false, VolR, 0); }},
      {"StereoPeak", S, S, false,
       [](P p, const float* s, float*, int n) {
         // No peak can be -1, so a procedure that leaves its outputs alone, say for n = 0, differs
         // from the reference, which gives 0.
         TOutcome o{.peakL = -1, .peakR = -1};
         p.StereoPeak(s, n, o.peakL, o.peakR);
         return o;
       },
       [](const float* s, float*, int n) {
         TOutcome o;
         for (int k = 0; k < n; ++k) {
           o.peakL = std::max(o.peakL, std::fabs(s[2 * k]));
           o.peakR = std::max(o.peakR, std::fabs(s[2 * k + 1]));
         }
         return o;
       }},
      {"ClampStereo in place", S, S, true,
       [](P p, const float*, float* d, int n) { return p.ClampStereo(d, n, Limit), TOutcome{}; },
       [](const float*, float* d, int n) {
         for (int i = 0; i < 2 * n; ++i) d[i] = std::clamp(d[i], -Limit, Limit);
         return TOutcome{};
       }},
  };

  // Plain, with cross gains, ramping (a -0.0 step ramps too), and unity in place, which writes nothing.
  const struct {
    const char* name;
    TStereoMatrix m;
    bool inPlace;
  } matrices[] = {
      {"direct", {0.8f, -0.6f, 0, 0, 0, 0, 0, 0}, false},
      {"cross", {0.8f, -0.6f, 0, 0, 0.3f, -0.2f, 0, 0}, false},
      {"ramp", {0.8f, -0.6f, StepL, StepR, 0.3f, -0.2f, StepR, StepL}, false},
      {"-0.0 step", {0.8f, -0.6f, 0, 0, 0, 0, -0.0f, 0}, false},
      {"unity in place", {1, 1, 0, 0, 0, 0, 0, 0}, true},
  };
  for (const auto& [name, m, inPlace] : matrices) {
    // The same matrix means different things to the two procedures: with unity gains in place,
    // MatrixStereo leaves the buffer alone while MatrixMixStereo adds it to itself.
    for (const bool mix : {false, true}) {
      // The cases outlive the local array of matrices, so each lambda keeps its own copy of m.
      cases.push_back(
          {std::string(mix ? "MatrixMixStereo " : "MatrixStereo ") + name, S, S, inPlace,
           [m = m, mix](P p, const float* s, float* d, int n) {
             return TOutcome{.result = (mix ? p.MatrixMixStereo : p.MatrixStereo)(s, d, n, m)};
           },
           [m = m, mix](const float* s, float* d, int n) { return MatrixReference(s, d, n, m, mix); }});
    }
  }
  return cases;
}

// count values that start offset floats past a 16-byte boundary, random within [-1, 1], with guard
// values on both sides that no routine may touch. The heap may align to 8 bytes only, so the window
// that all() returns starts at the first 16-byte boundary of the storage.
class TBuffer {
 public:
  // Four floats are 16 bytes, so the guard in front does not shift the alignment: offset alone
  // decides it.
  static constexpr int Guard = 4;
  // A float address is at most three floats short of the next 16-byte boundary. One that is 8 past
  // a boundary needs two steps.
  static constexpr int Slack = 3;

  TBuffer(int count, int offset, std::uint32_t seed)
      : storage_(count + offset + 2 * Guard + Slack), size_(count + offset + 2 * Guard) {
    while (reinterpret_cast<std::uintptr_t>(&storage_[start_]) % 16 != 0) ++start_;
    // The guards are filled from the same sequence as the values. Equal counts, offsets and seeds
    // give equal buffers, which is what lets the tests compare two separately built ones.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1, 1);
    for (int i = 0; i < size_; ++i) storage_[start_ + i] = value(random);
    // With offset 1 the first value is 4 + 1 = 5 floats, or 20 bytes, past the boundary and so 4
    // bytes off alignment. With a count of 0 the index still points at a guard inside the storage.
    data_ = start_ + Guard + offset;
  }
  TBuffer(TBuffer&&) = default;  // the storage moves with its alignment
  // A copy's storage could be aligned differently, and the copied start_ and data_ would then be
  // wrong for it.
  TBuffer(const TBuffer&) = delete;
  float* data() { return &storage_[data_]; }
  // Leaves out the slack, whose place depends on where the heap put the storage, but includes the
  // guards, so a write outside the values shows in any comparison.
  std::vector<float> all() const { return {storage_.begin() + start_, storage_.begin() + start_ + size_}; }

 private:
  std::vector<float> storage_;
  int size_, start_ = 0, data_;
};

// The MMX registers are the x87 stack: a routine that leaves them in use (no femms on exit) makes the
// next x87 code fail on a real processor. Every register of the stack must be tagged empty.
bool X87StackIsEmpty() {
  // The 28-byte form that fnstenv stores in 32-bit and 64-bit mode: three 16-bit words, each
  // padded to 32 bits, then four 32-bit fields.
  struct {
    std::uint16_t control, unused0, status, unused1, tags, unused2;
    std::uint32_t pointers[4];
  } environment;
  __asm__ volatile("fnstenv %0" : "=m"(environment));
  __asm__ volatile("fldenv %0" : : "m"(environment));  // fnstenv masks the exceptions
  // Each of the eight registers has two tag bits, and 11 means empty, which makes 0xFFFF for the
  // whole stack.
  return environment.tags == 0xFFFF;
}

// ASSERT returns from this helper only, so a bad buffer is reported once, at its first wrong
// value, and the caller goes on with the next case.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected,
                const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ASSERT_NEAR(actual[i], expected[i], Tolerance) << what << ", value " << i;
  }
}

TEST(BlockProcs, EveryVariantComputesWhatTheBaseOneDoes) {
  const TBlockProcs base = BlockProcsFor({});
  // Besides nothing at all, the lengths include odd ones and the neighbours of 16, so loops that
  // take several values at once are left with remainders of different sizes.
  const int lengths[] = {0, 1, 2, 3, 5, 8, 15, 16, 17, 31, 40, 67};
  // In floats: both aligned, only the source off, only the destination off, and both off by the
  // same 8 bytes, which is one stereo frame.
  const int offsets[][2] = {{0, 0}, {1, 0}, {0, 3}, {2, 2}};  // source, destination
  for (const TEntryCase& entry : EntryCases()) {
    for (const int n : lengths) {
      for (const auto& offset : offsets) {
        const int srcOffset = offset[0], dstOffset = offset[1];
        const int srcCount = entry.source == Layout::Stereo ? 2 * n : n;
        const int dstCount = entry.destination == Layout::Stereo ? 2 * n : n;
        // Every call starts from new buffers with the same contents, so no routine sees another's
        // output. A further pair also serves as the untouched original to compare with.
        const auto fresh = [&] {
          return std::pair(TBuffer(srcCount, srcOffset, 1), TBuffer(dstCount, dstOffset, 2));
        };
        // Runs one routine, table entry or reference, and returns its outcome with the whole
        // destination window, guards included. The x87 check comes straight after the routine,
        // before other code can change the stack.
        const auto call = [&](auto&& routine) {
          auto buffers = fresh();
          auto& [src, dst] = buffers;
          const TOutcome outcome = routine(entry.inPlace ? dst.data() : src.data(), dst.data(), n);
          EXPECT_TRUE(X87StackIsEmpty());
          EXPECT_EQ(src.all(), fresh().first.all()) << "the source is read only";
          return std::pair(outcome, dst.all());
        };
        const std::string what = entry.name + ", " + std::to_string(n) + " frames or values, offsets " +
                                 std::to_string(srcOffset) + " and " + std::to_string(dstOffset);

        const auto [expectedOutcome, expected] = call(entry.reference);
        const auto [baseOutcome, baseResult] = call([&](auto... a) { return entry.run(base, a...); });
        EXPECT_EQ(baseOutcome, expectedOutcome) << what;
        ExpectNear(baseResult, expected, what);
        // The tolerance would let a tiny change pass, so for zero length the destination must be
        // exactly as it was.
        if (n == 0) {
          EXPECT_EQ(baseResult, fresh().second.all()) << what;
        }

        for (const TVariantSet& set : RunnableSets()) {
          const TBlockProcs procs = BlockProcsFor(set.features);
          // Variants are held against the base result, not the reference, so a failure here points
          // at the variant itself.
          const auto [outcome, result] = call([&](auto... a) { return entry.run(procs, a...); });
          EXPECT_EQ(outcome, baseOutcome) << what << ", " << set.name;
          ExpectNear(result, baseResult, what + ", " + set.name);
        }
      }
    }
  }
}

// The x86 build runs where 3DNow! is offered: there its variants must be the ones tested.
TEST(BlockProcs, SelectionOrderLetsTheLaterInstructionSetsWin) {
  // Only pointers are compared and no entry is called, so a table may be asked for with features
  // this processor lacks. An SSE2 routine is expected first, then an SSE one, then a 3DNow! one
  // where neither of those exists.
  const TBlockProcs all = BlockProcsFor({.SSE = true, .SSE2 = true, .ThreeDNow = true});
  const TBlockProcs amd = BlockProcsFor({.ThreeDNow = true});
  const TBlockProcs sse = BlockProcsFor({.SSE = true});
  const TBlockProcs sse2 = BlockProcsFor({.SSE2 = true});
  EXPECT_EQ(all.MixAddStereo, sse2.MixAddStereo);
  EXPECT_EQ(all.MixAddStereoRamp, sse2.MixAddStereoRamp);
  EXPECT_EQ(all.ScaleCopyStereoRamp, sse2.ScaleCopyStereoRamp);
  EXPECT_EQ(all.MixAddMono, sse.MixAddMono);
  EXPECT_EQ(all.StereoToMonoScaled, sse.StereoToMonoScaled);
  // With no SSE or SSE2 routine to replace it, the entry of the 3DNow! table stays. In a build
  // without 3DNow! code both sides are the base routine.
  EXPECT_EQ(all.MixAddMonoToStereoRamp, amd.MixAddMonoToStereoRamp);
  EXPECT_EQ(all.MatrixMixStereo, amd.MatrixMixStereo);
  EXPECT_NE(all.MixAddMono, amd.MixAddMono);
#if defined(_WIN32) && defined(__i386__)
  // On 32-bit Windows the variants have to be built in; without this check, a build that lost them
  // would just skip their tests.
  EXPECT_TRUE(Has3DNowVariants());
  EXPECT_NE(amd.MatrixStereo, BlockProcsFor({}).MatrixStereo);
#endif
}

// Each of these runs through every variant this processor has.
class EveryVariant : public ::testing::TestWithParam<TVariantSet> {
 protected:
  const TBlockProcs procs = BlockProcsFor(GetParam().features);
};

INSTANTIATE_TEST_SUITE_P(BlockProcs, EveryVariant, ::testing::ValuesIn(RunnableSets()),
                         [](const auto& set) { return std::string(set.param.name); });

// Bit patterns are compared in place of values because a NaN is not equal even to itself.
std::vector<std::uint32_t> Patterns(const std::vector<float>& values) {
  std::vector<std::uint32_t> patterns;
  patterns.reserve(values.size());
  for (const float v : values) patterns.push_back(std::bit_cast<std::uint32_t>(v));
  return patterns;
}

TEST_P(EveryVariant, MatrixStereoWithUnityGainsInPlaceWritesNothing) {
  // A signalling NaN turns quiet when multiplied, so any write through the arithmetic shows.
  const float signalling = std::numeric_limits<float>::signaling_NaN();
  std::vector<float> buf = {signalling, 0.5f, -0.25f, signalling};
  const std::vector<std::uint32_t> before = Patterns(buf);
  EXPECT_FALSE(procs.MatrixStereo(buf.data(), buf.data(), 2, {1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Patterns(buf), before);

  buf = {0.5f, 0.5f, -0.25f, 0.75f};
  // One gain other than 1 is enough to make the routine compute. The right values become 0.5 x
  // 1.25 = 0.625 and 0.75 x 1.25 = 0.9375, both exact in float, and the result is still false
  // since nothing ramps.
  EXPECT_FALSE(procs.MatrixStereo(buf.data(), buf.data(), 2, {1, 1.25f, 0, 0, 0, 0, 0, 0}));
  EXPECT_THAT(buf, ElementsAre(0.5f, 0.625f, -0.25f, 0.9375f));
}

TEST_P(EveryVariant, MatrixStereoRampsFromTheStartingGains) {
  // The 7.0 in the destination must vanish completely: this procedure replaces values, and does so
  // even where the gain is 0.
  std::vector<float> src(2 * 50, 0.5f), dst(src.size(), 7.0f);
  const TStereoMatrix m = {0, 0, 0.001f, 0, 0, 0, 0, 0};
  EXPECT_TRUE(procs.MatrixStereo(src.data(), dst.data(), 50, m));
  for (int k = 0; k < 50; ++k) {
    // The first frame has gain 0 and frame 49 has 0.049, which gives about 0.0245.
    EXPECT_NEAR(dst[2 * k], 0.5f * 0.001f * k, 2e-7f) << k;
    EXPECT_EQ(dst[2 * k + 1], 0.0f) << k;
  }
}

TEST_P(EveryVariant, MatrixMixStereoWithUnityGainsInPlaceDoubles) {
  std::vector<float> buf = {0.5f, -0.25f, 0.125f, 1.0f};
  // Unity gains in place may not be skipped here as in MatrixStereo: each value is added to itself
  // once.
  EXPECT_FALSE(procs.MatrixMixStereo(buf.data(), buf.data(), 2, {1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_THAT(buf, ElementsAre(1.0f, -0.5f, 0.25f, 2.0f));
}

TEST_P(EveryVariant, StereoPeakOfZerosAndNegativeZerosAndOfNothingIsZero) {
  const std::vector<float> zeros = {0.0f, -0.0f, -0.0f, 0.0f};
  // Starting at 1 shows that the peaks are overwritten, not merely raised. The bit comparison
  // below also refuses -0.0, which would equal 0.
  float peakL = 1, peakR = 1;
  procs.StereoPeak(zeros.data(), 2, peakL, peakR);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(peakL), 0u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(peakR), 0u);
  peakL = peakR = 1;
  procs.StereoPeak(zeros.data(), 0, peakL, peakR);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(peakL), 0u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(peakR), 0u);
}

TEST_P(EveryVariant, ClampStereoKeepsSignsAndValuesWithin) {
  std::vector<float> buf = {-1.5f, 0.99f, 1.0f, 2.0f, -1.0f, -0.0f};
  // The count is in frames, so 3 covers all six values. Values exactly at the limit stay as they
  // are.
  procs.ClampStereo(buf.data(), 3, 1.0f);
  EXPECT_THAT(buf, ElementsAre(-1.0f, 0.99f, 1.0f, 1.0f, -1.0f, -0.0f));
}

TEST(BlockRoutines, MaxAbsComparesMagnitudes) {
  float peak = 1;
  const std::vector<float> values = {-0.5f, 0.25f};
  // The larger magnitude belongs to the negative value, and the earlier peak of 1 does not take
  // part in the comparison.
  MaxAbs(values.data(), 2, peak);
  EXPECT_EQ(peak, 0.5f);
  const float negativeZero = -0.0f;
  BufferPeak(&negativeZero, 1, peak);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(peak), 0u);
  peak = 1;
  MaxAbs(values.data(), 0, peak);
  EXPECT_EQ(peak, 0.0f);
  EXPECT_EQ(MaxOfPositive(0.25f, 0.5f), 0.5f);
  EXPECT_EQ(MaxOfPositive(0.5f, 0.25f), 0.5f);
}

TEST(BlockRoutines, ClampBufferLimitsOddCounts) {
  std::vector<float> buf = {-1.5f, 0.99f, 3.0f};
  ClampBuffer(buf.data(), 3, 1.0f);
  EXPECT_THAT(buf, ElementsAre(-1.0f, 0.99f, 1.0f));
  // A negative limit limits to its magnitude, rather than turning every value negative.
  buf = {-1.5f, 0.99f, 3.0f};
  ClampBuffer(buf.data(), 3, -1.0f);
  EXPECT_THAT(buf, ElementsAre(-1.0f, 0.99f, 1.0f));
}

TEST(BlockRoutines, MonoToStereoInPlaceSpreadsEachValue) {
  // The buffer needs room for twice the count, with the input in its first half. A pass from the
  // front would write the first value over the 2 before reading it.
  std::vector<float> buf = {1, 2, 3, 0, 0, 0};
  MonoToStereoInPlace(buf.data(), 3);
  EXPECT_THAT(buf, ElementsAre(1, 1, 2, 2, 3, 3));
}

TEST(BlockRoutines, SixteenBitConversionsScaleAndRoundToEven) {
  const std::vector<float> src = {0.5f, 1.5f, -2.5f, 1.0f, -1.0f, 0.75f};
  std::vector<std::int16_t> out(src.size());
  // Halves go to the even neighbour: 0.5 becomes 0, 1.5 becomes 2 and -2.5 becomes -2.
  FloatToInt16Scaled(src.data(), out.data(), 3, 1.0f);
  // A scale of 32767 keeps 1.0 inside the 16-bit range. 0.75 gives 24575.25, which rounds to
  // 24575.
  FloatToInt16Scaled(src.data() + 3, out.data() + 3, 3, 32767.0f);
  EXPECT_THAT(out, ElementsAre(0, 2, -2, 32767, -32767, 24575));

  const std::vector<std::int16_t> ints = {-32768, 0, 16384};
  std::vector<float> back(3);
  Int16ToFloatScaled(ints.data(), back.data(), 3, 1.0f / 32768);
  EXPECT_THAT(back, ElementsAre(-1.0f, 0.0f, 0.5f));
}

TEST(BlockRoutines, StereoGainsAndAdditionWorkPerFrame) {
  const std::vector<float> src = {1, 2, 3, 4};
  // One gain per frame, used for both channels: the second frame, 3 and 4, times -2 gives -6 and
  // -8.
  const std::vector<float> gains = {0.5f, -2};
  std::vector<float> dst(4);
  ScaleStereoByGains(src.data(), dst.data(), gains.data(), 2);
  EXPECT_THAT(dst, ElementsAre(0.5f, 1, -6, -8));
  AddStereo(src.data(), dst.data(), 2);
  EXPECT_THAT(dst, ElementsAre(1.5f, 3, -3, -4));
}

TEST(BlockRoutines, PlanarPairIsOneZeroedBlockOfTwoHalves) {
  TPlanarPair pair = AllocPlanar(3);
  ASSERT_NE(pair[0], nullptr);
  // The second channel starts right behind the first in the same block, so the checks below can
  // read six values from pair[0] across both.
  EXPECT_EQ(pair[1], pair[0] + 3);
  EXPECT_THAT(std::vector<float>(pair[0], pair[0] + 6), ElementsAre(0, 0, 0, 0, 0, 0));

  const std::vector<float> interleaved = {1, -1, 2, -2, 3, -3};
  InterleavedToPlanar(interleaved.data(), pair, 3);
  EXPECT_THAT(std::vector<float>(pair[0], pair[0] + 6), ElementsAre(1, 2, 3, -1, -2, -3));
  std::vector<float> back(6);
  PlanarToInterleaved(back.data(), pair, 3);
  EXPECT_EQ(back, interleaved);

  const std::vector<std::int16_t> ints = {16384, -32768, 0, 8192, -16384, 1};
  // The left values 16384, 0 and -16384 fill the first half and the right ones the second; the
  // scale turns -32768 into exactly -1.
  Int16StereoToPlanar(ints.data(), pair, 3, 1.0f / 32768);
  EXPECT_THAT(std::vector<float>(pair[0], pair[0] + 6),
              ElementsAre(0.5f, 0.0f, -0.5f, -1.0f, 0.25f, 1.0f / 32768));

  FreePlanar(pair);
  EXPECT_EQ(pair[0], nullptr);
  // Zero frames give a null pair, so a caller that can ask for none has to expect null.
  EXPECT_EQ(AllocPlanar(0)[0], nullptr);
}

}  // namespace
}  // namespace orv
