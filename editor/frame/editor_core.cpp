/*
 * Carries the part of the editor frame that needs no window: the nested update bracket, the
 * binding of a sample or a lone envelope, the colour tables and the display settings. Binding
 * replaces the state first and then recomputes layout, axes, grid and view from it. Pixels, layout
 * and panel colours are reached through virtual hooks that the window class overrides. Owner
 * callbacks are optional and are tested before each call.
 */
#include <algorithm>
#include <utility>

#include "audio/base/colors.h"
#include "editor/frame/env_editor_core.h"
#include "platform/os/message_box.h"

namespace orv {
namespace {

constexpr int DefaultUndoLevels = 20;
constexpr float DefaultNoiseThreshold = 0.02f;
constexpr double DefaultAxisStep = 0.0625;
constexpr int DefaultAxisBeatDiv = 4;

constexpr TColor CurveColor = 0xC82828;
constexpr TColor SecondCurveColor = 0xFF983D;
constexpr TColor ResampledLineColor = 0x344CA8;
constexpr TColor WaveSelectionTint = 0xB07070;
constexpr TColor NoiseTint = 0x80A080;
constexpr TColor MarkerColor = 0x70B8FF;
constexpr TColor MarkerHighlightColor = 0x0000FF;
constexpr int HighlightAmount = 32;
constexpr int LightBackAmount = 48;
constexpr int WaveformAmount = 56;
constexpr int DarkAmount = -112;
constexpr int FrozenWeight = 192;
constexpr int FrozenMarkerWeight = 128;
constexpr int ScrollerBrighten = 23;

// The message box of a refused edit: an error icon with an OK button.
constexpr int ErrorBoxFlags = 0x10;

}  // namespace

// ---- The update bracket ---------------------------------------------------------------------------

TUpdateScope::TUpdateScope(TMEnvEditorCore& Editor, bool Critical, TMEUpdate ID, bool Refresh)
    : Editor_(Editor), ID_(ID), Refresh_(Refresh) {
  Editor_.DoBeginUpdate(Critical);
}

// Closes the bracket on every way out of the scope, early returns included, unless End has already
// closed it.
TUpdateScope::~TUpdateScope() {
  if (Open_) End();
}

void TUpdateScope::End(TMEUpdate ID, bool Refresh) {
  if (!Open_) return;
  // Cleared before the call, so neither a second End nor the destructor can lower the core's depth
  // twice.
  Open_ = false;
  Editor_.DoEndUpdate(ID, Refresh);
}

// ---- Construction -----------------------------------------------------------------------------------

TMEnvEditorCore::TMEnvEditorCore() {
  SetUndoLevels(DefaultUndoLevels);
  PixelsPerTime = 1 / TimePerPixel;
  Colors[0] = CurveColor;
  Colors[3] = SecondCurveColor;
  Colors[7] = ResampledLineColor;
  Colors[8] = WaveSelectionTint;
  Colors[9] = NoiseTint;
  Colors[10] = MarkerColor;
  Colors[11] = MarkerHighlightColor;
  // The highlights derive from entries 0 and 3, so those must be set first.
  Colors[1] = BrightenColor(Colors[0], HighlightAmount);
  Colors[4] = BrightenColor(Colors[3], HighlightAmount);
  FrozenColors[8] = WaveSelectionTint;
  // Blends entries 0, 3, 10 and 11 as well, so it has to follow their assignment. During
  // construction, virtual calls from here do not reach a derived frame's overrides.
  UpdateColors();
  SetAxis(TimeAxis, AxisKindValue, vfPercent, DefaultAxisStep, DefaultAxisBeatDiv, false);
  SetAxis(ValueAxis, AxisKindValue, vfPercent, DefaultAxisStep, DefaultAxisBeatDiv, false);
  UpdateTimeGrid();
  SetNoiseThreshold(DefaultNoiseThreshold);
}

// The envelopes over the sample and the undo ring are owned and go with the frame; the attached sample
// and the bound envelope are not.
TMEnvEditorCore::~TMEnvEditorCore() = default;

void TMEnvEditorCore::UpdateColors() {
  Colors[2] = SwapRB(BackColor);
  Colors[5] = BrightenColor(Colors[2], LightBackAmount);
  Colors[6] = SwapRB(BrightenColor(BackColor, WaveformAmount));
  // Kept in both channel orders: the swapped value is blended with the entries of Colors, the
  // plain one goes to the panels.
  const TColor dark = BrightenColor(BackColor, DarkAmount);
  const TColor darkPixel = SwapRB(dark);
  for (const int i : {0, 2, 3, 5, 6}) FrozenColors[i] = BlendColors(Colors[i], darkPixel, FrozenWeight);
  // Frozen highlights equal their base colours, so highlighting makes no difference while these
  // colours are used.
  FrozenColors[1] = FrozenColors[0];
  FrozenColors[4] = FrozenColors[3];
  for (const int i : {10, 11}) FrozenColors[i] = BlendColors(Colors[i], darkPixel, FrozenMarkerWeight);
  ApplyPanelColors(BrightenColor(dark, ScrollerBrighten), dark);
}

// ---- Events ------------------------------------------------------------------------------------------

void TMEnvEditorCore::DoBeginUpdate(bool Critical) {
  // Only the outermost bracket is announced, with its own Critical; a critical bracket nested in a
  // non-critical one is not reported as such, so the outer one must ask for it.
  if (UpdateDepth_++ > 0) return;
  if (OnBeginUpdate) OnBeginUpdate(*this, Critical);
}

void TMEnvEditorCore::DoEndUpdate(TMEUpdate ID, bool Refresh) {
  // Flags and refresh requests gather over all nested brackets. If an inner one ends with Refresh
  // true and the outer one with false, the owner gets one OnEndUpdate with both sets of flags, and
  // the views are still invalidated.
  JoinedUpdate_ |= ID;
  JoinedRefresh_ = JoinedRefresh_ || Refresh;
  if (UpdateDepth_ > 1) {
    --UpdateDepth_;
    return;
  }
  // Set rather than decremented, so an end without a begin leaves 0 instead of a negative depth.
  UpdateDepth_ = 0;
  // The gathered values are taken and cleared before the owner is called, so a bracket that its
  // handler opens starts with none of them.
  ID = std::exchange(JoinedUpdate_, MEUpdate_None);
  Refresh = std::exchange(JoinedRefresh_, false);
  if (OnEndUpdate) OnEndUpdate(*this, ID);
  if (Refresh) InvalidateViews();
}

void TMEnvEditorCore::DoShowHint(const std::string& Msg) {
  if (OnShowHint) OnShowHint(*this, Msg);
}

int TMEnvEditorCore::DoDispatch(int ID, int Index, int Value) {
  // Without a handler every request answers 0.
  return OnDispatcher ? OnDispatcher(*this, ID, Index, Value) : 0;
}

void TMEnvEditorCore::ShowError(std::string_view Msg) { MsgBox(Msg, ErrorBoxFlags); }

// ---- Binding -----------------------------------------------------------------------------------------

void TMEnvEditorCore::AttachSample(TWAVSample* Sample_) { SetSample(Sample_); }

void TMEnvEditorCore::SetSample(TWAVSample* Sample_) {
  if (!Sample_) {
    // The edited envelope may be one of the maps: it is let go before they are, and the playback
    // that reads them is held off while they go.
    for (const auto& map : VolMaps)
      if (Envelope == map.get()) Envelope = nullptr;
    VolMapIndex = -1;
    Kind = KindWaveform;
    FreeVolMaps();
    Sample = nullptr;
    return;
  }
  CreateVolMaps();
  // Tests the old Sample, so the hook runs when a sample arrives where none was, not when one
  // replaces another. It must stay above the assignment.
  if (!Sample) SampleAttached();
  const THideWindow hide(*this);
  // Still runs with the previous Sample bound.
  SetSelection(-1, -1);
  Kind = KindWaveform;
  Sample = Sample_;
  MapMode = false;
  Relayout();
  HoverRegion = NoRegion;
  TimeLength = 2.0;
  SetTimeAxis();
  // Keeps the map index across a change of sample; after a detach it is -1.
  SelectVolMap(VolMapIndex);
  UpdateTimeGrid();
  ResetView();
  UpdateVisMode();
  UpdateScrollRange();
}

void TMEnvEditorCore::SetEnvelope(TCustomMEnvelope* Env) {
  const THideWindow hide(*this);
  Envelope = Env;
  // Only a map changes Kind here; a null or other envelope leaves it as it was.
  if (dynamic_cast<TMMap*>(Env)) Kind = KindMap;
  // With a sample bound, its time base, layout and view stay as they are.
  if (Sample) return;
  UpdateTimeBase();
  if (Env) SetSnapKind(skGrid);
  MapMode = Kind == KindMap;
  Relayout();
  ResetView();
}

void TMEnvEditorCore::SetEnvelopeAndReset(TCustomMEnvelope* Env) {
  // The history is reset while the old envelope is still bound.
  ResetUndo();
  SetEnvelope(Env);
}

void TMEnvEditorCore::StateChanged(TUpdateScope& Update) {
  // Binding the same object again recomputes everything derived from it. For a sample this also
  // clears the selection and resets the view.
  if (Sample)
    SetSample(Sample);
  else
    SetEnvelope(Envelope);
  // Ends the caller's bracket here, so its destructor does nothing more.
  Update.End(MEUpdate_All, false);
}

void TMEnvEditorCore::UpdateVisMode() {
  if (!Sample) return;
  UpdateSpectrumRows();
  InvalidateViews();
  UpdateValueAxis();
  // The owner is told last, once rows and value axis match the new mode.
  DoDispatch(MEDispatch_ViewChanged, 0, 0);
}

// ---- Views -------------------------------------------------------------------------------------------

void TMEnvEditorCore::InvalidateViews() {
  InvalidateViewPixels();
  LayoutScroller();
}

void TMEnvEditorCore::FrameResize() {
  if (Sample) UpdateScrollRange();
  ZoomFullWidth();
  UpdateGridSteps();
  InvalidateViews();
  UpdateSpectrumRows();
}

int TMEnvEditorCore::FrameWidth() const { return std::max(ViewWidth(), 1); }

// Both a missing and an empty sample count as one frame, so the result is at least 1.
int TMEnvEditorCore::SampleFrames() const { return Sample ? std::max(Sample->Length(), 1) : 1; }

// ---- Settings ----------------------------------------------------------------------------------------

void TMEnvEditorCore::SetNoiseThreshold(float Value) {
  NoiseThreshold = Value;
  // The band over the waveform follows, as while the owner's meter is dragged.
  if (ViewNoise) InvalidateViewArea(TRect{0, 0, ViewWidth(), ViewHeight()});
}

void TMEnvEditorCore::SetPlayCursorStyle(int Value) {
  if (Value == PlayCursorStyle) return;
  PlayCursorStyle = Value;
  InvalidateViews();
}

void TMEnvEditorCore::SetViewGradient(bool Value) {
  if (Value == ViewGradient) return;
  ViewGradient = Value;
  InvalidateViews();
}

void TMEnvEditorCore::SetEnvFillStyle(int Value) {
  if (Value == EnvFillStyle) return;
  EnvFillStyle = Value;
  InvalidateViews();
}

void TMEnvEditorCore::SetViewTimeS(bool Value) {
  ViewTimeS = Value;
  // Without a sample only the flag is kept; SetSample sets the time axis when one is bound.
  if (!Sample) return;
  SetTimeAxis();
  UpdateTimeGrid();
}

void TMEnvEditorCore::SetVisMode(int Value) {
  // Any other value is ignored. Choosing the current mode again still refreshes rows and axis.
  if (Value != vmWaveform && Value != vmSpectrum) return;
  VisMode = Value;
  UpdateVisMode();
}

}  // namespace orv
