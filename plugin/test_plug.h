// `TTestPlug`: the plug-in object that `CreatePlugInstance` hands the host. It owns the edited sample,
// the record buffer and the hand-over sample, the playback resampler with its speed smoother and
// envelope readers, the recording and metering state, and the editor window through `TPlugEditorLink`.
//
// Threads: `DoRenderEffect` runs on the host's audio thread; it only tries the playback lock, calls no
// window (it posts messages through the link), and in steady playing and recording touches no heap.
// Everything else runs on the user-interface thread. What both threads share is changed on the
// user-interface thread only under the host's mix lock (which keeps the render out) or the playback
// lock, or is a `std::atomic`.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "audio/dsp/smoother.h"
#include "audio/dsp/stereo_matrix.h"
#include "audio/envelope/envelope.h"
#include "audio/sample/resampler.h"
#include "audio/sample/sample_block.h"
#include "audio/sample/wav_sample.h"
#include "editor/frame/env_editor_core.h"
#include "plugin/vcl_plug.h"

namespace orv {

// Messages that carry work from the render and from the host's parameter calls to the window's
// message loop; lParam is 0 in all four.
inline constexpr unsigned WM_RECDATA = 0x54D;    // recorded audio waits; wParam 0
inline constexpr unsigned WM_RECPARAM = 0x54E;   // wParam: the Record value
inline constexpr unsigned WM_PLAYPARAM = 0x54F;  // wParam: the Play value (0 at the end of a play)
inline constexpr unsigned WM_METERING = 0x550;   // wParam: 1 when the meter must be re-timed

// Record modes.
inline constexpr int rmImmediately = 0;
inline constexpr int rmOnInput = 1;
inline constexpr int rmOnInputPauses = 2;
inline constexpr int rmOnSongPlayback = 3;

// Speeds of magnitude at or below this count as paused.
inline constexpr double TinyValue = 1.0 / (1 << 24);

// The smallest and largest editor panel, and its size steps.
inline constexpr int EditorMinWidth = 392;
inline constexpr int EditorMinHeight = 196;
inline constexpr int EditorMaxWidth = 3000;
inline constexpr int EditorMaxHeight = 2000;
inline constexpr int EditorSizeStep = 2;

class TTestPlug;

// The playback and recording options that the window's buttons and selectors show.
struct TPlugOptions {
  int RecordMode = rmOnInput;
  bool RecReset = false;
  bool Loop = false;
  bool Mute = false;
  bool NoAutoScroll = false;
  int MaxMinutes = 0;
};

// What the plug-in object asks of its editor window. The window implements it; `Post` may be called
// from any thread and must neither wait nor allocate; everything else is user-interface thread only.
class TPlugEditorLink {
 public:
  virtual ~TPlugEditorLink() = default;

  // The editor frame, attached to the edited sample for the object's whole life.
  virtual TMEnvEditorCore& Editor() = 0;
  // Posts one of the four messages above to the window; the window hands it to
  // `TTestPlug::HandleMessage`.
  virtual void Post(unsigned Msg, TPlugWord WParam) = 0;

  // The panel goes into the host's window Parent, or back into its own form for 0; its handle after.
  virtual HWND ShowInHost(HWND Parent) = 0;
  virtual void SetFocused(bool Focused) = 0;

  // The controls of the two parameters: value, value from a fraction of 65536 of their range, long
  // hint, and a value set without firing their change.
  virtual int ParamValue(int Index) const = 0;
  virtual int FractionToValue(int Index, int Fraction) const = 0;
  virtual std::string ParamHint(int Index) const = 0;
  virtual void SetParamValue(int Index, int Value) = 0;

  // Buttons pressed as the user presses them (their clicks fire).
  virtual void PressPlay(bool Down) = 0;
  virtual void PressLoop(bool Down) = 0;
  virtual void PressNoAutoScroll(bool Down) = 0;
  // The frame's view mode or scroller side changed.
  virtual void ViewChanged() = 0;

