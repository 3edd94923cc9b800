// The editable point envelope: points with a time, a value and the shape of the segment that leads to
// them, a decay point and a sustain loop; its editing operations, its ".fnv" state stream and its
// read-out. The editor frame, the envelopes over the audio and the tools' maps derive from it.
//
// An envelope belongs to the user-interface thread. The playback reads the envelopes over the audio
// on the audio thread only between the owner's update brackets, which hold the playback lock; reading
// (`StartRead`, `ReadStep`) allocates nothing and changes nothing but the caller's state.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/dsp/tension.h"
#include "platform/os/stream.h"

namespace orv {

// Curve: the type of the segment that ends at a point.
inline constexpr std::uint8_t pcSingleCurve = 0;
inline constexpr std::uint8_t pcDoubleCurve = 1;
inline constexpr std::uint8_t pcHold = 2;
inline constexpr std::uint8_t pcStairs = 3;
inline constexpr std::uint8_t pcDeleted = 255;  // marks a point that `PackPoints` removes

// Arp: the arpeggiator function of a point; kept and stored, not evaluated.
inline constexpr std::uint8_t paNone = 0;
inline constexpr std::uint8_t paPrevious = 1;
inline constexpr std::uint8_t paSame = 2;
inline constexpr std::uint8_t paNext = 3;

// Options: which switches the editor offers and which markers and point functions survive a load.
inline constexpr std::uint8_t eoTempoBased = 0x01;
inline constexpr std::uint8_t eoGlobal = 0x02;
inline constexpr std::uint8_t eoSustainLoop = 0x04;
inline constexpr std::uint8_t eoDecay = 0x08;
inline constexpr std::uint8_t eoArp = 0x10;
inline constexpr std::uint8_t eoAll = 0x1F;

// Sync: tempo-based time, and global rather than retriggered playing.
inline constexpr std::uint8_t SyncTempoBased = 0x01;
inline constexpr std::uint8_t SyncGlobal = 0x02;

// Enabled is a 32-bit Boolean.
inline constexpr std::int32_t EnvEnabled = -1;
inline constexpr std::int32_t EnvDisabled = 0;

// A marker (decay point, sustain loop start or end) that lies on no point.
inline constexpr int NoMarker = -1;

// Kind: what an envelope is; a stream of another kind is not loaded.
inline constexpr int EnvKindBase = 0;
inline constexpr int EnvKindMap = 3;
inline constexpr int EnvKindVolMap = 6;  // the envelopes over the audio
inline constexpr int EnvKindEQMap = 7;   // the equalizer's curve

// The end of the time range of an envelope that has no fixed range.
inline constexpr double UnboundedMaxTime = 2147483647.0;
// Two point times closer than this are the same time.
inline constexpr double PointTimeTolerance = 0x1p-24;

// The curve data derived from a point's Tension by `Changed`: the bent ramp of a single or double
// curve, or the steps of a stairs segment.
struct TMEnvCurveRec {
  TTension Curve;
  float Steps = 0;
  float StepSize = 0;
  float Offset = 0;
};

struct TMEnvPoint {
  double Delta = 0;   // time from the previous point (from 0 for point 0)
  float Value = 0;    // 0..1
  float Tension = 0;  // -1..1
  std::uint8_t Curve = pcSingleCurve;
  std::uint8_t Arp = paNone;
  std::uint8_t Spare[2] = {0, 0};  // stored, 0
  // Not stored. Weight scales a level offset in `PointValue`; nothing here derives another than 1.
  float Weight = 1;
  TMEnvCurveRec CurveRec;
};

using TMEnvPoints = std::vector<TMEnvPoint>;

// One reader's walk along the curve.
struct TMEnvState {
  int Stage = 0;     // 0 running, 1 at the start with point 0 at time 0, 9 past the last point
  int Index = 0;     // the point that the current segment leads to
  double Pos = 0;    // 0 <= Pos < 1 between steps
  double Speed = 0;  // segment fraction per time unit
  double StartValue = 0;
  double ValueDelta = 0;
  double LevelOffset = 0;
  double Value = 0;  // the reader's output
};

inline constexpr int StageRunning = 0;
inline constexpr int StageAtStart = 1;
inline constexpr int StageFinished = 9;

// What a stream operation came to. Every refusal leaves the envelope as it was.
enum class TFnvResult {
  Ok,
  OtherKind,     // a stream of another kind: 4 bytes read
  NewerVersion,  // 8 bytes read
  Truncated,     // the stream ended before the state did
  BadCount,      // fewer than one point
  BadNumber,     // a time, value or tension that is not finite
  BadMarker,     // a marker off the points, a loop start not before its end, an unknown Arp, or a
                 // curve that is the deletion mark
  TooLarge,      // more points than memory holds
  WriteFailed,   // the stream or file took fewer bytes than written
  NoFile,        // the file could not be opened or created
};

class TWAVSample;

class TCustomMEnvelope {
 public:
  TCustomMEnvelope();
  virtual ~TCustomMEnvelope() = default;
  TCustomMEnvelope(const TCustomMEnvelope&) = delete;
  TCustomMEnvelope& operator=(const TCustomMEnvelope&) = delete;

