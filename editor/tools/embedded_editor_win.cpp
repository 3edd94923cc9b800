/*
 * Dresses an editor frame for use inside a dialog. The owner builds the frame's menus before
 * asking for the dialog texts, binds a map with `SetUpInDialog`, and connects the hints once the
 * launching editor is known.
 */
#include "editor/tools/embedded_editor_win.h"

#include "editor/tools/res_module_win.h"

namespace orv {
namespace {

constexpr TColor CurveHighlight = 0x101010;
// Leaves the top byte alone: the default fill 0xF69B27 becomes 0xF6AB37, while 0xF6 + 0x10 would
// not fit its byte. The sums are not clamped, so other colours need the same headroom.
constexpr TColor FillHighlight = 0x1010;
constexpr const char* MapSelectorHints[] = {"Edit waveform", "Edit panning envelope", "Edit volume envelope",
                                            "Edit stereo separation envelope",
                                            "^^(no preview)^Edit scratching envelope"};

}  // namespace

void TToolEnvEditor::SetUpDialogTexts(bool MapHints) {
  if (MapHints) {
    TStringList hints;
    for (const char* hint : MapSelectorHints) hints.Add(hint);
    EditVolSel.SetHints(hints);
  }
  if (GetNoiseThresMenu) GetNoiseThresMenu->SetHint("|Get threshold from selected noise part");
  if (ViewMenu) {
    TQuickMenuItem& reset = AddQuickMenuItem(*ViewMenu, ViewMenu->Count(), "Reset editor size", {});
    reset.SetName("mnuResetSize");
    reset.SetVisible(false);
  }
}

void TToolEnvEditor::SetUpInDialog(TCustomMEnvelope& Map, const TEmbeddedColors& Colors_) {
  TMEResModule& res = MEResModule();
  // An empty picture in the resource module leaves the frame's own glyph in place.
  if (!res.ToolBtnsIL.Glyph().Empty()) BtnsIL.SetGlyph(res.ToolBtnsIL.Glyph());
  if (!res.ToolEditVolSelIL.Glyph().Empty()) EditVolSel.SetGlyph(res.ToolEditVolSelIL.Glyph());
  EditVolSel.SetTag(-1);
  PanelOptions = EmbeddedPanels;
  SetSlideOn(false);
  SetSnapOn(true);
  SetBackColor(Colors_.Back);
  TMEnvEditorCore::SetColor(0, Colors_.Curve);
  TMEnvEditorCore::SetColor(1, Colors_.Fill);
  TMEnvEditorCore::SetColor(3, Colors_.Curve + CurveHighlight);
  TMEnvEditorCore::SetColor(4, Colors_.Fill + FillHighlight);
  UpdateColors();
  ViewGradient = Colors_.Gradient;
  SetEnvelopeAndReset(&Map);
}

void TToolEnvEditor::ForwardHintsTo(TMEnvEditor& Editor) {
  // Holds the editor by reference, so it must outlive this handler or the handler must be replaced
  // first.
  OnShowHint = [&Editor](TMEnvEditorCore&, const std::string& Msg) { Editor.DoShowHint(Msg); };
}

}  // namespace orv
