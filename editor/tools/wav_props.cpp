/*
 * Turns the dialog's field texts into numbers and back, relates tempo, beats and length, and
 * applies edited properties to a sample. Number texts are trimmed and must parse to their last
 * character, or a default stands in. The tempo arithmetic works on plain numbers, while detection
 * runs on a copy of the sample. Applying takes two calls: PrepareWAVProps builds new audio in Work
 * and tells whether there is any, and CommitWAVProps needs that answer as Prepared.
 */
#include "editor/tools/wav_props.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "audio/engines/tempo_detector.h"

namespace orv {
namespace {

constexpr double SecondsPerMinute = 60;
constexpr double BarMs = 240000;  // one 4/4 bar at 1 BPM
constexpr double BeatsPerBar = 4;
constexpr double GuessMinBars = 0.75;
constexpr double ShortGuessBeats = 2;
// What a field shows of a tempo, a beat count or a fine tune: a thousandth of each is below hearing.
constexpr int FieldDecimals = 3;
constexpr double FieldFixedLimit = 1e6;

std::string_view Trimmed(std::string_view Text) {
  const auto first = Text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = Text.find_last_not_of(" \t");
  return Text.substr(first, last - first + 1);
}

}  // namespace

std::optional<double> ParseNumber(std::string_view Text) {
  Text = Trimmed(Text);
  // from_chars takes no leading plus, so one is dropped here: "+5" reads as 5.
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  if (Text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // Text left after the number makes the whole text invalid, so "120 bpm" gives none. from_chars
  // also accepts "inf" and "nan", which the last test turns away.
  if (error != std::errc() || end != Text.data() + Text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ParseNumber(std::string_view Text, double Default) { return ParseNumber(Text).value_or(Default); }

int ParseInteger(std::string_view Text, int Default) {
  Text = Trimmed(Text);
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // A fraction stops the parse early, so "44100.5" gives Default rather than 44100.
  if (Text.empty() || error != std::errc() || end != Text.data() + Text.size()) return Default;
  return value;
}

std::string FieldNumberText(double Value) {
  char text[32];
  if (std::fabs(Value) >= FieldFixedLimit) {
    std::snprintf(text, sizeof text, "%.6g", Value);
    return text;
  }
  std::snprintf(text, sizeof text, "%.*f", FieldDecimals, Value);
  std::string result = text;
  // The decimal point is still there at this step, so zeros of the whole part survive: "120.000"
  // becomes "120." and then "120". A small negative such as -0.0004 comes down to "-0" and is
  // shown as "0".
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') result.pop_back();
  return result == "-0" ? "0" : result;
}

std::string TNumberField::Show(double Value) {
  Value_ = Value;
  Text_ = FieldNumberText(Value);
  return Text_;
}

double TNumberField::Read(std::string_view Text, double Default) const {
  // 117.3913 is shown as "117.391"; while that text stands, the result is 117.3913.
  if (Value_ && Text == Text_) return *Value_;
  return ParseNumber(Text, Default);
}

double BeatsFromTempo(double Frames, double Tempo, int Rate) {
  return Rate > 0 ? Frames * Tempo / (Rate * SecondsPerMinute) : 0;
}

double TempoFromBeats(double Frames, double Beats, int Rate) {
  return Frames > 0 ? Rate * Beats * SecondsPerMinute / Frames : 0;
}

double QuickGuessBeats(double Frames, int Rate, double ProjectTempo) {
  double beats = BeatsPerBar;
  if (Frames >= 1 && ProjectTempo > 0) {
    const double bar = BarMs / ProjectTempo * Rate / 1000;
    const double bars = Frames / bar;
    // At 120 BPM and 44100 Hz a bar is 88200 frames. 70000 frames are 0.79 bars and round to one
    // bar, 4 beats; 60000 frames are 0.68 bars and give 2 beats.
    beats = bars >= GuessMinBars ? std::min(std::round(bars) * BeatsPerBar, GuessMaxBeats) : ShortGuessBeats;
  }
  const double tempo = TempoFromBeats(Frames, beats, Rate);
  return tempo < GuessTempoLow || tempo > GuessTempoHigh ? 0 : beats;
}

double FoldTempo(double Tempo, double Low) {
  // Only finite tempos fold: halving an infinite one would never end.
  if (!(Tempo > 1) || !std::isfinite(Tempo) || !(Low > 0)) return Tempo;
  // 174 with Low 75 halves once to 87, and 40 doubles to 80; 150 equals 2 Low and stays.
  if (Tempo > 2 * Low) {
    while (Tempo > 2 * Low) Tempo /= 2;
  } else {
    while (Tempo < Low) Tempo *= 2;
  }
  return Tempo;
}

double DetectTempoApart(TWAVSample& Sample, TTempoTrackerPtr Tracker) {
  TWAVSample copy;
  // The copy carries the sample's tempo, so that is what comes back when detection sets none.
  copy.Assign(Sample, saCopyData | saRate | saTempo);
  if (Tracker) {
    TTempoDetector(copy, std::move(Tracker)).Detect(0);
  } else {
    TTempoDetector(copy).Detect(0);
  }
  return copy.Tempo;
}

TWAVProps ReadWAVProps(const TWAVSample& Sample) {
  return TWAVProps{.Title = Sample.Title,
                   .Comment = Sample.Comment,
                   .Rate = Sample.SampleRate(),
                   .Resample = true,
                   .NumChans = Sample.NumChans(),
                   .Format = Sample.Format(),
                   .Tempo = Sample.Tempo,
                   .TempoSync = Sample.TempoSync,
                   .FineTune = Sample.FineTune,
                   .RootNote = Sample.RootNote,
                   .LowNote = Sample.LowNote,
                   .HighNote = Sample.HighNote};
}

bool PrepareWAVProps(TWAVSample& Sample, const TWAVProps& Props, TWAVSample& Work) {
  const int rate = std::clamp(Props.Rate, MinSampleRate, MaxSampleRate);
  const bool resample = Props.Resample && rate != Sample.SampleRate() && Sample.SampleRate() > 0;
  const bool convert = Props.NumChans != Sample.NumChans() || Props.Format != Sample.Format();
  if (!resample && !convert) return false;
  TWAVSample work;
  work.Assign(Sample, saCopyData | saRate | saLoop | saRegions);
  if (resample) work.SetSampleRate(rate, ResampleQuality);
  work.ConvertFormat(static_cast<std::uint8_t>(Props.NumChans), Props.Format, false, true);
  // The result is built in a local sample and handed over last, so an exception on the way leaves
  // Work as it was.
  Work.Assign(work, saMoveData | saRate | saLoop);
  Work.Regions.swap(work.Regions);
  return true;
}

void CommitWAVProps(TWAVSample& Sample, const TWAVProps& Props, TWAVSample& Work, bool Prepared) {
  if (Prepared) {
    Sample.Assign(Work, saMoveData | saRate);
    Sample.Loop = Work.Loop;
    Sample.Regions.swap(Work.Regions);
    Sample.Changed();
  }
  // Runs in both cases: audio that was only converted still has the old rate here, while resampled
  // audio already has the new one.
  Sample.SetSampleRate(std::clamp(Props.Rate, MinSampleRate, MaxSampleRate), 0);
  Sample.Title = Props.Title;
  Sample.Comment = Props.Comment;
  const double tempo = std::clamp(Props.Tempo, 0.0, MaxTempo);
  Sample.Tempo = tempo;
  Sample.TempoByLength = tempo != 0;
  Sample.TempoSync = Props.TempoSync;
  Sample.FineTune = Props.FineTune;
  Sample.RootNote = Props.RootNote;
  Sample.LowNote = Props.LowNote;
  Sample.HighNote = Props.HighNote;
}

}  // namespace orv
