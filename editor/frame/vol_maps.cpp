/*
 * Manages the envelope maps over the audio: their creation, reset, selection for editing and point
 * insertion. A map's place in VolMaps is its index, which also picks its colour, value format and
 * mask bit. SelectVolMap makes one of them the edited Envelope, or none with VolMapIndex at -1,
 * and the value axis follows that choice. Changes to points are made inside a TUpdateScope, with
 * Changed called before the scope closes.
 */
#include <array>

#include "audio/base/colors.h"
#include "editor/frame/env_editor_core.h"

namespace orv {
namespace {

constexpr int HighlightByLum = 96;
constexpr int SecondCurveDarken = -8;
constexpr std::array<int, VolMapCount> MapValueFormats = {vfPan, vfDoubleLevel, vfPercent, vfTime};
constexpr double MapValueStep = 0.0625;
constexpr int MapValueBeatDiv = 8;
constexpr double WaveValueStep = 0.25;
constexpr int WaveValueBeatDiv = 2;
constexpr TColor WaveSelectionTint = 0xB07070;
constexpr TColor SpectrumSelectionTint = 0xCA8CA2;
constexpr int SelectionTintColor = 8;

}  // namespace

TVolMap* TMEnvEditorCore::GetVolMap(int Index) const {
  // Out-of-range indexes, including -1 and any index before the maps exist, give null, so callers
  // use this as their test for an edited map.
  if (Index < 0 || Index >= static_cast<int>(VolMaps.size())) return nullptr;
  return VolMaps[static_cast<std::size_t>(Index)].get();
}

void TMEnvEditorCore::CreateVolMaps() {
  if (!VolMaps.empty()) return;
  for (int index = 0; index < VolMapCount; ++index) {
    auto map = std::make_unique<TVolMap>(index);
    if (index == VolMapPan || index == VolMapSeparation) map->SetBipolar(true);
    VolMaps.push_back(std::move(map));
  }
  ResetVolMaps();
}

void TMEnvEditorCore::FreeVolMaps() {
  if (VolMaps.empty()) return;
  const TUpdateScope update(*this, true);
  VolMaps.clear();
}

void TMEnvEditorCore::ResetVolMaps() {
  const TUpdateScope update(*this, true);
  for (const auto& map : VolMaps) {
    map->MaxTime = TimeLength;
    map->Clear();
    map->Changed();
  }
}

void TMEnvEditorCore::CancelVolMaps() {
  // The undo state has to be taken before the reset; if that fails, the maps and the selection
  // stay as they are.
  if (!SaveStateUndo("cancel envelope", 0)) return;
  {
    const TUpdateScope update(*this, true, MEUpdate_Points, true);
    ResetVolMaps();
  }
  SelectVolMap(-1);
}

void TMEnvEditorCore::SelectVolMap(int Index) {
  const THideWindow hide(*this);
  TVolMap* map = GetVolMap(Index);
  // An index without a map is stored as -1, so ShowEditedVolMap receives 0 for none and 1 to 4 for
  // a map.
  VolMapIndex = map ? Index : -1;
  ShowEditedVolMap(VolMapIndex + 1);
  if (map) {
    Colors[0] = VolMapColors[static_cast<std::size_t>(Index)];
    Colors[3] = BrightenColor(Colors[0], SecondCurveDarken);
    // The brightening runs with red and blue exchanged, and the result is exchanged back. Both
    // highlights derive from Colors[0] and Colors[3], which must therefore be set first.
    Colors[1] = SwapRB(BrightenColorByLum(SwapRB(Colors[0]), HighlightByLum));
    Colors[4] = SwapRB(BrightenColorByLum(SwapRB(Colors[3]), HighlightByLum));
    Bipolar = map->Bipolar;
    SetEnvelope(map);
  } else {
    Bipolar = true;
    Envelope = nullptr;
    Kind = KindWaveform;
  }
  UpdateValueAxis();
  UpdateGridSteps();
  InvalidateViews();
  LayoutButtons();
}

void TMEnvEditorCore::UpdateValueAxis() {
  if (GetVolMap(VolMapIndex))
    SetAxis(ValueAxis, AxisKindValue, MapValueFormats[static_cast<std::size_t>(VolMapIndex)], MapValueStep,
            MapValueBeatDiv, true);
  else
    SetAxis(ValueAxis, AxisKindValue, VisMode == vmSpectrum ? vfFrequency : vfLevel, WaveValueStep,
            WaveValueBeatDiv, true);
  Colors[SelectionTintColor] = VisMode == vmSpectrum ? SpectrumSelectionTint : WaveSelectionTint;
}

// Returns 0 as soon as a map in Mask differs from its default, 1 if all are at default but one has
// more or fewer than two points, and 2 otherwise, also for an empty Mask. Bit i stands for map i:
// Mask 5 tests panning and separation.
int TMEnvEditorCore::GetVolMapsState(int Mask) const {
  bool extraPoints = false;
  for (std::size_t i = 0; i < VolMaps.size(); ++i) {
    if (!(Mask & (1 << i))) continue;
    if (!VolMaps[i]->IsDefault()) return 0;
    if (VolMaps[i]->Points.size() != 2) extraPoints = true;
  }
  return extraPoints ? 1 : 2;
}

void TMEnvEditorCore::ResetVolMapStates(std::array<TMEnvState, 3>& States) const {
  // Three states take the first three maps, which leaves scratching out.
  for (std::size_t i = 0; i < States.size() && i < VolMaps.size(); ++i) VolMaps[i]->StartRead(States[i]);
}

void TMEnvEditorCore::VolMapAddPoints() {
  if (!GetVolMap(VolMapIndex) || !Envelope || SelEnd == -1) return;
  const TUpdateScope update(*this, true, MEUpdate_Points, true);
  for (const double t : {SelStart, (SelStart + SelEnd) / 2, SelEnd}) Envelope->InsertPointAt(t);
  Envelope->Changed();
}

void TMEnvEditorCore::VolMapAddPointsAtRegions() {
  if (!GetVolMap(VolMapIndex) || !Envelope || !Sample) return;
  const TUpdateScope update(*this, true, MEUpdate_Points, true);
  for (int index = 0; index < static_cast<int>(Sample->Regions.size()); ++index) {
    const double start = FrameToTime(Sample->Regions[static_cast<std::size_t>(index)].Start);
    // The end point lies one frame past RegionEnd: Start 100 and RegionEnd 199 give points at the
    // times of frames 100 and 200 and halfway between.
    const double end = FrameToTime(static_cast<double>(Sample->RegionEnd(index)) + 1);
    for (const double t : {start, end, (start + end) / 2}) Envelope->InsertPointAt(t);
  }
  Envelope->Changed();
}

static_assert(AllVolMaps == (1 << VolMapCount) - 1);

}  // namespace orv