  // A take started (editing off, `RecBtn` down) or ended (editing back, the buttons' reveal again).
  virtual void ShowRecording(bool Recording) = 0;
  // After recorded audio went into the sample: the view shows the last Seconds while recording, the
  // whole sample after.
  virtual void PlaceRecordedView(bool Recording, double Seconds) = 0;
  virtual void UpdateInfoLabels() = 0;
  // Whether a modal dialog is open: a take never starts then.
  virtual bool ModalShown() const = 0;
  // The options as a restored state set them, shown on their controls without firing their events.
  virtual void ShowOptions(const TPlugOptions& Options) = 0;
  // Reads the editor's settings; the object calls it once, before it attaches its sample.
  virtual void LoadSettings() = 0;

  // The meter: its timing from the host's tick, and the peak holds put on it (each then -1).
  virtual void SetMeterTiming(int TickMs) = 0;
  virtual void ShowPeaks(float Left, float Right) = 0;
  // Autoscroll to the play position.
  virtual void ScrollToTime(bool Center, double Time) = 0;
  // Loads a sample file at the host's request.
  virtual void LoadSampleFile(const std::string& FileName) = 0;
};

class TTestPlug final : public TVclPellixPlug {
 public:
  // Link makes the window.
  using TLinkFactory = std::function<std::unique_ptr<TPlugEditorLink>(TTestPlug& Plug)>;
  TTestPlug(TPlugWord Tag, TPellixPlugHost& Host, const TLinkFactory& Link);
  ~TTestPlug() override;

  TPlugEditorLink& Link() const { return *Link_; }
  TMEnvEditorCore& Editor() const { return Link_->Editor(); }
  TWAVSample& GetSample() { return Sample; }

  // The window's message handlers: the four messages, and whether Msg was one of them.
  bool HandleMessage(unsigned Msg, TPlugWord WParam);
  void WMRecData();
  void WMRecParam(TPlugWord Value);
  void WMPlayParam(TPlugWord Value);
  void WMMetering(TPlugWord Value);

  // ---- Playback (user-interface thread) ---------------------------------------------------------
  void SetPlaying(bool Play, bool Restart);
  bool IsPlaying() const { return Playing; }
  void SetScrubSpeed(double Speed, bool Start);
  void SetLoop(bool Value);
  void SetMute(bool Value);
  void SetNoAutoScroll(bool Value) { NoAutoScroll = Value; }
  double GetPlayPos() const { return PlayPos; }

  // ---- Recording (user-interface thread) --------------------------------------------------------
  void SetRecording(bool On);
  bool IsRecording() const { return Recording; }
  void StopRecording();
  void TransferRecordedData();
  void SetRecordMode(int Mode);
  int GetRecordMode() const { return RecordMode.load(std::memory_order_relaxed); }
  void SetRecReset(bool Value) { RecReset.store(Value, std::memory_order_relaxed); }
  void SetMaxMinutes(int Minutes);
  int GetRecordPos() const { return RecordPos; }
  // The editor's noise threshold, linear, which the record modes that wait for input compare with.
  void SetNoiseThreshold(float Level);

  // ---- Metering -----------------------------------------------------------------------------------
  void UpdateMetering(bool Notify);
  void SetMeterTiming();
  bool IsMetering() const { return Metering; }

 protected:
  TPlugWord DoDispatcher(TPlugWord ID, TPlugWord Index, TPlugWord Value) override;
  void DoIdle() override;
  void DoSaveRestoreState(IStream* Stream, bool Save) override;
  void DoGetName(int Section, int Index, int Value, char* Name) override;
  int DoProcessEvent(int EventID, int EventValue, int Flags) override;
  int DoProcessParam(int Index, int Value, int Flags) override;
  void DoRenderEffect(const float* Source, float* Dest, int Length) override;

 private:
  // Frames that a song-position jump marks in one hand-over; more are dropped.
  static constexpr int MaxPendingJumps = 64;

