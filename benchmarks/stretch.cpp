// ./bench stretch: the stretch engine on 60 s of stereo music-like audio against Rubber Band's
// default engine ("Pro default" at 1.5 times the length and at +3 semitones, at most half its time)
// and against SoundTouch (the time-domain methods at 1.5 times the length, at most 1.5 times its
// time); then what the engine must sound like: a 440 Hz sine stretched and shifted in every method
// (pitch within 1 cent, level within 0.5 dB), clicks stretched twice in the attack methods (90% of
// each click's energy within 8 ms, within 5 ms of its place; Rubber Band's width beside it) and a
// synthetic vowel shifted +5 semitones in the "Pro" methods (first two formants within 5%).
#include <rubberband/RubberBandStretcher.h>
#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "audio/engines/stretch_binding.h"
#include "bench.h"
#include "host/engine/stretch_instance.h"

namespace orv {
namespace {

constexpr double Rate = 44100;
// Ours counts a Process call as giving this many frames unless it returns -1, so the size given to
// the engine and the frames copied out must stay the same number.
constexpr int Block = 256;
constexpr double Ms = Rate / 1000;
constexpr double Seconds = 60;
// An odd count, so that after sorting, index Runs / 2 is the true middle: 3 runs give index 1.
constexpr int Runs = 3;
constexpr double ProTarget = 0.5, TimeDomainTarget = 1.5;
// Indexed by the mode number itself, as in ModeNames[smProTransient], so the order must follow the
// mode constants.
const char* const ModeNames[StretchModeCount] = {"Pro default", "Pro transient", "Transient",
                                                 "Tonal",       "Monophonic",    "Speech"};

using TPlanes = std::array<std::vector<float>, 2>;

// Planar frames through a new engine of the mode in blocks, as the stretcher feeds it, giving
// Round(frames x stretch) frames.
TPlanes Ours(const TPlanes& in, int mode, double stretch, double pitch, int formantOrder = 0) {
  // An empty second plane marks mono input. Formants relies on this, and the output's second plane
  // then stays empty too.
  const int channels = in[1].empty() ? 1 : 2;
  IStretchEngine* engine = engine::CreateStretchInstance(Block, channels, static_cast<float>(Rate), mode);
  const TStretchEngineTable& t = *engine->Table;
  // Order 0 leaves the engine's formant settings untouched; a positive order switches formant
  // handling on before the pitch is set.
  if (formantOrder > 0) {
    t.SetFormantFactor(engine, 1);
    t.SetFormantOrder(engine, formantOrder);
  }
  float p = static_cast<float>(pitch);
  t.SetStretchPitch(engine, static_cast<float>(stretch), &p);
  const int frames = static_cast<int>(in[0].size());
  const int outFrames = static_cast<int>(std::lround(frames * stretch));
  TPlanes out;
  // Zero-filled to the full length up front, so an engine that ends early leaves silence at the
  // end and the caller still gets outFrames frames.
  for (int c = 0; c < channels; ++c) out[c].assign(static_cast<std::size_t>(outFrames), 0.0f);
  TPlanes work;
  for (auto& w : work) w.assign(1 << 16, 0.0f);
  int fed = 0, written = 0;
  bool more = true, running = true;
  // The loop has three stages: feed while input remains, then call Process without input until it
  // returns -1, then flush once. It also stops as soon as outFrames are written, so a long tail is
  // cut.
  while (running && written < outFrames) {
    int got = Block;
    std::array<float*, 2> io{work[0].data(), work[1].data()};
    if (more) {
      // Asked before each feed, because the number of input frames the engine wants may differ
      // from block to block.
      const int wanted = t.InputWanted(engine);
      for (auto& w : work)
        if (static_cast<int>(w.size()) < wanted) w.resize(static_cast<std::size_t>(wanted));
      // Taken again after the resize, which may have moved the buffers and left the earlier
      // pointers dangling.
      io = {work[0].data(), work[1].data()};
      // The last feed is padded with silence to the wanted size: with 100 frames left and 300
      // wanted, 100 are copied and 200 zeroed. The work buffers may hold earlier output, so the
      // padding has to be written.
      const int n = std::min(wanted, frames - fed);
      for (int c = 0; c < channels; ++c) {
        std::copy_n(in[c].begin() + fed, n, work[c].begin());
        std::fill(work[c].begin() + n, work[c].begin() + wanted, 0.0f);
      }
      fed += n;
      more = fed < frames;
      // Input and output share the work buffers, which is why they must hold the wanted input as
      // well as a block of output.
      t.Process(engine, io.data(), wanted, io.data());
    } else if (t.Process(engine, nullptr, 0, io.data()) == -1) {
      running = false;
      got = t.Flush(engine, io.data());
    }
    // Clips the last block to the room left in the output. The max below keeps a negative count
    // from moving the write position back.
    got = std::min(got, outFrames - written);
    for (int c = 0; c < channels; ++c) std::copy_n(work[c].begin(), got, out[c].begin() + written);
    written += std::max(got, 0);
  }
  t.Release(engine);
  return out;
}

// An offline run in two passes over the same chunks: study sees the whole input first, then
// process makes the output. The output is returned at whatever length the library gives, not cut
// to frames x stretch.
TPlanes RubberBand(const TPlanes& in, double stretch, double pitch) {
  const int channels = in[1].empty() ? 1 : 2;
  const std::size_t frames = in[0].size();
  RubberBand::RubberBandStretcher rb(static_cast<std::size_t>(Rate), channels,
                                     RubberBand::RubberBandStretcher::OptionProcessOffline, stretch, pitch);
  rb.setExpectedInputDuration(frames);
  constexpr std::size_t Chunk = 4096;
  std::array<const float*, 2> src{};
  for (std::size_t at = 0; at < frames; at += Chunk) {
    for (int c = 0; c < channels; ++c) src[c] = in[c].data() + at;
    // The last argument marks the final chunk. With 10000 frames the chunks start at 0, 4096 and
    // 8192, and the third passes 1808 frames with the mark set.
    rb.study(src.data(), std::min(Chunk, frames - at), at + Chunk >= frames);
  }
  TPlanes out;
  std::vector<float> buffer[2];
  const auto drain = [&] {
    // Stops at zero, when more input is needed, and also at the -1 the library gives once
    // everything has been retrieved.
    for (int avail = rb.available(); avail > 0; avail = rb.available()) {
      std::array<float*, 2> dst{};
      for (int c = 0; c < channels; ++c)
        buffer[c].resize(static_cast<std::size_t>(avail)), dst[c] = buffer[c].data();
      const std::size_t got = rb.retrieve(dst.data(), static_cast<std::size_t>(avail));
      for (int c = 0; c < channels; ++c)
        out[c].insert(out[c].end(), buffer[c].begin(), buffer[c].begin() + got);
    }
  };
  for (std::size_t at = 0; at < frames; at += Chunk) {
    for (int c = 0; c < channels; ++c) src[c] = in[c].data() + at;
    rb.process(src.data(), std::min(Chunk, frames - at), at + Chunk >= frames);
    drain();
  }
  drain();
  return out;
}

// Needs stereo input, as both planes are read for every frame. The result is interleaved, unlike
// that of the other two engines.
std::vector<float> SoundTouch(const TPlanes& in, double stretch) {
  soundtouch::SoundTouch st;
  st.setSampleRate(static_cast<unsigned>(Rate));
  st.setChannels(2);
  // Tempo is the inverse of length: a stretch of 1.5 is a tempo of 0.667.
  st.setTempo(1 / stretch);
  const std::size_t frames = in[0].size();
  constexpr std::size_t Chunk = 4096;
  std::vector<float> interleaved(Chunk * 2), out, received(Chunk * 2 * 4);
  const auto drain = [&] {
    // The library counts frames, not single values, so got frames are got * 2 floats and the
    // buffer holds Chunk * 4 stereo frames.
    for (unsigned got; (got = st.receiveSamples(received.data(), Chunk * 4)) > 0;)
      out.insert(out.end(), received.begin(), received.begin() + got * 2);
  };
  for (std::size_t at = 0; at < frames; at += Chunk) {
    const std::size_t n = std::min(Chunk, frames - at);
    for (std::size_t i = 0; i < n; ++i)
      interleaved[2 * i] = in[0][at + i], interleaved[2 * i + 1] = in[1][at + i];
    st.putSamples(interleaved.data(), static_cast<unsigned>(n));
    drain();
  }
  // Pushes out what the library still holds back for its overlaps; without it the end of the audio
  // would be lost.
  st.flush();
  drain();
  return out;
}

// Chords of bright tones over kicks, hats and a little noise, a little wider on the right.
TPlanes Music(double seconds) {
  const int frames = static_cast<int>(seconds * Rate);
  TPlanes v{std::vector<float>(frames), std::vector<float>(frames)};
  // The fixed seed gives the same audio on every run, so timings compare like with like.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-1, 1);
  const std::array<std::array<double, 3>, 4> chords{
      {{220, 261.63, 329.63}, {174.61, 220, 261.63}, {196, 246.94, 293.66}, {164.81, 207.65, 246.94}}};
  for (int i = 0; i < frames; ++i) {
    const double t = i / Rate;
    // A chord lasts two seconds and the four repeat every eight: t = 5 gives index 2.
    const auto& chord = chords[static_cast<std::size_t>(t / 2) % chords.size()];
    double tone = 0;
    for (const double f : chord)
      for (int h = 1; h <= 6; ++h) tone += std::sin(2 * std::numbers::pi * f * h * t) / h;
    // Seconds since the last kick and since the last hat: kicks fall every 0.5 s (120 BPM), hats
    // twice as often.
    const double beat = std::fmod(t, 0.5), half = std::fmod(t, 0.25);
    const double kick =
        std::exp(-beat * 30) * std::sin(2 * std::numbers::pi * (50 + 80 * std::exp(-beat * 40)) * beat);
    const double hat = std::exp(-half * 200) * noise(random);
    const double n = 0.01 * noise(random);
    v[0][i] = static_cast<float>(0.08 * tone + 0.5 * kick + 0.2 * hat + n);
    v[1][i] = static_cast<float>(0.07 * tone + 0.5 * kick + 0.25 * hat + n);
  }
  return v;
}

// Median times of both sides over runs taken by turns.
template <typename A, typename B>
bench::Timing Alternating(A&& ours, B&& yardstick) {
  std::vector<double> a, b;
  for (int r = 0; r < Runs; ++r) a.push_back(bench::Seconds(ours)), b.push_back(bench::Seconds(yardstick));
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return {a[Runs / 2], b[Runs / 2]};
}

// The quality rows: a figure against its limit, with a yardstick's figure where there is one.
bool allGood = true;
// Judges the absolute value, so signed errors such as cents or dB may be passed as they are. A NaN
// value fails the comparison and counts as a miss. The yardstick is printed but not judged, and
// NAN shows as a dash.
void Quality(const std::string& name, double value, double target, const char* unit, double yardstick = NAN) {
  const bool ok = std::abs(value) <= target;
  char theirs[32] = "-";
  if (!std::isnan(yardstick)) std::snprintf(theirs, sizeof theirs, "%.2f %s", yardstick, unit);
  std::printf("%-34s %10.2f %-5s %12s   <= %.2f %s\n", name.c_str(), value, unit, theirs, target,
              ok ? "ok" : "SHORT");
  std::fflush(stdout);
  allGood = allGood && ok;
}

// Correlates the Hann-windowed signal with a cosine and a sine at one frequency, which need not
// fall on an FFT bin. The result is not normalised: a sine of amplitude A gives about A * n / 4,
// so use it for comparisons at equal n.
double Magnitude(const float* x, int n, double hz) {
  double re = 0, im = 0;
  for (int i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
    const double a = 2 * std::numbers::pi * hz * i / Rate;
    re += x[i] * w * std::cos(a), im -= x[i] * w * std::sin(a);
  }
  return std::hypot(re, im);
}

// Searches a semitone either side of near on a grid of 25 points, then narrows to one step either
// side of the best, four times over. Near 440 Hz the steps are 2.12, 0.18, 0.015 and 0.0012 Hz,
// while a cent is 0.25 Hz. The first step must stay narrower than the window's main lobe, 4 * Rate
// / n Hz, or the peak can be missed.
double PeakHz(const float* x, int n, double near) {
  double lo = near * std::pow(2.0, -1.0 / 12), hi = near * std::pow(2.0, 1.0 / 12), best = near;
  for (int pass = 0; pass < 4; ++pass) {
    double bestMag = -1;
    for (int s = 0; s <= 24; ++s) {
      const double hz = lo + (hi - lo) * s / 24, m = Magnitude(x, n, hz);
      if (m > bestMag) bestMag = m, best = hz;
    }
    const double span = (hi - lo) / 24;
    lo = best - span, hi = best + span;
  }
  return best;
}

void Sines() {
  constexpr double Hz = 440, Amplitude = 0.5;
  const int frames = static_cast<int>(2 * Rate);
  TPlanes in{std::vector<float>(frames), std::vector<float>(frames)};
  for (int i = 0; i < frames; ++i)
    in[0][i] = in[1][i] = static_cast<float>(Amplitude * std::sin(2 * std::numbers::pi * Hz * i / Rate));
  struct TCase {
    const char* Name;
    double Stretch, Pitch;
  };
  for (int mode = 0; mode < StretchModeCount; ++mode) {
    for (const TCase c : {TCase{"1.5x", 1.5, 1}, {"+3 st", 1, std::pow(2.0, 3 / 12.0)}}) {
      const TPlanes out = Ours(in, mode, c.Stretch, c.Pitch);
      // Measures the middle half, leaving out the engine's start and end: 132300 frames are read
      // from 33075 for 66150.
      const int n = static_cast<int>(out[0].size()), first = n / 4, count = n / 2;
      const double expected = Hz * c.Pitch;
      const double cents = 1200 * std::log2(PeakHz(out[0].data() + first, count, expected) / expected);
      double sum = 0;
      for (int i = first; i < first + count; ++i) sum += static_cast<double>(out[0][i]) * out[0][i];
      // Compares the RMS with that of the input sine, 0.5 / sqrt(2) = 0.354; the 0.5 dB limit is
      // about 6% either way.
      const double db = 20 * std::log10(std::sqrt(sum / count) / (Amplitude / std::sqrt(2.0)));
      Quality(std::string("sine ") + ModeNames[mode] + " " + c.Name + " pitch", cents, 1, "cent");
      Quality(std::string("sine ") + ModeNames[mode] + " " + c.Name + " level", db, 0.5, "dB");
    }
  }
}

// The widest 90% energy span and the largest misplacement of the clicks in a twice stretched train.
void ClickFigures(const std::vector<float>& out, const std::vector<int>& clicks, int spacing, double& width,
                  double& place) {
  width = place = 0;
  for (const int t : clicks) {
    // A click at t belongs at 2 * t. Stretched clicks lie 2 * spacing apart and the window reaches
    // half a spacing to each side, so windows do not overlap. The first click must be late enough
    // that from is not negative: 4410 gives centre 8820 and from 2867.
    const int centre = 2 * t, from = centre - spacing / 2,
              to = std::min<int>(centre + spacing / 2, out.size());
    double total = 0, moment = 0;
    for (int i = from; i < to; ++i)
      total += out[i] * out[i], moment += static_cast<double>(out[i]) * out[i] * i;
    int best = to - from, lo = from;
    double inside = 0;
    // Slides a window whose left edge moves up while 90% of the energy stays inside, which finds
    // the shortest such span in one pass. Energies 1, 8, 1 have a limit of 9: the first two reach
    // it, so the width is 2.
    for (int hi = from; hi < to; ++hi) {
      inside += out[hi] * out[hi];
      while (lo < hi && inside - out[lo] * out[lo] >= 0.9 * total) inside -= out[lo] * out[lo], ++lo;
      if (inside >= 0.9 * total) best = std::min(best, hi - lo + 1);
    }
    width = std::max(width, best / Ms);
    // moment / total is the energy's centre of gravity, so energy smeared to one side counts as
    // misplacement even when the peak is in place.
    place = std::max(place, std::abs(moment / total - centre) / Ms);
  }
}

void Clicks() {
  const int frames = static_cast<int>(4 * Rate), spacing = static_cast<int>(0.27 * Rate);
  TPlanes in{std::vector<float>(frames), std::vector<float>(frames)};
  std::vector<int> clicks;
  // Stops a full spacing before the end, so the last click also has its whole window in the
  // output. Four seconds hold 14 clicks.
  for (int t = static_cast<int>(0.1 * Rate); t < frames - spacing; t += spacing) {
    clicks.push_back(t);
    in[0][t] = in[1][t] = 0.9f;
  }
  double rbWidth = 0, rbPlace = 0;
  const TPlanes theirs = RubberBand(in, 2, 1);
  ClickFigures(theirs[0], clicks, spacing, rbWidth, rbPlace);
  for (const int mode : {smProTransient, smTransient}) {
    double width = 0, place = 0;
    ClickFigures(Ours(in, mode, 2, 1)[0], clicks, spacing, width, place);
    Quality(std::string("clicks 2x ") + ModeNames[mode] + " width", width, 8, "ms", rbWidth);
    Quality(std::string("clicks 2x ") + ModeNames[mode] + " place", place, 5, "ms", rbPlace);
  }
}

// Harmonics of Pitch through three resonances.
std::vector<float> Vowel(double pitch, double seconds) {
  constexpr std::array<std::array<double, 2>, 3> Formants{{{700, 90}, {1220, 110}, {2600, 160}}};
  const int frames = static_cast<int>(seconds * Rate);
  std::vector<float> v(static_cast<std::size_t>(frames), 0.0f);
  for (int h = 1; h * pitch < 5000; ++h) {
    double a = 0.05 / std::sqrt(h);
    // The gain of a resonance is 1 at low frequencies and centre / bandwidth at its centre, 700 /
    // 90 = 7.8 for the first, and falls off above it.
    for (const auto& f : Formants)
      a *= f[0] * f[0] / std::hypot(f[0] * f[0] - h * pitch * h * pitch, f[1] * h * pitch);
    for (int i = 0; i < frames; ++i)
      v[i] += static_cast<float>(a * std::sin(2 * std::numbers::pi * h * pitch * i / Rate + h));
  }
  return v;
}

// Finds the strongest harmonic from low to high, then refines it with a parabola through its level
// and its two neighbours' in dB. Levels 10, 14, 12 give an offset of 0.17 harmonics towards the
// louder neighbour. Where the three do not form a peak the offset is 0, and it is held to half a
// harmonic. The neighbours may lie outside the range, so low must be above pitch.
double FormantHz(const float* x, int n, double pitch, double low, double high) {
  const auto level = [&](int h) { return 20 * std::log10(Magnitude(x, n, h * pitch) + 1e-12); };
  int best = static_cast<int>(std::ceil(low / pitch));
  for (int h = best; h * pitch <= high; ++h)
    if (level(h) > level(best)) best = h;
  const double a = level(best - 1), b = level(best), c = level(best + 1), bend = a - 2 * b + c;
  return (best + (bend < 0 ? std::clamp(0.5 * (a - c) / bend, -0.5, 0.5) : 0.0)) * pitch;
}

void Formants() {
  constexpr double Pitch = 150;
  const double ratio = std::pow(2.0, 5 / 12.0), shifted = Pitch * ratio;
  // The target is a vowel made at the shifted pitch with its resonances unmoved. Measuring it with
  // the same harmonics as the output makes the coarse spacing of about 200 Hz affect both sides
  // alike.
  const std::vector<float> reference = Vowel(shifted, 1);
  const int n = static_cast<int>(reference.size()), first = n / 4, count = n / 2;
  const double f1 = FormantHz(reference.data() + first, count, shifted, 450, 950);
  const double f2 = FormantHz(reference.data() + first, count, shifted, 1000, 1600);
  const TPlanes in{Vowel(Pitch, 1), {}};
  for (const int mode : {smProDefault, smProTransient}) {
    const TPlanes out = Ours(in, mode, 1, ratio, 128);
    const float* x = out[0].data() + first;
    Quality(std::string("vowel +5 st ") + ModeNames[mode] + " F1",
            100 * (FormantHz(x, count, shifted, 450, 950) / f1 - 1), 5, "%");
    Quality(std::string("vowel +5 st ") + ModeNames[mode] + " F2",
            100 * (FormantHz(x, count, shifted, 1000, 1600) / f2 - 1), 5, "%");
  }
}

// Times first, then sound. A missed time target clears allGood but does not stop the rows that
// follow, so one run shows every figure.
int Run() {
  const TPlanes music = Music(Seconds);
  {
    bench::Table table;
    const double third = std::pow(2.0, 3 / 12.0);
    // The outputs are thrown away here; what they sound like is judged by the calls after the
    // table.
    bench::Timing t =
        Alternating([&] { Ours(music, smProDefault, 1.5, 1); }, [&] { RubberBand(music, 1.5, 1); });
    table.Row("Pro default 1.5x", t.Ours, t.Yardstick, ProTarget);
    t = Alternating([&] { Ours(music, smProDefault, 1, third); }, [&] { RubberBand(music, 1, third); });
    table.Row("Pro default +3 st", t.Ours, t.Yardstick, ProTarget);
    for (const int mode : {smMonophonic, smSpeech}) {
      t = Alternating([&] { Ours(music, mode, 1.5, 1); }, [&] { SoundTouch(music, 1.5); });
      table.Row(std::string(ModeNames[mode]) + " 1.5x", t.Ours, t.Yardstick, TimeDomainTarget);
    }
    allGood = allGood && table.ExitCode() == EXIT_SUCCESS;
  }
  std::printf("%-34s %16s %12s   %s\n", "figure", "ours", "Rubber Band", "target");
  Sines();
  Clicks();
  Formants();
  return allGood ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
