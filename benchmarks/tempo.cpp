// ./bench tempo: tempo detection of synthesised drum patterns from 70 to 174 BPM in several styles,
// with swing, a bass line, a noise floor and timing played slightly off the grid, each as a minute-long
// song with fills and a breakdown, and as one- and two-bar loops. A detected tempo counts when it is
// within 0.3 BPM of the pattern's, of half or of double it; it is in the right octave when it is the
// pattern's own. The time is that of the whole detection of a minute of stereo against SoundTouch's
// BPM detector on the same audio; the yardstick column of the accuracy rows is SoundTouch's.
#include <soundtouch/BPMDetect.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "audio/engines/tempo_detector.h"
#include "bench.h"
#include "host/engine/beat_tracker.h"

namespace orv {
namespace {

constexpr int Rate = 44100;
constexpr int StepsPerBar = 16;
constexpr double SongSeconds = 60.0;
constexpr double Tolerance = 0.3;  // BPM
constexpr double RightOctaveShare = 0.75;
constexpr double TimeTarget = 2.0;
constexpr double TwoPi = 2 * std::numbers::pi;

// One style: a bar of 16 steps per voice ('x' a hit, 'o' a soft one), its swing (the delay of the
// odd eighths or sixteenths, as a share of the step pair), and the tempos it is played at.
struct TStyle {
  const char* Name;
  const char* Kick;
  const char* Snare;
  const char* Hat;
  const char* OpenHat;
  const char* Bass;
  double Swing;
  bool SwingSixteenths;
  std::vector<double> Tempos;
};

const std::vector<TStyle> Styles = {
    {"rock",
     "x.......x.x.....",
     "....x.......x...",
     "x.x.x.x.x.x.x.x.",
     "................",
     "x.x.x.x.x.x.x.x.",
     0.0,
     false,
     {100, 120, 150}},
    {"house",
     "x...x...x...x...",
     "....x.......x...",
     "oooooooooooooooo",
     "..x...x...x...x.",
     "..x...x...x...x.",
     0.0,
     false,
     {122, 128}},
    {"hiphop",
     "x......x..x.....",
     "....x.......x...",
     "x.x.x.x.x.x.x.x.",
     "................",
     "x......x..x.....",
     0.3,
     false,
     {70, 88, 95}},
    {"dnb",
     "x.........x.....",
     "....x.......x...",
     "x.x.x.x.x.x.x.x.",
     "................",
     "x.........x.....",
     0.0,
     false,
     {165, 174}},
    {"funk",
     "x..x..x...x..x..",
     "....x..o.o..x..o",
     "xoxoxoxoxoxoxoxo",
     "................",
     "x..x..x...x..x..",
     0.2,
     true,
     {98, 108}},
    {"dembow",
     "x...x...x...x...",
     "...x..x....x..x.",
     "x.x.x.x.x.x.x.x.",
     "................",
     "x...x...x...x...",
     0.0,
     false,
     {95}},
    {"shuffle",
     "x.......x.......",
     "....x.......x...",
     "x.x.x.x.x.x.x.x.",
     "................",
     "x.x.x.x.x.x.x.x.",
     0.33,
     false,
     {80, 110}},
    {"break",
     "x.x.......xx....",
     "....x..o.o..x..o",
     "x.x.x.x.x.x.x.x.",
     "................",
     "x.........x.....",
     0.0,
     false,
     {136, 170}},
};

enum class TForm { Song, OneBar, TwoBars };
constexpr TForm Forms[] = {TForm::Song, TForm::OneBar, TForm::TwoBars};
const char* FormName(TForm form) {
  return form == TForm::Song ? "song" : form == TForm::OneBar ? "1 bar" : "2 bars";
}

class TSynth {
 public:
  TSynth(int frames, unsigned seed)
      : Left(static_cast<std::size_t>(frames)), Right(Left.size()), Random(seed) {}

