#include "plugin/test_plug.h"

#include <bit>
#include <cstring>

#include "audio/dsp/mix_rate.h"
#include "audio/engines/stretch_binding.h"
#include "audio/engines/tempo_binding.h"
#include "audio/formats/rex.h"
#include "audio/formats/wav_writer.h"
#include "editor/frame/data_folder.h"
#include "editor/frame/editor_settings.h"
#include "platform/forms/application.h"
#include "plugin/mix_lock_scope.h"
#include "plugin/plug_info.h"
#include "plugin/plug_instances.h"
#include "plugin/plug_module.h"
#include "ui/base/mouse_capture.h"
#include "ui/base/quick_timers.h"
#include "ui/controls/quick_btn.h"

namespace orv {
namespace {

constexpr const char* ProductName = "Orvane";
constexpr const char* EngineFile = "Elastique.dll";
constexpr const char* RexFile = "REX Shared Library.dll";
constexpr const char* DataFolderName = "Data\\";
constexpr const char* SettingsKey = "Software\\Quorvex\\Shared\\Plugins\\Orvane";
constexpr int ResamplerQuality = 3;
// The longest text `GetName` writes, with its zero.
constexpr std::size_t HostNameBytes = 32;

// What the render's timings are in milliseconds.
constexpr unsigned RecPostMs = 200;
constexpr unsigned RecHoldMs = 1000;
constexpr unsigned PreRollMs = 100;
constexpr unsigned PlayBlockMs = 1;
// The speed smoother settles over half a second of playback blocks.
constexpr unsigned SpeedSmoothMs = 500;
constexpr double SpeedSmoothRatio = 0.999;

// Edits after which the info labels show something new.
constexpr TMEUpdate InfoLabelUpdates =
    MEUpdate_Waveform | MEUpdate_Format | MEUpdate_Selection | MEUpdate_Region;

}  // namespace

TTestPlug::TTestPlug(TPlugWord Tag_, TPellixPlugHost& Host, const TLinkFactory& Link)
    : TVclPellixPlug(Tag_, Host) {
  Info = &PlugInfo;
  Sample.SetFormat(DefaultNumChans, sfFloat32);
  Sample.ReadSlices = true;
  SoftwareName = ProductName;
  Resampler.SetQuality(ResamplerQuality);

  // The editor keeps its settings under the plug-in's key and finds its spectrum gradients, dialog
  // folders and undo files beside the library; an object linked into a program has no library folder.
  SetPlugRegKey(SettingsKey);
  if (!ModuleFolder().empty()) SetDataFolder(ModuleFolder() + DataFolderName);
  Link_ = Link(*this);
  for (int i = 0; i < PlugNumParams; ++i) ParamValues[static_cast<std::size_t>(i)] = Link_->ParamValue(i);
  ProcessAllParams();

  TMEnvEditorCore& editor = Editor();
  editor.OnBeginUpdate = [this](TMEnvEditorCore&, bool) { EditorBeginUpdate(); };
  editor.OnEndUpdate = [this](TMEnvEditorCore&, TMEUpdate ID) { EditorEndUpdate(ID); };
  editor.OnShowHint = [this](TMEnvEditorCore&, const std::string& Msg) { SendHintMsg(Msg.c_str()); };
  editor.OnDispatcher = [this](TMEnvEditorCore&, int ID, int, int Value) {
    return EditorDispatcher(ID, Value);
  };
  Link_->LoadSettings();
  SyncRecThreshold();
  editor.AttachSample(&Sample);

  TempoLibraryPath = HostFolder() + EngineFile;
  StretchLibraryPath = HostFolder() + EngineFile;
  RexLibraryPath = HostFolder() + RexFile;
}

TTestPlug::~TTestPlug() {
  // The window and its frame go first, while the sample they show is still here.
  Editor().AttachSample(nullptr);
  Link_.reset();
  // The process-wide pieces of the window layer and the engines go with the last instance, on this
  // thread, so that the library can be unloaded; the base then shuts the application down.
  if (PlugInstanceCount() == 1) {
    FinalizeButtonFX();
    FinalizeQuickTimers();
    FinalizeMouseCapture();
    UnloadRexLibrary();
    UnloadTempoLibrary();
    UnloadStretchLibrary();
  }
}

// ---- Host commands ---------------------------------------------------------------------------------

TPlugWord TTestPlug::DoDispatcher(TPlugWord ID, TPlugWord Index, TPlugWord Value) {
  switch (ID) {
    case PD_ShowEditor:
      ShowEditor(Value);
      break;
    case PD_SetHostFlags:
      HostNoMeter = (Value & PD_HostFlagNoMeters) != 0;
      UpdateMetering(true);
      break;
    case PD_SetSampleRate:
      // A rate that no device runs at would size the record blocks beyond memory and resample every
      // take without end; the last sound rate stays.
      if (IsSoundRate(Value)) SetSampleRate(static_cast<int>(Value));
      break;
    case PD_GetEditorSizeLimits:
      if (auto* limits = reinterpret_cast<RECT*>(Index))
        *limits = RECT{EditorMinWidth, EditorMinHeight, EditorMaxWidth, EditorMaxHeight};
      if (auto* step = reinterpret_cast<POINT*>(Value)) *step = POINT{EditorSizeStep, EditorSizeStep};
      break;
    case PD_SetMeterEnable:
      MeterEnabled = Value == 1;
      UpdateMetering(true);
      break;
    case PD_SetSongPlaying: {
      const TMixLockScope lock(Host());
      SongPlaying = Value == 1;
      break;
    }
    case PD_SongPosJump:
      if (GetRecordMode() == rmOnSongPlayback) {
        const TMixLockScope lock(Host());
        SongJumpPending = true;
      }
      break;
    case PD_SetTimeSignature:
      if (const auto* p = reinterpret_cast<const std::int32_t*>(Value))
        Editor().SetTimeSignature(p[0], p[1], p[2]);
      break;
    case PD_LoadSample:
      if (const auto* name = reinterpret_cast<const char*>(Value)) Link_->LoadSampleFile(name);
      break;
    case PD_SetTickInterval:
      if (Value >= 1 && Value <= INT32_MAX) SetTickInterval(static_cast<int>(Value));
      break;
    case PD_SetFocus:
      Link_->SetFocused(Value == 1);
      break;
    default:
      break;
  }
  return 0;
}

void TTestPlug::ShowEditor(TPlugWord Parent) {
  EditorHidden = Parent == 0;
  EditorHandle = Link_->ShowInHost(reinterpret_cast<HWND>(Parent));
  UpdateMetering(true);
}

// The render reads every value set here, so they change while it is kept out.
void TTestPlug::SetSampleRate(int Rate) {
  const TMixLockScope lock(Host());
  SetMixRate(Rate);
  RecPostFrames = static_cast<int>(MsToSamples(RecPostMs));
  RecHoldFrames = static_cast<int>(MsToSamples(RecHoldMs));
  PreRollFrames = static_cast<int>(MsToSamples(PreRollMs));
  BlockLen = std::max(static_cast<int>(MsToSamples(PlayBlockMs)), 1);
  BlockPos = 0;
  InitSmoother(SpeedSmoother, SmoothOnePole, static_cast<double>(MsToSamples(SpeedSmoothMs)) / BlockLen,
               SpeedSmoothRatio);
  ResetSmoother(SpeedState, 1.0);
  Speed = 1.0;
  Resampler.SetBlockSize(BlockLen);
}

void TTestPlug::SetTickInterval(int Ms) {
  TickMs = Ms;
  SetMeterTiming();
  SetFXInterval(static_cast<unsigned>(Ms));
}

void TTestPlug::UpdateMetering(bool Notify) {
  {
    const TMixLockScope lock(Host());
    Metering = !EditorHidden && !HostNoMeter && MeterEnabled;
  }
  Link_->Post(WM_METERING, Notify ? 1 : 0);
}

void TTestPlug::SetMeterTiming() { Link_->SetMeterTiming(TickMs); }

int TTestPlug::DoProcessEvent(int EventID, int EventValue, int Flags) {
  TVclPellixPlug::DoProcessEvent(EventID, EventValue, Flags);
  // The host passes the project tempo as the bits of a float.
  if (EventID == 0) {
    ProjectTempo = std::bit_cast<float>(EventValue);
    Editor().SetProjectTempo(ProjectTempo);
  }
  return 0;
}

int TTestPlug::DoProcessParam(int Index, int Value, int Flags) {
  if (Index < 0 || Index >= PlugNumParams) return Value;
  if (Flags & ppScaled) Value = Link_->FractionToValue(Index, Value);
  int& stored = ParamValues[static_cast<std::size_t>(Index)];
  if (Flags & ppStore) {
    stored = Value;
    // The action runs when the window handles the message, never inside the host's call.
    Link_->Post(Index == prmPlay ? WM_PLAYPARAM : WM_RECPARAM, Value);
  } else if (Flags & ppGet) {
    Value = stored;
  }
  if (Flags & ppUpdateControl) Link_->SetParamValue(Index, Value);
  return Value;
}

void TTestPlug::DoGetName(int Section, int Index, int, char* Name) {
  if (Section != 0 || !Name || Index < 0 || Index >= PlugNumParams) return;
  // The host passes no length: its buffer is known to take the parameters' hints, all below this.
  const std::string hint = Link_->ParamHint(Index).substr(0, HostNameBytes - 1);
  std::memcpy(Name, hint.c_str(), hint.size() + 1);
}

// ---- Window messages -------------------------------------------------------------------------------

bool TTestPlug::HandleMessage(unsigned Msg, TPlugWord WParam) {
  switch (Msg) {
    case WM_RECDATA:
      WMRecData();
      return true;
    case WM_RECPARAM:
      WMRecParam(WParam);
      return true;
    case WM_PLAYPARAM:
      WMPlayParam(WParam);
      return true;
    case WM_METERING:
      WMMetering(WParam);
      return true;
    default:
      return false;
  }
}

void TTestPlug::WMRecData() {
  RecDataPending.store(false);
  TransferRecordedData();
}

void TTestPlug::WMRecParam(TPlugWord Value) { SetRecording(Value > 0); }

void TTestPlug::WMPlayParam(TPlugWord Value) {
  PlayParamPending.store(false);
  // A stop while the user drags a new selection only forgets the position: playback goes on.
  if (Value <= 0 && Editor().IsSelecting()) {
    const TMixLockScope lock(Host());
    PlayPos = -1.0;
    return;
  }
  SetPlaying(Value > 0, false);
}

void TTestPlug::WMMetering(TPlugWord Value) {
  if (Value != 1 || Metering) return;
  PeakHoldL.store(-1);
  PeakHoldR.store(-1);
  SetMeterTiming();
}

// ---- Editor frame events ---------------------------------------------------------------------------

void TTestPlug::EditorBeginUpdate() { PlayLock().Enter(); }

void TTestPlug::EditorEndUpdate(TMEUpdate ID) {
  {
    // Leaves the lock however the restart ends.
    struct TLeave {
      TPlayLock& Lock;
      ~TLeave() { Lock.Leave(); }
    } leave{PlayLock()};
    if (Playing) SetPlaying(true, true);
  }
  if (ID & InfoLabelUpdates) Link_->UpdateInfoLabels();
}

int TTestPlug::EditorDispatcher(int ID, int Value) {
  switch (ID) {
    case MEDispatch_Play:
      Link_->PressPlay(Value > 0);
      break;
    case MEDispatch_Loop:
      Link_->PressLoop(Value > 0);
      break;
    case MEDispatch_NoAutoScroll:
      Link_->PressNoAutoScroll(Value == 0);
      break;
    case MEDispatch_StopRecording:
      StopRecording();
      break;
    case MEDispatch_ViewChanged:
      Link_->ViewChanged();
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace orv
