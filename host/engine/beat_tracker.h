// The beat tracker of the engine library. Audio is reduced on the way in to an onset envelope: the
// rise of the log-magnitude spectrum from one short frame to the next, a few hundred values a
// second. The tempo is the pulse whose multiples the envelope repeats at best, at the octave that
// best joins that fit with a preference for middle tempos; the beats are the path of onsets that
// keeps closest to that pulse, and the tempo at each beat is the slope of the beats around it.
//
// Threads: one tracker belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/engines/tempo_binding.h"

namespace orv {

// What the analysis is given: the envelope and how many of its values make a second.
struct TOnsetTrack {
  std::span<const float> Envelope;
  double Rate = 0.0;
};

// Tempos the analysis considers, in BPM.
struct TTempoRange {
  double Lowest = 40.0;
  double Highest = 240.0;
};

// The envelope as both analyses read it: its slow baseline taken away, and lightly smoothed so
// that onsets a few milliseconds off their place still line up.
std::vector<float> PulseEnvelope(const TOnsetTrack& track);

// The tempo of the envelope's pulse in BPM; 0 when it shows none.
double EstimateTempo(const TOnsetTrack& track, TTempoRange range);

// A beat of the analysis: its place in envelope values (fractional), and the tempo there.
struct TTrackedBeat {
  double Position = 0.0;
  double Tempo = 0.0;
};

// The beats that follow a pulse of that tempo through the envelope; none when the envelope is flat
// or fewer than a few beats remain.
std::vector<TTrackedBeat> TrackBeats(const TOnsetTrack& track, double tempo);

// The onset envelope of mono audio, made as the audio comes.
class TOnsetEnvelope {
 public:
  explicit TOnsetEnvelope(int sampleRate);
  ~TOnsetEnvelope();
  TOnsetEnvelope(const TOnsetEnvelope&) = delete;
  TOnsetEnvelope& operator=(const TOnsetEnvelope&) = delete;

  void Add(std::span<const float> mono);
  // The audio that follows is not the continuation of what came before (a loop fed again): frames
  // across the join count no onset, and the first frame after it is compared with the last frame
  // before, so the join's click is no beat while a hit at the loop's start still is.
  void MarkJoin();
  std::span<const float> Values() const { return Values_; }
  // Envelope values per second.
  double Rate() const { return Rate_; }
  // The audio frame where the onsets of envelope value Position came in.
  double FrameAt(double position) const;

 private:
  struct TSpectrum;
  void Analyse(bool acrossJoin);

  int Step_;  // input frames averaged into one analysed value
  int Hop_;
  int Size_;
  double Rate_;
  float Pending_ = 0.0f;  // the sum of the input frames of a value not complete yet
  int PendingCount_ = 0;
  std::vector<float> Input_;   // the analysed values not yet passed by a whole hop
  std::int64_t Consumed_ = 0;  // analysed values of the stream before Input_
  std::vector<std::int64_t> Joins_;
  std::vector<float> Window_;
  std::vector<float> Frame_;
  std::vector<float> Previous_;  // the last frame's compressed magnitudes
  std::vector<float> Values_;
  std::unique_ptr<TSpectrum> Spectrum_;
};

// The tracker behind the library's object.
class TBeatTracker {
 public:
  TBeatTracker(int sampleRate, int channels);

  // Frames of planar audio, one plane per channel.
  void Process(const float* const* planes, int frames);
  // The feed reached the end of the audio; when it goes on, it starts the audio again.
  void EndOfInput() { Onsets_.MarkJoin(); }
  // True once enough audio was heard to tell a tempo, or that there is none.
  bool HasEstimate();
  double Estimate() const { return Estimate_; }
  // Tracks the beats through everything fed.
  void Finish(double lowestTempo);
  int BeatCount() const { return static_cast<int>(Beats_.size()); }
  // Beat Index; false when there is none.
  bool Beat(int index, TTempoBeat& beat) const;

  int SampleRate() const { return SampleRate_; }
  int Channels() const { return Channels_; }

 private:
  int SampleRate_;
  int Channels_;
  TOnsetEnvelope Onsets_;
  std::vector<float> Mono_;
  bool Estimated_ = false;
  double Estimate_ = 0.0;
  std::vector<TTempoBeat> Beats_;
};

// A new tracker object with the library's table of operations; null for a rate or channel count it
// cannot work with. The object frees itself through its Release entry.
ITempoTracker* CreateBeatTrackerObject(int sampleRate, int channels);

}  // namespace orv
