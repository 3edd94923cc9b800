/*
 * Fills one shared set of dialog image strips from bitmap resources and converts two of them to
 * other pixel layouts. The constructor loads each strip by its resource name and processes it
 * further only when the load gave a picture, so a missing resource never reaches the frame split
 * or the pixel code. The two conversions build a new bitmap and assign it back over the strip they
 * were given. The accessor makes the module on its first call and registers its release in the
 * same step.
 */
#include "editor/tools/res_module_win.h"

#include <algorithm>
#include <memory>

#include "platform/forms/application.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

constexpr int ADSRWheelFrames = 61;
constexpr int ToolWheelFrames = 10;
constexpr int CheckBoxFrames = 4;
constexpr int ToolBtnsFrames = 20;

bool LoadStrip(TDIBmpList& List, const char* Name) {
  return List.Glyph().LoadFromResourceName(Name) && !List.Glyph().Empty();
}

std::unique_ptr<TMEResModule>& Module() {
  static std::unique_ptr<TMEResModule> module;
  return module;
}

}  // namespace

// The upper half holds the colours and the same column h rows below holds their coverage, so a
// strip 36 high becomes one 18 high; the last row of an odd height is ignored. Frames does not
// affect the pixels, it only sets the image count of the result.
void JoinCoverage(TDIBmp& Strip, int Frames) {
  const int w = Strip.Width(), h = Strip.Height() / 2;
  if (w <= 0 || h <= 0) return;
  if (Strip.BitCount() != 24) Strip.SetBitCount(24);
  TDIBmp joined;
  joined.CreateSize(w, h, 32, false);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* colour = Strip.PixelAddr24(0, y);
    const std::uint8_t* coverage = Strip.PixelAddr24(0, y + h);
    std::uint8_t* out = joined.PixelAddr32(0, y);
    for (int x = 0; x < w; ++x, colour += 3, coverage += 3, out += 4) {
      // Colour drawn over black is already premultiplied; it can never exceed its coverage.
      const std::uint8_t alpha = coverage[1];
      for (int k = 0; k < 3; ++k) out[k] = std::min(colour[k], alpha);
      out[3] = alpha;
    }
  }
  joined.DrawMode = TDIBmpDrawMode::dmAlphaBlend;
  Strip.Assign(&joined);
  Strip.SetILCount(Frames);
  Strip.DrawMode = TDIBmpDrawMode::dmAlphaBlend;
}

void MakeMask(TDIBmp& Strip) {
  const int w = Strip.Width(), h = Strip.Height();
  if (w <= 0 || h <= 0) return;
  if (Strip.BitCount() != 24) Strip.SetBitCount(24);
  TDIBmp mask;
  mask.CreateSize(w, h, 8, true);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* in = Strip.PixelAddr24(0, y);
    std::uint8_t* out = mask.PixelAddr8(0, y);
    for (int x = 0; x < w; ++x, in += 3) out[x] = in[1];
  }
  Strip.Assign(&mask);
}

TMEResModule::TMEResModule() {
  SetName("MEResModule");
  if (LoadStrip(ADSRWheelIL, "ADSRWHEEL")) ADSRWheelIL.Glyph().SetILCount(ADSRWheelFrames);
  if (LoadStrip(ToolWheelIL, "TOOLWHEEL")) JoinCoverage(ToolWheelIL.Glyph(), ToolWheelFrames);
  if (LoadStrip(ToolWheelMaskIL, "TOOLWHEELMASK")) MakeMask(ToolWheelMaskIL.Glyph());
  LoadStrip(ToolWheelBackIL, "TOOLWHEELBACK");
  if (LoadStrip(CheckBoxIL, "TOOLCHECKBOX")) CheckBoxIL.Glyph().SetILCount(CheckBoxFrames);
  if (LoadStrip(ToolBtnsIL, "ENVBUTTONS")) ToolBtnsIL.Glyph().SetILCount(ToolBtnsFrames);
  LoadStrip(ToolEditVolSelIL, "TOOLVOLSEL");
}

TMEResModule& MEResModule() {
  std::unique_ptr<TMEResModule>& module = Module();
  if (!module) {
    module = std::make_unique<TMEResModule>();
    // Its bitmaps are system objects: they go with the windows, before the library is unloaded.
    Application().AtShutdown([] { Module().reset(); });
  }
  return *module;
}

}  // namespace orv
