// The plug-in's editor window. Its one child, `SynthPanel`, is what a host shows: it holds the editor
// frame and above it the transport, the recording options, the info line, the level meter, the menu
// buttons and the shortcut buttons. The window lays out the shortcut buttons for the panel's width,
// reveals them one by one, maps the keyboard while the panel has the focus, and is the plug-in
// object's link to its window: the four plug-in messages arrive at the form's window procedure.
//
// User-interface thread only, except `Post`, which the audio thread may call.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "editor/frame/env_editor.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "plugin/test_plug.h"
#include "ui/controls/labels.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/selectors.h"
#include "ui/controls/wallpaper.h"
#include "ui/controls/wheels.h"
#include "ui/scopes/volumeter.h"

namespace orv {

class TSynthResModule;

// The panel size that a new instance starts with: the last one any window had, 0 before.
extern int LastPanelWidth;
extern int LastPanelHeight;

// The design size of the panel and the height of the controls' strip above the frame.
inline constexpr int SynthDesignWidth = 720;
inline constexpr int SynthDesignHeight = 290;
inline constexpr int SynthTopHeight = 119;

// The entries of `ShortcutBtns`: the nine menu buttons, then the fifteen shortcut buttons.
inline constexpr int MenuBtnCount = 9;
inline constexpr int ShortcutBtnCount = 15;
inline constexpr int AllBtnCount = MenuBtnCount + ShortcutBtnCount;
// Waiting ticks of the reveal before the first button flashes.
inline constexpr int AnimWaitTicks = 8;
// `ScrubSpeed` while no scrub drag runs.
inline constexpr double NoScrub = 100;

// A button whose mouse area may differ from its bounds: the shortcut buttons react over their whole step.
class TAreaQuickBtn : public TQuickBtn {
 public:
  void SetMouseArea(const TRect& R) {
    FixedClientRect = true;
    ClientRectRef() = R;
  }
};

// The record-mode selector, whose mouse area reaches past its cells.
class TAreaSelector : public TSelector {
 public:
  void SetMouseArea(const TRect& R) {
    Area_ = R;
    HasArea_ = true;
    CalcClientRect();
  }

 protected:
  void CalcClientRect() override {
    TSelector::CalcClientRect();
    if (HasArea_) ClientRectRef() = Area_;
  }

 private:
  TRect Area_;
  bool HasArea_ = false;
};

class TSynthEditorForm final : public TForm, public TPlugEditorLink {
 public:
  explicit TSynthEditorForm(TTestPlug& Plug);
  ~TSynthEditorForm() override;

  // The window of the plug-in object whose window holds Control, or null.
  static TTestPlug* PlugOfControl(const TControl& Control);

  TWPControlForm SynthPanel;
  TMEnvEditor WAVEditor;
  TQuickBtn LoopBtn, PlayBtn, RecBtn;
  TAreaSelector RecModeSel;
  TQuickBtn RecResetBtn;
  TDigiWheel RecMaxTimeSelect;  // its mouse area reaches past its two digits on every side
  TQuickBtn FileMenuBtn, FormatMenuBtn, EditMenuBtn, ToolsMenuBtn, RegionsMenuBtn, ViewMenuBtn, SnapMenuBtn,
      SelectMenuBtn, ZoomMenuBtn;
  TAreaQuickBtn UndoBtn, NormalizeBtn, TrimNoiseBtn, FadeInBtn, FadeOutBtn, StretchBtn, ScriptBtn, ReverbBtn,
      BlurBtn, EqualizeBtn, AddMarkerBtn, SliceUpBtn, TuneLoopBtn, SaveAsBtn, DragBtn;
  TQuickLabel SmpRateLabel, FormatLabel, NumChansLabel, NameLabel, SelLabel;
  TWAVVolumeter MasterMeter;
  TQuickBtn LogoBtn, ScrubBtn, VisBtn, NoAutoScrollBtn, MuteBtn;
  TTimer AnimTimer;

  TTestPlug& PlugIn;
  std::array<TCustomSelector*, PlugNumParams> ParamControls{};
  std::array<TQuickBtn*, AllBtnCount> ShortcutBtns{};
  int AnimStep = -AnimWaitTicks;
  double SelAnchor = -1;
  double ScrubSpeed = NoScrub;

