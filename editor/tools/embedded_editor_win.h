// The editor frame inside a tool dialog: it edits one of the tools' process-wide maps with the
// dialogs' artwork and colours, shows only its global button panel, and hands its hints to the
// launching editor's hint bar. Blur, reverb, equalizer and script set theirs up through it.
// User-interface thread only.
#pragma once

#include <cstdint>

#include "editor/frame/env_editor.h"

namespace orv {

// `PanelOptions` with only the global button panel.
inline constexpr std::uint8_t EmbeddedPanels = 0x08;

struct TEmbeddedColors {
  TColor Back = 0xADA89F;
  TColor Curve = 0xB7C0C5;
  TColor Fill = 0xF69B27;
  bool Gradient = true;  // the view's shaded rows behind the curve
};

class TToolEnvEditor : public TMEnvEditor {
 public:
  // The dialogs' button strip, panels, snapping on and sliding off, the colours and the gradient
  // view, then Map bound with a fresh history of its own.
  void SetUpInDialog(TCustomMEnvelope& Map, const TEmbeddedColors& Colors = {});
  // Hints of the frame reach the launching editor's hint bar.
  void ForwardHintsTo(TMEnvEditor& Editor);
  // The dialogs' texts of the frame, after its menus are built: the threshold item's hint and a
  // hidden "Reset editor size"; with MapHints, the envelope selector's hints for editing a map.
  void SetUpDialogTexts(bool MapHints);
};

}  // namespace orv
