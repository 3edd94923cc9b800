#include "editor/tools/eq_tool_win.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "audio/base/colors.h"
#include "audio/base/float_math.h"
#include "audio/base/notes.h"
#include "audio/base/progress.h"
#include "audio/dsp/value_texts.h"
#include "editor/frame/data_folder.h"
#include "editor/tools/tool_controls_win.h"
#include "editor/tools/tool_launch_win.h"

namespace orv {
namespace {

constexpr int FormWidth = 544;
constexpr int FormHeight = 381;
constexpr int MainBoxHeight = 324;
constexpr int PanelTop = 6, PanelHeight = 308;
constexpr int EnvLeft = 6, EnvWidth = 436;
constexpr int FrameLeft = 4, FrameTop = 17, FrameWidth = EnvWidth - 8, FrameHeight = PanelHeight - 21;
constexpr int OptionsLeft = 448, OptionsWidth = 86;
constexpr int WheelLeft = (OptionsWidth - ToolWheelWidth) / 2;
constexpr int ScaleTop = 28, MixTop = 96;
constexpr int SmoothLeft = 14, SmoothTop = 164, SmoothWidth = 64;
constexpr int ResetLeft = 15, ResetTop = PanelHeight - 34, ResetWidth = 56, ResetHeight = 22;
constexpr int OkLeft = OptionsLeft + ResetLeft + 4, OkTop = 346;
constexpr std::uint8_t MapOptionsCleared = 0x1F;

// The frame: no grid on either axis; values snap to sixteenths with a line every eighth of them.
constexpr double ValueStep = 0.0625;
constexpr int ValueDivisions = 8;
constexpr TColor CurveBase = 0x9FA8AD;
constexpr int CurveBrighten = 64;
constexpr int HighlightBrighten = 16;
constexpr TColor FillColor = 0xF69B27;
// The frame's second curve and its highlight: a shade up from the first pair.
constexpr int SecondCurveColor = 3, SecondHighlightColor = 4;

// The spectrogram: an FFT of 8192, long columns averaging two of them.
constexpr int SpectrumFFTOrder = 13;
constexpr int SpectrumWindowLength = 16384;
// Bands of this many rows above and below the spectrogram carry the labels; the spectrogram's first
// and last rows fade into them.
constexpr int LabelBand = 11;
constexpr int FadeRows = 4;
constexpr int CentreBrighten = 16;
// The widest picture of the whole sample: a selection far shorter than the sample shows some of its
// surroundings rather than overflow the columns' arithmetic.
constexpr double MaxSpectrumSpan = 1 << 30;

constexpr TColor LabelColor = 0x777269;
constexpr TColor HeldLabelColor = 0x8F8A81;
constexpr int TopLabelY = -2;
constexpr int BottomLabelRise = 12;
constexpr int LabelGap = 4;
constexpr int OctaveCount = 12;  // C0 to C11
constexpr int NoteA4 = 57;
constexpr double HzA4 = 440;
constexpr int FrequencyLabels[] = {10,   50,    100,   250,   500,   1000, 2500,
                                   5000, 10000, 15000, 20000, 30000, 40000};

constexpr char ComputingCaption[] = "Computing impulse...";

// clang-format off
constexpr TToolWheelSpec WheelSpecs[] = {
    {.Name = "ScaleWheel", .Tag = 2, .Min = 0, .Max = 256, .Default = 0, .Hint = "|Frequency curve", .Label = "Freq scale",
     .MoveSpeed = 16},
    {.Name = "MixWheel", .Tag = 2, .Min = 0, .Max = EQMixScale, .Default = EQMixScale, .Hint = "|Mix", .Label = "Mix",
     .MoveSpeed = 16},
};
// clang-format on

// The map is loaded with the shipped curve once, by the first dialog.
bool& EQMapLoaded() {
  static bool loaded = false;
  return loaded;
}

std::string FrequencyLabel(int Hz) {
  return Hz % 1000 == 0 ? std::to_string(Hz / 1000) + "k" : std::to_string(Hz);
}

}  // namespace

TMEEQToolForm::TMEEQToolForm()
    : TMEBaseModalForm("MEEQToolForm", "Equalizer", FormWidth, FormHeight),
      ResetBtn(*this),
      Stored{&ScaleWheel, &MixWheel, &SmoothBox} {
  PlaceMainBox(MainBoxHeight);
  PlaceOkButton(OkLeft, OkTop);
  SetUpFrame();
  SetUpOptions();
  SpectrumImage.CreateSize(EnvEditor.EnvVisual.Width(), EnvEditor.EnvVisual.Height(), 24, false);
}

TMEEQToolForm::~TMEEQToolForm() {
  EnvEditor.OnPaintGrid = nullptr;
  // Between dialogs the map holds frequencies, whatever way the dialog goes.
  TMEQMap& map = EQMap();
  if (map.Owner == &Axis) {
    map.ToHz();
    map.Owner = nullptr;
  }
}

void TMEEQToolForm::SetUpFrame() {
  SetUpToolPanel(EnvPanel, MainBox, "Envelope", EnvLeft, PanelTop, EnvWidth, PanelHeight);
  EnvEditor.SetParent(&EnvPanel);
  EnvEditor.SetBounds(FrameLeft, FrameTop, FrameWidth, FrameHeight);
  EnvEditor.BuildCommandMenus();

  TMEQMap& map = EQMap();
  if (!EQMapLoaded()) {
    EQMapLoaded() = true;
    map.Options &= static_cast<std::uint8_t>(~MapOptionsCleared);
    EnvEditor.SetEnvelopeAndReset(&map);
    ResetCurve();
  }

  const TColor curve = BrightenColor(CurveBase, CurveBrighten);
  EnvEditor.SetUpInDialog(map, TEmbeddedColors{.Curve = curve, .Fill = FillColor, .Gradient = false});
  EnvEditor.SetAxis(TimeAxis, AxisKindNoGrid, vfPercent, 0, 0, false);
  EnvEditor.SetAxis(ValueAxis, AxisKindNoGrid, vfPercent, ValueStep, ValueDivisions, false);
  EnvEditor.TMEnvEditorCore::SetColor(SecondCurveColor, BrightenColor(curve, HighlightBrighten));
  EnvEditor.TMEnvEditorCore::SetColor(SecondHighlightColor, BrightenColor(FillColor, HighlightBrighten));
  EnvEditor.UpdateColors();
  EnvEditor.SetEnvelopeAndReset(&map);

  EnvEditor.SetUpDialogTexts(true);
}

void TMEEQToolForm::SetUpOptions() {
  SetUpToolPanel(OptionsPanel, MainBox, "Options", OptionsLeft, PanelTop, OptionsWidth, PanelHeight);
  SetUpToolWheel(ScaleWheel, WheelLabels[0], OptionsPanel, WheelSpecs[0], WheelLeft, ScaleTop);
  SetUpToolWheel(MixWheel, WheelLabels[1], OptionsPanel, WheelSpecs[1], WheelLeft, MixTop);
  ScaleWheel.OnChange = [this](TObject&) { ScaleWheelChange(); };
  ScaleWheel.OnMouseDown = [this](TObject&, TMouseButton, TShiftState, int, int) { ScaleWheelHeld(true); };
  ScaleWheel.OnMouseUp = [this](TObject&, TMouseButton, TShiftState, int, int) { ScaleWheelHeld(false); };
  MixWheel.OnChange = [this](TObject&) { CFWheelRelease(); };

  SetUpToolCheckBox(SmoothBox, OptionsPanel, "SmoothBox", "Smooth", true, SmoothLeft, SmoothTop, SmoothWidth);
  SmoothBox.SetHint("|Smooth up final envelope to reduce ringing");

  // The look of the accept button, a size smaller.
  SetUpToolButton(ResetBtn, OptionsPanel, "Reset", ResetLeft, ResetTop, ResetWidth, ResetHeight);
  ResetBtn.SetSysCommand(TSysCommand::scNone);
  ResetBtn.OnClick = [this](TObject&) { ResetBtnClick(); };
  ResetBtn.Loaded();
}

void TMEEQToolForm::Prepare() {
  EnvEditor.ForwardHintsTo(*Editor);
  EnvEditor.OnGetValueHint = [this](TMEnvEditorCore&, double Value, int OnAxis, std::string& Msg) {
    Msg = ValueHint(Value, OnAxis);
  };
  EnvEditor.OnPaintGrid = [this](TMEnvEditorCore&) { PaintCurveBackground(); };

  TWAVSample* sample = Editor->GetSample();
  auto scope = std::make_unique<THQWAVScope>();
  scope->SetSample(sample);
  // A missing picture ends the launch here, before the map is taken over.
  scope->LoadGradient(DataFolder() + EQGradientFile);
  scope->MaxWindowLength = SpectrumWindowLength;
  scope->SetDisplayMode(ScopeSpectrogram);
  scope->SetFFTOrder(SpectrumFFTOrder);
  Scope = std::move(scope);

  Axis.Rate = sample ? sample->SampleRate() : 0;
  TMEQMap& map = EQMap();
  map.Owner = &Axis;
  map.FromHz();
  EnvEditor.SetEnvelopeAndReset(&map);
  // Restoring the settings moves the wheel on from here.
  ScaleWheelChange();
}

void TMEEQToolForm::ScaleWheelChange() {
  TMEQMap& map = EQMap();
  if (map.Owner != &Axis) {
    Axis.FreqScale = EQFreqScale(ScaleWheel.Value());
    return;
  }
  {
    const TUpdateScope update(EnvEditor, true, MEUpdate_Points, true);
    map.ToHz();
    Axis.FreqScale = EQFreqScale(ScaleWheel.Value());
    map.FromHz();
    RenderSpectrum();
  }
  EnvEditor.Invalidate();
}

void TMEEQToolForm::ScaleWheelHeld(bool Held) {
  if (!Scope) return;
  Scope->SetTag(Held ? 1 : 0);
  RenderSpectrum();
}

void TMEEQToolForm::CFWheelRelease() {
  if (Editor) Editor->DoShowHint(std::to_string(MixWheel.Value() * 100 / EQMixScale) + "%");
}

std::string TMEEQToolForm::ValueHint(double Value, int OnAxis) const {
  if (OnAxis == ValueAxis) return GainToText(EQGain(Value));
  // The right edge is the top of the spectrum exactly, whatever the warp's rounding.
  const double rel = Value >= 1 ? 1.0 : PositionToRel(Value);
  const double hz = Axis.Rate * rel / 2;
  if (hz <= 0) return "DC";
  if (hz >= Axis.Rate / 2.0) return "Nyquist";
  return NoteName(Round(12 * std::log2(hz / HzA4) + NoteA4)) + " / " + std::to_string(Round(hz)) + "Hz";
}

void TMEEQToolForm::PaintCurveBackground() {
  if (!EnvEditor.ViewDC || SpectrumImage.Empty()) return;
  SpectrumImage.DrawToDC(EnvEditor.ViewDC, 0, 0,
                         TDIBArea{0, 0, SpectrumImage.Width(), SpectrumImage.Height()});
}

void TMEEQToolForm::ResetBtnClick() {
  ScaleWheel.ChangeValue(ScaleWheel.DefaultValue(), true);
  MixWheel.ChangeValue(MixWheel.DefaultValue(), true);
  ResetCurve();
}

void TMEEQToolForm::ResetCurve() {
  EnvEditor.SaveStateUndo("reset", 0);
  TUpdateScope update(EnvEditor, true);
  // A missing or unreadable file leaves the curve as it was.
  if (!DataFolder().empty()) EQMap().SaveRestoreFile(DataFolder() + EQDefaultMapFile, false);
  EnvEditor.StateChanged(update);
}

TEQSettings TMEEQToolForm::Settings() const {
  return TEQSettings{.Scale = ScaleWheel.Value(), .Mix = MixWheel.Value(), .Smooth = SmoothBox.Checked()};
}

void TMEEQToolForm::ProcessRange(TWAVSample& Sample, int First, int Last) {
  ProgressMsg(this, ComputingCaption, 0, 0);
  ApplyEQ(Sample, EQMap(), First, Last, Settings());
}

// ---- The spectrogram behind the curve ---------------------------------------------------------------

void TMEEQToolForm::RenderSpectrum() {
  const TWAVSample* sample = Editor ? Editor->GetSample() : nullptr;
  if (!Scope || !sample || sample->Length() <= 0) return;
  const int w = EnvEditor.EnvVisual.Width(), h = EnvEditor.EnvVisual.Height();
  if (SpectrumImage.Width() != w || SpectrumImage.Height() != h) SpectrumImage.CreateSize(w, h, 24, false);
  const int columns = h - 2 * LabelBand;
  if (w < 2 || columns <= 2 * FadeRows) return;

  // Frequency runs down the rows of T (the highest first) and time across: turned clockwise, low
  // frequencies come to the left and time runs down.
  std::vector<float> positions(static_cast<std::size_t>(w));
  for (int i = 0; i < w; ++i)
    positions[static_cast<std::size_t>(i)] =
        static_cast<float>(PositionToRel(static_cast<double>(i) / (w - 1)));
  Scope->BuildBandTable(w, positions);
  TDIB t(columns, w, 24, true);
  int first = 0, last = 0;
  Editor->GetSelection(first, last);
  const double length = sample->Length();
  // The whole sample is drawn at the width that makes the selection fill T.
  const double span = std::min(columns * length / (last - first + 1), MaxSpectrumSpan);
  const int left = -Round(first * span / length);
  Scope->DrawToDIB(t, TRect{left, 0, left + Round(span), w}, 0);
  CopyDIBRectRotated(t, TRect{0, 0, columns, w}, SpectrumImage, 0, LabelBand);

  const std::uint32_t border = Scope->Gradient.empty() ? 0 : Scope->Gradient.front();
  for (int y = 0; y < h; ++y) {
    if (y == LabelBand) y = h - LabelBand;
    for (int x = 0; x < w; ++x) SpectrumImage.SetPixel24(x, y, border);
  }
  const TRect topRow{0, 0, w, 1};
  for (int n = 1; n <= FadeRows; ++n) {
    const int amount = Round((1 - 0.2 * n) * 256);
    for (const int y : {LabelBand - 1 + n, h - LabelBand - n})
      BlendDIBs(SpectrumImage, topRow, SpectrumImage, TPoint{0, y}, SpectrumImage, TPoint{0, y}, amount);
  }
  BrightenDIBRect(SpectrumImage, TRect{0, h / 2, w, h / 2 + 1}, CentreBrighten);

  DrawLabels(Scope->Tag() != 0 ? HeldLabelColor : LabelColor);
  EnvEditor.InvalidateViews();
}

void TMEEQToolForm::DrawLabels(TColor Color) {
  TCanvas& canvas = SpectrumImage.GetCanvas();
  canvas.Font().Assign(MainBox.Font());
  canvas.Font().SetColor(Color);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  const int w = SpectrumImage.Width();
  const double rate = Axis.Rate;
  // Left to right, each starting at its frequency; a label that would crowd the one before it, or not
  // fit in whole, is left out.
  const auto row = [&](int Y, auto&& Labels) {
    int right = -(1 << 30);
    for (const auto& [hz, text] : Labels) {
      const int x = Round(RelToPosition(2 * hz / rate) * w);
      const int width = canvas.TextWidth(text);
      if (x + width > w || x < right + LabelGap) continue;
      canvas.TextOut(x, Y, text);
      right = x + width;
    }
  };
  std::vector<std::pair<double, std::string>> notes, frequencies;
  for (int octave = 0; octave < OctaveCount; ++octave) {
    const int note = 12 * octave;
    notes.emplace_back(HzA4 * std::exp2((note - NoteA4) / 12.0), NoteName(note));
  }
  for (const int hz : FrequencyLabels) frequencies.emplace_back(hz, FrequencyLabel(hz));
  row(TopLabelY, notes);
  row(SpectrumImage.Height() - BottomLabelRise, frequencies);
  GdiFlush();
}

// ---- The launcher ------------------------------------------------------------------------------------

void TMEnvEditor::EqualizeMenuClick(TMenuItem& Sender) {
  (void)Sender;
  try {
    LaunchTool<TMEEQToolForm>(*this, TToolNeeds::Frames);
  } catch (const std::exception& error) {
    // The dialog could not be made ready (its spectrum colours are part of the installation): it
    // does not open, and nothing has changed.
    ReportToolFailure(std::string("Equalizer|") + error.what());
  }
}

}  // namespace orv
