// The data files the tools ship, measured: the reverb's room decays like a room, is wide and does not
// ring; the equalizer's default curve is flat at unity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "audio/engines/fft_filter.h"
#include "audio/formats/wav_reader.h"
#include "editor/tools/eq_map.h"
#include "tool_signals.h"

namespace orv {
namespace {

const std::string DataDir = ORV_TOOL_DATA_DIR;

class DefaultRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadWAVFile(room, DataDir + "Reverb/Default.wav"), 0);
    room.ConvertFormat(2, sfFloat32, false, false);
  }
  TWAVSample room;
};

// T30 from the backward-integrated energy: twice the time from -5 to -35 dB.
double DecayTime(const std::vector<double>& h) {
  std::vector<double> energy(h.size() + 1, 0.0);
  for (std::size_t i = h.size(); i-- > 0;) energy[i] = energy[i + 1] + h[i] * h[i];
  auto at = [&](double db) {
    std::size_t i = 0;
    while (i < h.size() && 10 * std::log10(energy[i] / energy[0]) > db) ++i;
    return static_cast<double>(i) / test::Rate;
  };
  return 2 * (at(-35) - at(-5));
}

// One band of the response, by a one-pole low-pass (High: what lies above it).
std::vector<double> Band(std::vector<double> h, double hz, bool high) {
  const double k = 1 - std::exp(-2 * std::numbers::pi * hz / test::Rate);
  double state = 0;
  for (double& v : h) {
    state += k * (v - state);
    v = high ? v - state : state;
  }
  return h;
}

TEST_F(DefaultRoom, DecaysLikeAMediumRoomHighsFirst) {
  EXPECT_EQ(room.SampleRate(), 44100);
  EXPECT_GE(room.Length(), 44100 * 3 / 2);
  for (int ch = 0; ch < 2; ++ch) {
    const auto h = test::Channel(room, ch, 0, room.Length() - 1);
    const double t30 = DecayTime(h);
    EXPECT_GT(t30, 1.0) << ch;
    EXPECT_LT(t30, 1.8) << ch;
    const double low = DecayTime(Band(h, 300, false)), high = DecayTime(Band(h, 6000, true));
    EXPECT_GT(low, 1.2 * high) << ch;
    RecordProperty("T30_" + std::to_string(ch), std::to_string(t30));
    RecordProperty("T30_low_" + std::to_string(ch), std::to_string(low));
    RecordProperty("T30_high_" + std::to_string(ch), std::to_string(high));
  }
}

// The channels are independent in the tail: the correlation at every lag within a millisecond stays
// small, so the room sounds wide rather than from the middle.
TEST_F(DefaultRoom, ChannelsAreDecorrelated) {
  const auto l = test::Channel(room, 0, 2205, 44100), r = test::Channel(room, 1, 2205, 44100);
  double worst = 0;
  for (int lag = -44; lag <= 44; ++lag) {
    double lr = 0, ll = 0, rr = 0;
    for (std::size_t i = 44; i + 44 < l.size(); ++i) {
      lr += l[i] * r[i + lag];
      ll += l[i] * l[i];
      rr += r[i + lag] * r[i + lag];
    }
    worst = std::max(worst, std::abs(lr) / std::sqrt(ll * rr));
  }
  RecordProperty("correlation", std::to_string(worst));
  EXPECT_LT(worst, 0.15);
}

// No metallic ringing: the averaged spectrum of the tail, with its decay taken out so that late
// frames count as much as early ones, has no narrow peak standing above the bins around it.
TEST_F(DefaultRoom, SpectrumHasNoRingingPeaks) {
  constexpr int Block = 1024;
  TWAVSample tail;
  tail.Assign(room, saRate | saCopyData);
  const std::span<float> values = tail.WritableValues<float>();
  for (std::size_t at = 0; at + 2 * Block <= values.size(); at += 2 * Block) {
    const std::span<float> block = values.subspan(at, 2 * Block);
    double sum = 0;
    for (const float v : block) sum += static_cast<double>(v) * v;
    const float gain = sum > 0 ? static_cast<float>(1 / std::sqrt(sum / block.size())) : 0.0f;
    for (float& v : block) v *= gain;
  }
  TFFTFilter filter;
  filter.SetTarget(&tail);
  TWAVSample profile(1, sfFloat32, 1025, true);
  filter.ScanSpectrum(4410, 44100 * 3 / 2, profile);
  const std::span<const float> bins = profile.Values<float>();
  ASSERT_EQ(bins.size(), 1025u);
  double worst = 0;
  for (int i = 24; i < 750; ++i) {  // 500 Hz to 16 kHz
    std::vector<float> around(bins.begin() + i - 16, bins.begin() + i + 17);
    std::nth_element(around.begin(), around.begin() + 16, around.end());
    worst = std::max(worst, 20 * std::log10(static_cast<double>(bins[i]) / around[16]));
  }
  RecordProperty("peak_dB", std::to_string(worst));
  EXPECT_LT(worst, 3.0);
}

// The default curve loads as an equalizer map and is unity everywhere, on any axis.
TEST(DefaultEQ, IsFlatAtUnity) {
  for (const int scale : {0, 256}) {
    TMEQMap map;
    map.Points.front().Value = 0.9f;
    const TEQAxis axis{EQFreqScale(scale), 48000};
    map.Owner = &axis;
    map.FromHz();
    ASSERT_EQ(map.SaveRestoreFile(DataDir + "Maps/EQ - default.fnv", false), TFnvResult::Ok);
    float value = 0;
    EXPECT_TRUE(map.IsFlat(value));
    EXPECT_EQ(value, 0.5f);
    EXPECT_DOUBLE_EQ(map.MaxTime, 1.0);
    EXPECT_DOUBLE_EQ(map.PointTime(map.Last()), 1.0);
  }
}

}  // namespace
}  // namespace orv