  void Kick(double at, double level) {
    double phase = 0;
    Render(at, 0.45, 0.0, [&](double t) {
      phase += TwoPi * (48.0 + 110.0 * std::exp(-t / 0.025)) / Rate;
      return level * 0.9 * std::sin(phase) * std::exp(-t / 0.22);
    });
  }
  void Snare(double at, double level) {
    double last = 0;
    Render(at, 0.3, 0.1, [&](double t) {
      const double noise = Noise(), bright = noise - 0.6 * last;
      last = noise;
      return level *
             (0.45 * bright * std::exp(-t / 0.07) + 0.35 * std::sin(TwoPi * 185.0 * t) * std::exp(-t / 0.05));
    });
  }
  void Hat(double at, double level, double decay) {
    double last = 0;
    Render(at, decay * 6, 0.3, [&](double t) {
      const double noise = Noise(), high = noise - last;
      last = noise;
      return level * 0.16 * high * std::exp(-t / decay);
    });
  }
  void Bass(double at, double length, double hz, double level) {
    Render(at, length, -0.1, [&](double t) {
      const double shape = std::min(1.0, t / 0.006) * std::exp(-t / 0.4) * std::min(1.0, (length - t) / 0.01);
      const double w = TwoPi * hz * t;
      return level * 0.35 * shape * (std::sin(w) + 0.4 * std::sin(2 * w) + 0.2 * std::sin(3 * w));
    });
  }
  void Floor(double level) {
    double state = 0;
    for (std::size_t i = 0; i < Left.size(); ++i) {
      state = 0.97 * state + 0.03 * Noise();
      Left[i] += static_cast<float>(level * (state * 4 + 0.3 * Noise()));
      Right[i] += static_cast<float>(level * (state * 4 + 0.3 * Noise()));
    }
  }
  double Jitter(double seconds) { return std::normal_distribution<double>(0.0, seconds)(Random); }
  double Vary(double spread) { return 1.0 + std::uniform_real_distribution<double>(-spread, spread)(Random); }

  std::vector<float> Left, Right;