  // ---- Handlers ---------------------------------------------------------------------------------
  void SynthPanelResize();
  void SynthPanelKeyDown(WORD& Key, TShiftState Shift);
  void SynthPanelKeyUp(WORD& Key, TShiftState Shift);
  void AnimTimerTimer();
  // Starts the reveal with Wait ticks before the first button, each tick Interval ms.
  void StartReveal(int Wait, unsigned Interval);
  void CutoffWheelChange(TCustomSelector& Control);
  void LoopBtnClick();
  // After the frame's own handler: the control that drops the menu shows its part of it.
  void WAVEditorWAVOptionsMenuPopup();
  // The level of a meter row, 0..1, growing exponentially from the bottom.
  float MeterYToLevel(int Y) const;
  // A shortcut of the frame's menu, with the items' states brought up to date first; true when one ran.
  bool SynthPanelShortCut(WORD Key, TShiftState Shift);
  // The scrub drag: the speed follows the pointer's horizontal travel from the press point.
  void ScrubBtnMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void ScrubBtnMouseMove();
  void ScrubBtnMouseUp(TMouseButton Button);
  // The drag-out of the sample, once the pointer has travelled the system's drag distance.
  void DragBtnMouseDown(TMouseButton Button, int X, int Y);
  void DragBtnMouseMove(int X, int Y);

  // ---- The plug-in object's link ----------------------------------------------------------------
  TMEnvEditorCore& Editor() override { return WAVEditor; }
  void Post(unsigned Msg, TPlugWord WParam) override;
  HWND ShowInHost(HWND Parent) override;
  void SetFocused(bool Focused) override;
  int ParamValue(int Index) const override;
  int FractionToValue(int Index, int Fraction) const override;
  std::string ParamHint(int Index) const override;
  void SetParamValue(int Index, int Value) override;
  void PressPlay(bool Down) override { PlayBtn.SetDownEx(Down, true); }
  void PressLoop(bool Down) override { LoopBtn.SetDownEx(Down, true); }
  void PressNoAutoScroll(bool Down) override { NoAutoScrollBtn.SetDownEx(Down, true); }
  void ViewChanged() override;
  void ShowRecording(bool Recording) override;
  void PlaceRecordedView(bool Recording, double Seconds) override;
  void UpdateInfoLabels() override;
  bool ModalShown() const override;
  void ShowOptions(const TPlugOptions& Options) override;
  void LoadSettings() override;
  void SetMeterTiming(int TickMs) override;
  void ShowPeaks(float Left, float Right) override;
  void ScrollToTime(bool Center, double Time) override;
  void LoadSampleFile(const std::string& FileName) override;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void PlaceControls();
  void SkinControls();
  // The steps of `SkinControls`: the buttons, the recording mode, reset and length controls, and the
  // labels and the meter.
  void SkinButtons(TSynthResModule& Res);
  void SkinRecordingControls(TSynthResModule& Res);
  void SkinReadouts(TSynthResModule& Res);
  void WireEvents();
  void WireShortcutButtons();
  // A new window takes the size that the last one had.
  void RestorePanelSize();
  void SaveSettings();
  void MeterMouse(int Y, bool Down);
  // The frame's submenu that a control's menu shows, or null for the whole menu.
  TMenuItem* OptionsRootOf(const TComponent* Control) const;
  void SetSelectionBracketed(double Start, double End);

  HWND Window_ = nullptr;  // the form's own window, made at once so that `Post` never makes it
  bool ShownInHost = false;
  bool DragArmed = false;  // a left press on `DragBtn` may still become a drag-out
  // The panel size of the last window, taken before this one's layout replaces it.
  const int RememberedWidth = LastPanelWidth;
  const int RememberedHeight = LastPanelHeight;
};

// The editor window as the plug-in object's link, for `TTestPlug`'s constructor.
std::unique_ptr<TPlugEditorLink> MakeSynthEditorForm(TTestPlug& Plug);

}  // namespace orv