  // The audio thread's record buffer: stereo float frames in a block that the user-interface thread
  // replaces at every hand-over, so that appending stays inside it.
  struct TRecordBuffer {
    TSampleBlock Block;
    int Length = 0;  // frames waiting
    int Capacity = 0;
    int Held = 0;  // the first frames waiting, recorded before a pause began: they belong to the take
    std::array<int, MaxPendingJumps> Jumps{};  // frames of "Song jump" markers
    int JumpCount = 0;
    bool OutOfMemory = false;  // the block could not grow: the take ends at the next hand-over
  };

  void SetSampleRate(int Rate);
  void SetTickInterval(int Ms);
  void ShowEditor(TPlugWord Parent);

  // Editor frame events.
  void EditorBeginUpdate();
  void EditorEndUpdate(TMEUpdate ID);
  int EditorDispatcher(int ID, int Value);

  // Render steps.
  void RecordInput(const float* Source, int Length);
  void RenderPlayback(float* Dest, int Length);
  void MeasureOutput(const float* Source, const float* Dest, int Length);

  // Recording steps.
  void ResetRecordBuffer();
  void SyncRecThreshold();
  // A take asked for that cannot start is shown as not running.
  void RefuseTake();
  // A fresh block for the next hand-over (user-interface thread, under the mix lock); false when
  // memory is short.
  bool RenewRecordBlock();
  int RecordBlockFrames() const;
  bool AppendRecorded(const float* Source, int Length);
  void KeepPreRoll();
  void FirstTakeData();
  void PasteTake();
  void EndTakeForMemory();
  void FinishTake();

  std::unique_ptr<TPlugEditorLink> Link_;

  std::array<int, PlugNumParams> ParamValues{};
  TWAVSample Sample;
  TResampler Resampler;
  double PlayPos = -1.0;
  std::atomic<double> TargetSpeed{1.0};
  double Speed = 0;
  TSmootherState SpeedState{};
  TSmoother SpeedSmoother{};
  float OutPeak = 0;
  float ShownLevel = 0;
  std::array<TMEnvState, 3> EnvStates{};
  TStereoMatrix TargetMatrix{};
  double EnvTime = 0;
  int BlockPos = 0;
  int BlockLen = 0;
  bool Playing = false;
  // The first start jumps to its gains as every later one does, instead of fading in from none.
  bool EnvReset = true;
  bool EnvAtDefault = true;  // the envelopes over the audio change nothing

  TRecordBuffer RecBuffer;
  TWAVSample TransferSample;
  int RecPostFrames = 0;
  int RecordPos = 0;
  int SilenceCountdown = 0;
  int RecHoldFrames = 0;
  int PreRollFrames = 0;
  bool Recording = false;
  bool TakeHasData = false;     // the running take's undo step and reset are done
  bool EditingEnabled = true;   // the editor as last switched for the take state
  float ProjectTempo = 120.0f;  // the host's tempo, which a reset sample takes
  std::atomic<int> RecordMode{rmOnInput};
  std::atomic<bool> RecReset{false};
  std::atomic<int> MaxMinutes{0};
  // The editor's noise threshold as the render reads it: the editor's own value is no atomic, and
  // its commands change it too, so the copy follows it at every take's start and idle tick.
  std::atomic<float> RecThreshold{0.02f};
  bool Loop = false;
  bool Mute = false;
  bool NoAutoScroll = false;
  int TickMs = 0;
  bool HostNoMeter = false;
  bool EditorHidden = false;
  bool MeterEnabled = false;
  bool SongPlaying = false;
  bool Metering = false;
  bool SongJumpPending = false;
  std::atomic<float> PeakHoldL{0};
  std::atomic<float> PeakHoldR{0};
  // The guards of the two messages that the render posts: at most one of each waits.
  std::atomic<bool> RecDataPending{false};
  std::atomic<bool> PlayParamPending{false};
};

}  // namespace orv