  // --- fields -----------------------------------------------------------------------------------
  double TimeScale = 1.0;
  std::uint8_t Options = eoAll;
  bool Bipolar = false;  // centred on 0.5 and read out minus 0.5; set through `SetBipolar`
  bool Clamp = true;     // values shifted by a level offset are clamped to 0..1
  TMEnvPoints Points;
  double MaxTime = UnboundedMaxTime;
  // The settings block, stored as it stands.
  std::uint8_t Sync = 0;
  std::uint8_t SyncSpare[3] = {0, 0, 0};  // stored, 0
  std::int32_t Enabled = EnvEnabled;
  int DecayPoint = NoMarker;
  int SustainLoopStart = NoMarker;
  int SustainLoopEnd = NoMarker;

  int Kind() const { return Kind_; }
  int Last() const { return static_cast<int>(Points.size()) - 1; }

  // --- state ------------------------------------------------------------------------------------
  // The markers go, one point (Delta 0, Value 0, Tension 0) remains. Constructors of classes that
  // replace it call it again, since a base constructor reaches only its own class's version.
  virtual void Clear();
  void SetBipolar(bool Value);
  // Derives the curve data; must follow every change of the points.
  virtual void Changed();
  // Point 0 never moves or goes.
  virtual bool CanMove(int Index) const;
  virtual bool CanDelete(int Index) const;

  // --- points -----------------------------------------------------------------------------------
  // These two and the time conversions do not call `Changed`; every other operation ends with it.
  void AddPoint(double Delta, float Value, float Tension);
  void ClearPoints();
  // The new point's index; it never goes before point 0, and after a point at the same time.
  int InsertPoint(double Time, float Value);
  // -1 when a point already lies at Time; else a point on the curve.
  int InsertPointAt(double Time);
  bool DeletePoint(int Index);
  // Slide moves the later points along; without it a point cannot pass the next one.
  void MovePoint(int Index, bool Slide, double Delta, float Value);
  // A start not before the end, or an index off the points, counts as no marker.
  void SetSustainLoop(int LoopStart, int LoopEnd);
  // Keeps the markers on their points after Count points were inserted (+1) or one deleted (-1) at
  // Index.
  void ShiftMarkers(int Index, int Count);
  void PackPoints();
  void RemoveRedundantPoints();
  void TrimToMaxTime();
  void Simplify(float Tolerance);
  void SmoothUp();
  // Rebuilds the envelope as the loudness of the sample; a sample without frames or rate leaves it
  // cleared.
  void AnalyzeSample(const TWAVSample& Sample);
  void Flip();
  double PointTime(int Index) const;
  int IndexAtTime(double Time) const;
  void ToAbsoluteTimes();
  void ToDeltaTimes();

  // --- the .fnv stream --------------------------------------------------------------------------
  // Writes or reads the state at the stream's position.
  virtual TFnvResult SaveRestore(TStream& Stream, bool Save);
  // Saving replaces the file only once the new one is complete; loading reads it without changing
  // it. Whatever fails leaves the envelope and the file as they were.
  TFnvResult SaveRestoreFile(const std::string& FileName, bool Save);

  // --- reading ----------------------------------------------------------------------------------
  float PointValue(int Index, float LevelOffset) const;
  virtual void StartRead(TMEnvState& State) const;
  virtual void ReadStep(TMEnvState& State, double Delta) const;
  double ValueAt(double Time) const;
  // Entry i holds the value at time i x Step; a Step <= 0 spreads the entries over 0..MaxTime.
  void Render(std::span<float> Values, double Step) const;

 protected:
  explicit TCustomMEnvelope(int Kind);

 private:
  const int Kind_;
};

}  // namespace orv
