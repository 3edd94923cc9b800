// The regions, markers and loop over the waveform: start and end lines with their flags, the names
// cut where the next one to the right starts, and the handle rectangles that the hit tests read.
#include <algorithm>
#include <string>

#include "audio/base/colors.h"
#include "editor/frame/view_paint_pass_win.h"
#include "platform/os/utf16.h"

namespace orv {
namespace {

// Far outside the view a line is drawn at this distance, so that the arithmetic stays in range.
constexpr int FarPixels = 8192;
// Regions this far outside the view are not drawn.
constexpr int OffViewMargin = 16;
constexpr int FlagWidth = 3;
constexpr int FlagRows = 11;
constexpr int LabelGap = 2;          // from the start flag to the label
constexpr int LabelRaise = 2;        // the label's top above the flag's
constexpr int LabelCutGap = 3;       // a label ends this far before the next region's start
constexpr int LabelRoomAlways = 48;  // with more room a label is drawn cut
constexpr std::uint32_t DragTintBase = 0x848484;
constexpr int DragTintWeight = 32;
constexpr int RegionColor = 10;
constexpr int LoopColor = 11;

int Clamp(int V, int Lo, int Hi) { return std::max(Lo, std::min(V, Hi)); }

}  // namespace

void TEditorViewPainter::DrawRegions(TPass& P) {
  VisRegions_.clear();
  if (!TCoreFields::Get(P.E, TCoreFields::pViewPoints)) return;
  const TWAVSample& sample = *P.E.GetSample();
  const int endX = P.E.TimeToX(P.E.GetTimeLength());
  const int limit = std::min(FarPixels, endX - 1);
  int nextLeft = endX;
  if (TCoreFields::Get(P.E, TCoreFields::pViewRegions))
    for (int i = static_cast<int>(sample.Regions.size()) - 1; i >= 0; --i)
      DrawRegion(P, i, RegionColor, limit, nextLeft);
  if (TCoreFields::Get(P.E, TCoreFields::pViewLoop)) {
    nextLeft = endX;
    DrawRegion(P, LoopIndex, LoopColor, limit, nextLeft);
  }
}

void TEditorViewPainter::DrawRegion(TPass& P, int Index, int ColorIndex, int Limit, int& NextLeft) {
  const TMEnvEditorCore& E = P.E;
  const TWAVSample& sample = *E.GetSample();
  const TWAVRegion& region = sample.GetRegion(Index);
  if (region.Start < 0) return;
  const bool isLoop = Index == LoopIndex;
  const TColor color = P.Colors[static_cast<std::size_t>(ColorIndex)];
  const std::uint32_t pixel = SwapRB(color);
  const std::uint32_t endPixel = SwapRB(E.GetFrozenColors()[static_cast<std::size_t>(ColorIndex)]);

  const int x1 = Clamp(E.TimeToX(E.FrameToTime(region.Start)), -FarPixels, Limit);
  int x2 = MarkerEnd;
  if (!region.IsMarker()) {
    x2 = Clamp(E.TimeToX(E.FrameToTime(static_cast<double>(region.End) + 1)) - 1, x1, FarPixels);
    NextLeft = std::min(NextLeft, x2 - 3);
  }
  if (x2 < -OffViewMargin || x1 > P.W + OffViewMargin) {
    NextLeft = x1;
    return;
  }

  const int flagTop = isLoop ? P.H - FlagRows : 0;
  const int flagBottom = flagTop + FlagRows;
  TWAVVisRegion entry;
  entry.Index = Index;

  P.Fill(TRect{x1, 0, x1 + 1, P.H}, pixel);
  const int flagRight = std::min(x1 + 1 + FlagWidth, x2 == MarkerEnd ? x1 + 1 + FlagWidth : x2 - 1);
  P.Fill(TRect{x1 + 1, flagTop, flagRight, flagBottom}, pixel);
  entry.Start = TRect{x1, flagTop, std::max(flagRight, x1 + 1), flagBottom};

  if (x2 != MarkerEnd && x2 < P.W + OffViewMargin && x2 > x1) {
    P.Fill(TRect{x2, 0, x2 + 1, P.H}, endPixel);
    const int half = (x2 - x1) / 2;
    const int endFlagLeft = half < FlagWidth ? std::max(x2 - half, x1 + 1) : x2 - FlagWidth;
    P.Fill(TRect{endFlagLeft, flagTop, x2, flagBottom}, endPixel);
    entry.End = TRect{endFlagLeft, flagTop, x2 + 1, flagBottom};
  }

  // The name, one line from just right of the start flag, cut where the next region starts.
  HDC dc = P.Image.GetDC();
  if (dc) {
    const std::u16string name = Utf8ToUtf16(sample.RegionName(Index));
    const auto* text = reinterpret_cast<const wchar_t*>(name.c_str());
    const int length = static_cast<int>(name.size());
    SIZE size{};
    GetTextExtentPoint32W(dc, text, length, &size);
    const int left = entry.Start.Right + LabelGap;
    const int top = flagTop - LabelRaise;
    const int right = left + size.cx;
    const int cut = NextLeft - LabelCutGap;
    if (right > -OffViewMargin && (NextLeft - x1 > LabelRoomAlways || right <= cut)) {
      RECT r{left, top, std::min(right, cut), top + size.cy};
      if (r.right > r.left) {
        SetTextColor(dc, color);
        std::u16string shown = name;
        DrawTextW(dc, reinterpret_cast<wchar_t*>(shown.data()), length, &r,
                  DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT | DT_TOP);
        GdiFlush();
        int widened = r.right;
        if (entry.HasEnd()) widened = std::min(widened, entry.End.Left);
        entry.Start.Right = std::max(entry.Start.Right, widened);
      }
    }
  }
  VisRegions_.push_back(entry);

  if (TCoreFields::Dragged(E) == Index) {
    const int right = x2 == MarkerEnd ? x1 + 1 : x2 + 1;
    P.Tint(TRect{x1, 0, right, P.H}, SwapRB(BlendColors(color, DragTintBase, DragTintWeight)), TintNeutral);
  }
  NextLeft = x1;
}

}  // namespace orv
