// The arithmetic of the sample properties dialog: reading and writing its number fields, the tempo
// helpers (beats from a tempo and back, the length-based guess, folding into an octave range), and
// applying the edited values to a sample in two steps: the new audio built apart, then everything
// committed at once. Window-free; the user-interface thread calls it, the commit inside the playback
// lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "audio/dsp/mix_rate.h"
#include "audio/engines/tempo_binding.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// A rate typed in is held to those the system works at, so that the sample's later pastes and takes
// resample it by ratios that memory and time allow, and its saved images load again.
inline constexpr int MinSampleRate = MinSoundRate;
inline constexpr int MaxSampleRate = MaxSoundRate;
inline constexpr double MaxTempo = 960;
inline constexpr int ResampleQuality = 6;
// Quick guesses outside this tempo range give no beat count.
inline constexpr double GuessTempoLow = 30;
inline constexpr double GuessTempoHigh = 240;
inline constexpr double GuessMaxBeats = 256;

// The number a text holds ("." as the decimal separator, spaces around allowed), or none. A number
// that is not finite, or beyond what a double holds ("1e999"), is no number.
std::optional<double> ParseNumber(std::string_view Text);
double ParseNumber(std::string_view Text, double Default);
// An integer text in the range of int, or Default.
int ParseInteger(std::string_view Text, int Default);
// A number as a field shows it: at most 3 decimals, without trailing zeros ("120", "117.391"), and
// from a million on in the general format with 6 significant digits ("1.5e+07").
std::string FieldNumberText(double Value);

// A number field's value: the field shows it rounded, and while it still holds that text it reads
// back as the exact value, so that a field left as it was changes nothing.
class TNumberField {
 public:
  // The text for Value, remembered with it.
  std::string Show(double Value);
  // The exact value when Text is the one shown, else the number Text holds, else Default.
  double Read(std::string_view Text, double Default) const;

 private:
  std::optional<double> Value_;
  std::string Text_;
};

// Beats of Frames at Tempo and the sample's rate, and the tempo of Beats over Frames (0 without
// frames).
double BeatsFromTempo(double Frames, double Tempo, int Rate);
double TempoFromBeats(double Frames, double Beats, int Rate);
// The beat count of a selection that is taken to be whole bars of 4/4 at the project tempo: whole bars
// times 4 (at most 256) from three quarters of a bar on, 2 below that; 4 without frames. 0 when the
// tempo it gives lies outside 30..240 BPM.
double QuickGuessBeats(double Frames, int Rate, double ProjectTempo);
// A tempo above 1 halved or doubled into Low..2 Low by whole octaves; others as they are.
double FoldTempo(double Tempo, double Low);

// The tempo that detection finds in a copy of Sample (with Tracker, or the library's own without
// one), or Sample's tempo when it finds none. Sample itself is never touched, so playback never reads
// a passing value. Raises `EOutOfMemory` when the copy cannot be had.
double DetectTempoApart(TWAVSample& Sample, TTempoTrackerPtr Tracker = nullptr);

struct TWAVProps {
  std::string Title;
  std::string Comment;
  int Rate = 44100;
  bool Resample = true;
  int NumChans = 2;
  TSampleFormat Format = sfInt16;
  double Tempo = 0;
  bool TempoSync = false;
  double FineTune = 0;
  int RootNote = DefaultRootNote;
  int LowNote = 0;
  int HighNote = 127;
};

// The sample's values as the dialog shows them.
TWAVProps ReadWAVProps(const TWAVSample& Sample);

// The new audio for Props when the rate is resampled or the format changes: Work gets a copy of
// Sample's frames, loop and regions, resampled (quality 6) and converted (with normalising). False,
// and Work untouched, when the audio stays as it is. Raises `EOutOfMemory` when the result cannot be
// held or had; Sample is never touched.
bool PrepareWAVProps(TWAVSample& Sample, const TWAVProps& Props, TWAVSample& Work);
// Sample takes the prepared audio (when Prepared) and every value of Props; a rate that is not
// resampled only relabels. Allocates nothing for the audio.
void CommitWAVProps(TWAVSample& Sample, const TWAVProps& Props, TWAVSample& Work, bool Prepared);

}  // namespace orv
