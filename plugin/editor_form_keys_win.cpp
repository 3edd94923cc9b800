// The editor window's event wiring: the transport and recording options, the keyboard map of the
// panel, the menu and shortcut buttons, and the level meter.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "audio/base/float_math.h"
#include "audio/dsp/levels.h"
#include "platform/forms/application.h"
#include "plugin/decimal_text.h"
#include "plugin/editor_form.h"
#include "plugin/res_module.h"

namespace orv {
namespace {

// The keypad's scrub keys and their speeds while held.
struct TScrubKey {
  WORD Key;
  double Speed;
};
constexpr std::array<TScrubKey, 5> ScrubKeys = {
    {{VK_DIVIDE, -4.0}, {VK_MULTIPLY, 4.0}, {VK_SUBTRACT, 0.5}, {VK_ADD, 2.0}, {VK_NUMPAD0, 2.0}}};

const TScrubKey* FindScrubKey(WORD Key) {
  const auto* it =
      std::find_if(ScrubKeys.begin(), ScrubKeys.end(), [Key](const TScrubKey& k) { return k.Key == Key; });
  return it == ScrubKeys.end() ? nullptr : it;
}

// The meter's rows map onto levels as (42^(p / 101) - 1) / 41 for a row p above the bottom.
constexpr double MeterCurveBase = 42.0;
constexpr double MeterCurveRows = 101.0;
// The level at full scale on the meter's logarithmic scale.
constexpr double MeterFullScale = 60173.0;
// Full bars fallen per second, and how long a peak stays, in ms.
constexpr double MeterFallPerSecond = 2;
constexpr double MeterHoldMs = 2000;

}  // namespace

void TSynthEditorForm::WireEvents() {
  SynthPanel.OnResize = [this](TObject&) { SynthPanelResize(); };
  SynthPanel.OnKeyDown = [this](TObject&, WORD& Key, TShiftState Shift) { SynthPanelKeyDown(Key, Shift); };
  SynthPanel.OnKeyUp = [this](TObject&, WORD& Key, TShiftState Shift) { SynthPanelKeyUp(Key, Shift); };
  // The wheel goes to the frame and stops at the panel, so that it never scrolls the host's window
  // behind the editor.
  SynthPanel.OnMouseWheel = [this](TObject& Sender, TShiftState Shift, int Delta, TPoint At, bool& Handled) {
    WAVEditor.FrameMouseWheel(Sender, Shift, Delta, At, Handled);
    Handled = true;
  };
  SynthPanel.OnContextPopup = [](TObject&, TPoint, bool& Handled) { Handled = true; };
  // The frame's menu shortcuts work while the panel has the focus.
  SynthPanel.OnShortCut = [this](TObject&, WORD Key, TShiftState Shift) {
    return SynthPanelShortCut(Key, Shift);
  };

  LoopBtn.OnClick = [this](TObject&) { LoopBtnClick(); };
  PlayBtn.OnClick = [this](TObject&) { CutoffWheelChange(PlayBtn); };
  RecBtn.OnClick = [this](TObject&) { CutoffWheelChange(RecBtn); };
  RecModeSel.OnChange = [this](TObject&) { PlugIn.SetRecordMode(RecModeSel.Value()); };
  RecResetBtn.OnClick = [this](TObject&) { PlugIn.SetRecReset(RecResetBtn.Down()); };
  RecMaxTimeSelect.OnRelease = [this](TObject&) { PlugIn.SetMaxMinutes(RecMaxTimeSelect.Value()); };
  MuteBtn.OnClick = [this](TObject&) { PlugIn.SetMute(MuteBtn.Down()); };
  NoAutoScrollBtn.OnClick = [this](TObject&) { PlugIn.SetNoAutoScroll(NoAutoScrollBtn.Down()); };
  VisBtn.OnClick = [this](TObject&) {
    WAVEditor.SetVisMode(WAVEditor.GetVisMode() == vmSpectrum ? vmWaveform : vmSpectrum);
    ViewChanged();
  };

  // The frame's menu: its own handler brings the items up to date, then the control that drops it
  // picks its part. The menu buttons drop it on the press, at their right edge one pixel in and down;
  // the view and undo buttons with the right button.
  TQuickPopupMenu& menu = WAVEditor.WAVOptionsMenu;
  menu.OnPopup = [this, framePopup = menu.OnPopup](TObject& Sender) {
    if (framePopup) framePopup(Sender);
    WAVEditorWAVOptionsMenuPopup();
  };
  for (int i = 0; i < MenuBtnCount; ++i) {
    TQuickBtn& button = *ShortcutBtns[static_cast<std::size_t>(i)];
    button.SetPopupMenu(&menu);
    button.PopupButton = mbLeft;
    button.BeforePopup = [](TObject&, TPoint& P) {
      P.X -= 1;
      P.Y += 1;
    };
  }
  VisBtn.SetPopupMenu(&menu);
  UndoBtn.SetPopupMenu(&menu);
  WireShortcutButtons();

  // The threshold follows the pointer while the meter holds the mouse.
  MasterMeter.OnMouseDown = [this](TObject&, TMouseButton, TShiftState, int, int Y) {
    MeterMouse(Y, MasterMeter.MouseCapture());
  };
  MasterMeter.OnMouseMove = [this](TObject&, TShiftState, int, int Y) {
    MeterMouse(Y, MasterMeter.MouseCapture());
  };

  AnimTimer.SetOnTimer([this](TObject&) { AnimTimerTimer(); });
}

void TSynthEditorForm::CutoffWheelChange(TCustomSelector& Control) {
  const int index = static_cast<int>(Control.Tag());
  PlugIn.Host().OnParamChanged(PlugIn.Tag, index, Control.Value());
  PlugIn.ProcessParam(index, Control.Value(), ppStore | ppFromEditor);
}

void TSynthEditorForm::LoopBtnClick() {
  PlugIn.SetLoop(LoopBtn.Down());
  if (PlugIn.IsPlaying()) PlugIn.SetPlaying(true, true);
  if (LoopBtn.Down()) PlayBtn.SetDownEx(true, true);
}

void TSynthEditorForm::ShowOptions(const TPlugOptions& Options) {
  RecModeSel.SetValue(Options.RecordMode);
  RecResetBtn.SetDown(Options.RecReset);
  LoopBtn.SetDown(Options.Loop);
  MuteBtn.SetDown(Options.Mute);
  NoAutoScrollBtn.SetDown(Options.NoAutoScroll);
  RecMaxTimeSelect.SetValue(Options.MaxMinutes);
}

// ---- Settings -----------------------------------------------------------------------------------

void TSynthEditorForm::LoadSettings() { WAVEditor.LoadSaveSettings(false); }

void TSynthEditorForm::SaveSettings() {
  try {
    WAVEditor.LoadSaveSettings(true);
  } catch (...) {
    Application().HandleException(nullptr);
  }
}

void TSynthEditorForm::RestorePanelSize() {
  if (RememberedWidth > 0 && RememberedHeight > 0)
    SynthPanel.SetBounds(0, 0, RememberedWidth, RememberedHeight);
}

// ---- Keys ---------------------------------------------------------------------------------------

void TSynthEditorForm::SynthPanelKeyDown(WORD& Key, TShiftState) {
  switch (Key) {
    case VK_SPACE:
    case VK_MEDIA_PLAY_PAUSE:
      PlayBtn.ToggleDown();
      break;
    case VK_MEDIA_STOP:
      PlayBtn.SetDownEx(false, true);
      break;
    case 'R':
      RecBtn.ToggleDown();
      break;
    case 'L':
      LoopBtn.ToggleDown();
      break;
    case 'E': {
      TSelector& sel = WAVEditor.EditVolSel;
      sel.ChangeValue(sel.Value() >= sel.Max ? sel.Min : sel.Value() + 1, true);
      break;
    }
    case VK_BACK:
      WAVEditor.SnapBtn.ToggleDown();
      break;
    case VK_VOLUME_MUTE:
      MuteBtn.ToggleDown();
      break;
    case VK_DOWN:
      if (SelAnchor == -1 && PlugIn.IsPlaying()) {
        SelAnchor = WAVEditor.FrameToTime(PlugIn.GetPlayPos());
        SetSelectionBracketed(-1, -1);
        WAVEditor.DoShowHint("Start selection");
      }
      break;
    case VK_DECIMAL:
      if (TQuickMenuItem* next = WAVEditor.SelNextRegionMenu) next->Click();
      break;
    default:
      if (const TScrubKey* scrub = FindScrubKey(Key)) {
        PlugIn.SetScrubSpeed(scrub->Speed, true);
        ScrubBtn.SetDown(true);
        break;
      }
      return;
  }
  Key = 0;
}

void TSynthEditorForm::SynthPanelKeyUp(WORD& Key, TShiftState) {
  if (Key == VK_DOWN && SelAnchor != -1) {
    // Stopped meanwhile, the selection runs to the last frame of the selection or, since key down
    // cleared it, of the sample.
    int first = 0, last = 0;
    WAVEditor.GetSelection(first, last);
    const double end = WAVEditor.FrameToTime(PlugIn.IsPlaying() ? PlugIn.GetPlayPos() : last);
    SetSelectionBracketed(std::min(SelAnchor, end), std::max(SelAnchor, end));
    SelAnchor = -1;
    WAVEditor.DoShowHint("");
    Key = 0;
  } else if (FindScrubKey(Key)) {
    PlugIn.SetScrubSpeed(1.0, true);
    if (ScrubSpeed == NoScrub) ScrubBtn.SetDown(false);
    PlugIn.SendHint("");
    Key = 0;
  }
}

// ---- The meter ----------------------------------------------------------------------------------

float TSynthEditorForm::MeterYToLevel(int Y) const {
  const int p = std::clamp(MasterMeter.Height() - Y, 0, MasterMeter.Height());
  return static_cast<float>((std::exp(std::log(MeterCurveBase) * p / MeterCurveRows) - 1) /
                            (MeterCurveBase - 1));
}

void TSynthEditorForm::MeterMouse(int Y, bool Down) {
  const float level = MeterYToLevel(Y);
  PlugIn.SendHint("^^" + std::to_string(Round(level * 100.0)) + "% (" + OneDecimalText(GainToDB(level)) +
                  "dB)^Click to set noise threshold");
  if (!Down) return;
  // The frame shows the threshold as a band over the waveform while it is being set.
  WAVEditor.SetViewNoise(true);
  PlugIn.SetNoiseThreshold(std::min(level, 1.0f));
}

void TSynthEditorForm::SetMeterTiming(int TickMs) {
  // A full bar falls in half a second and peaks hold for two, counted in the host's ticks; before the
  // host names its tick the meter keeps the timing it was made with.
  if (TickMs > 0) {
    MasterMeter.DecaySpeed = Round(MasterMeter.Max * MeterFallPerSecond / 1000.0 * TickMs);
    MasterMeter.HoldDuration = Round(MeterHoldMs / TickMs);
  }
  MasterMeter.Reset();
  MasterMeter.UpdateBars();
}

void TSynthEditorForm::ShowPeaks(float Left, float Right) {
  const std::array<float, 2> holds = {Left, Right};
  for (int c = 0; c < 2; ++c) {
    const float v = holds[static_cast<std::size_t>(c)];
    // Nothing measured since the last tick raises nothing.
    if (v < 0) continue;
    MasterMeter.SetLevel(c, Round(std::log1p(41.0 * v) / std::log(MeterCurveBase) * MeterFullScale));
  }
  MasterMeter.UpdateAndDecay();
}

}  // namespace orv