 private:
  double Noise() { return std::uniform_real_distribution<double>(-1.0, 1.0)(Random); }
  template <typename Voice>
  void Render(double at, double seconds, double pan, Voice&& voice) {
    const auto first = static_cast<long>(std::lround(at * Rate));
    const auto count = static_cast<long>(seconds * Rate);
    for (long i = std::max(0L, -first); i < count && first + i < static_cast<long>(Left.size()); ++i) {
      const double v = voice(static_cast<double>(i) / Rate);
      Left[static_cast<std::size_t>(first + i)] += static_cast<float>(v * (1 - pan));
      Right[static_cast<std::size_t>(first + i)] += static_cast<float>(v * (1 + pan));
    }
  }
  std::mt19937 Random;
};

constexpr double BassNotes[] = {55.0, 55.0, 65.4, 49.0, 55.0, 73.4, 61.7, 49.0};

// Renders a style at a tempo: a song of a minute, or a loop of whole bars exactly that long.
std::unique_ptr<TWAVSample> Render(const TStyle& style, double tempo, TForm form, unsigned seed) {
  const double beat = 60.0 / tempo, step = beat / 4, bar = beat * 4;
  const int bars = form == TForm::Song ? static_cast<int>(SongSeconds / bar) : form == TForm::OneBar ? 1 : 2;
  const int frames = form == TForm::Song ? static_cast<int>(SongSeconds * Rate)
                                         : static_cast<int>(std::lround(bars * bar * Rate));
  TSynth synth(frames, seed);
  const bool song = form == TForm::Song;
  const double jitter = song ? 0.004 : 0.002;
  for (int b = 0; b < bars; ++b) {
    const bool breakdown = song && b % 16 >= 12 && b % 16 < 14;  // two bars of bass alone
    const bool fill = song && b % 8 == 7;
    for (int s = 0; s < StepsPerBar; ++s) {
      const bool odd = style.SwingSixteenths ? s % 2 == 1 : s % 4 == 2;
      const double swing = odd ? style.Swing * (style.SwingSixteenths ? step : 2 * step) : 0.0;
      const double at = b * bar + s * step + swing + synth.Jitter(jitter);
      const auto hit = [&](const char* voice) { return voice[s] == 'x' ? 1.0 : voice[s] == 'o' ? 0.4 : 0.0; };
      if (const double v = hit(style.Bass); v > 0)
        synth.Bass(at, step * 1.8, BassNotes[(b * 2 + s / 8) % 8], v * synth.Vary(0.1));
      if (breakdown) continue;
      if (const double v = hit(style.Kick); v > 0) synth.Kick(at, v * synth.Vary(0.15));
      const double snare = fill && s >= 12 ? 0.7 : hit(style.Snare);
      if (snare > 0) synth.Snare(at, snare * synth.Vary(0.2));
      if (const double v = hit(style.Hat); v > 0) synth.Hat(at, v * synth.Vary(0.25), 0.025);
      if (const double v = hit(style.OpenHat); v > 0) synth.Hat(at, v * synth.Vary(0.2), 0.12);
    }
  }
  synth.Floor(0.01);
  auto sample = std::make_unique<TWAVSample>(2, sfFloat32, frames, true);
  sample->SetSampleRate(Rate, 0);
  const std::span<float> values = sample->WritableValues<float>();
  for (int i = 0; i < frames; ++i) {
    values[2 * static_cast<std::size_t>(i)] = synth.Left[static_cast<std::size_t>(i)];
    values[2 * static_cast<std::size_t>(i) + 1] = synth.Right[static_cast<std::size_t>(i)];
  }
  return sample;
}

double Ours(TWAVSample& sample) {
  sample.Tempo = 0.0;
  TTempoDetector detector(sample,
                          TTempoTrackerPtr(CreateBeatTrackerObject(sample.SampleRate(), sample.NumChans())));
  detector.Detect(0);
  return sample.Tempo;
}

// SoundTouch's detector on the sample; a loop is given as many times over as makes 20 seconds, as
// it has no feed of its own.
double Theirs(const TWAVSample& sample) {
  soundtouch::BPMDetect detect(sample.NumChans(), sample.SampleRate());
  const std::span<const float> values = sample.Values<float>();
  const int repeats = std::max(1, static_cast<int>(std::ceil(20.0 * sample.SampleRate() / sample.Length())));
  for (int r = 0; r < repeats; ++r) detect.inputSamples(values.data(), sample.Length());
  return detect.getBpm();
}

// 0 when wrong, 1 when right at half or double, 2 when right.
int Verdict(double found, double tempo) {
  if (std::fabs(found - tempo) <= Tolerance) return 2;
  return std::fabs(found - tempo / 2) <= Tolerance || std::fabs(found - tempo * 2) <= Tolerance ? 1 : 0;
}

int Run() {
  int cases = 0, within = 0, right = 0, theirsWithin = 0, theirsRight = 0;
  std::printf("%-8s %7s %-7s %9s %9s\n", "style", "tempo", "form", "ours", "SoundTouch");
  for (const TStyle& style : Styles) {
    for (const double tempo : style.Tempos) {
      for (const TForm form : Forms) {
        const auto sample =
            Render(style, tempo, form, static_cast<unsigned>(tempo * 10) + static_cast<unsigned>(form));
        const double ours = Ours(*sample), theirs = Theirs(*sample);
        const int mine = Verdict(ours, tempo), yard = Verdict(theirs, tempo);
        ++cases;
        within += mine > 0, right += mine == 2, theirsWithin += yard > 0, theirsRight += yard == 2;
        std::printf("%-8s %7.1f %-7s %9.3f %9.3f%s\n", style.Name, tempo, FormName(form), ours, theirs,
                    mine == 0   ? "  MISSED"
                    : mine == 1 ? "  octave"
                                : "");
      }
    }
  }
  std::printf("\n");
  bench::Table table;
  // A minute of the first style at 120 BPM, timed by turns.
  const auto song = Render(Styles[0], 120, TForm::Song, 1);
  std::vector<double> mine, yard;
  for (int round = 0; round < 7; ++round) {
    const double a = bench::Seconds([&] { Ours(*song); });
    const double b = bench::Seconds([&] { Theirs(*song); });
    if (round > 0) mine.push_back(a), yard.push_back(b);
  }
  table.Row("time, a minute stereo", bench::Median(mine), bench::Median(yard), TimeTarget);
  const auto share = [&](int n) { return static_cast<double>(n) / cases; };
  const bool allWithin = within == cases, octaves = share(right) >= RightOctaveShare;
  std::printf("%-24s %14.2f %14.2f %7s %8s %s\n", "within 0.3 BPM (x1/2/2)", share(within),
              share(theirsWithin), "", "= 1.00", allWithin ? "ok" : "SHORT");
  std::printf("%-24s %14.2f %14.2f %7s %8s %s\n", "right octave", share(right), share(theirsRight), "",
              ">= 0.75", octaves ? "ok" : "SHORT");
  return table.ExitCode() == EXIT_SUCCESS && allWithin && octaves ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
