// The envelope over the view: its curve traced column by column with the shapes that playback
// evaluates, the tension handles, the points, the marker flags and the sustain loop, and where each
// point and handle was drawn.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/base/colors.h"
#include "audio/base/float_math.h"
#include "audio/dsp/tension.h"
#include "editor/frame/view_paint_pass_win.h"

namespace orv {
namespace {

// Segments and points this far outside the view are still drawn, so lines enter it at the right slope.
constexpr int OffViewMargin = 32;
// The curve is traced this many columns past the clip on both sides, so antialiased pieces at the
// edge of a partial repaint meet what is already there.
constexpr int TraceMargin = 3;
constexpr float HandleInner = 2.8f;
constexpr float HandleOuter = 4.0f;
constexpr float GrabbedHandleRadius = 3.0f;
constexpr float GrabbedHandleGrowth = 1.9f;
// Handles closer than this to a point fade, and vanish at FadeEnd pixels.
constexpr double HandleFadeStart = 11;
// Opacity lost for each pixel below the start distance: 8 pixels give 1 - 3 * 0.2 = 0.4, and 6
// pixels give 0.
constexpr double HandleFadeRate = 0.2;
constexpr float PointRadius = 2.65f;
constexpr float GrabbedPointRadius = 3.55f;
constexpr float DotRing = 2.05f;
constexpr float DotRingOuter = 3.15f;
constexpr float DotOpacity = 0.3f;
constexpr int DotFillStyle = 1;
// The flags: 6 x 7 images on the bottom rows, one per marker on a point.
constexpr int FlagWidth = 6;
constexpr int FlagHeight = 7;
constexpr int FlagDecay = 0;
constexpr int FlagLoopStart = 1;
constexpr int FlagLoopEnd = 2;
// Added to the Arp value to get its image, so a value of 1 shows image 3, the one after the loop
// end.
constexpr int FlagArpBase = 2;
constexpr int FlagStem = 6;
constexpr int FlagStemBrighten = 64;
constexpr int FlagNeutral = 128;
constexpr std::uint32_t SustainTint = 0x808A80;

// The share of a segment's change reached at U, by the shape of the point it leads to: the same as
// the envelope's evaluation.
double SegmentShape(const TMEnvPoint& Point, double U) {
  const TMEnvCurveRec& rec = Point.CurveRec;
  switch (Point.Curve) {
    case pcSingleCurve:
      return static_cast<double>(TensionCurve(rec.Curve, U));
    case pcDoubleCurve:
      if (U < 0.5) return static_cast<double>(TensionCurve(rec.Curve, 2 * U) * 0.5L);
      // The second half is the first one turned about the middle: U = 0.75 gives 1 minus half the
      // tension curve at 0.5.
      return static_cast<double>(1 - TensionCurve(rec.Curve, 2 * (1 - U)) * 0.5L);
    case pcHold:
      // The old value holds for the whole segment and the jump comes only at its end.
      return U >= 1 ? 1 : 0;
    default:
      // Stairs snap U to a whole step: with 4 steps, offset 0 and step size 0.25, U = 0.6 becomes
      // Round(2.4) = 2, a share of 0.5.
      return Round(U * rec.Steps - rec.Offset) * static_cast<double>(rec.StepSize);
  }
}

// Channel := clamp(channel + map - 128): the table of `AddDIBMap` with 128 as neutral.
struct TFlagTable {
  // Indexed by channel plus map, two bytes whose sum is at most 510. Channel 200 with map 100
  // gives 172, while 250 with 255 would be 377 and stops at 255.
  std::array<std::uint8_t, 511> Bytes{};
  constexpr TFlagTable() {
    for (int i = 0; i < 511; ++i)
      Bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(i - FlagNeutral, 0, 255));
  }
};
constexpr TFlagTable FlagTable;

}  // namespace

void TEditorViewPainter::DrawEnvelope(TPass& P, const TCustomMEnvelope& Env, bool Record) {
  const TMEnvEditorCore& E = P.E;
  const int count = static_cast<int>(Env.Points.size());
  TMEnvVisPoints local;
  // Drawing needs the positions in any case, but only a recorded envelope may replace those in
  // VisPoints_; another one uses the local list and leaves them as they are.
  TMEnvVisPoints& vis = Record ? VisPoints_ : local;
  vis.assign(static_cast<std::size_t>(count), TMEnvVisPoint{});
  double t = 0;
  for (int i = 0; i < count; ++i) {
    const TMEnvPoint& point = Env.Points[static_cast<std::size_t>(i)];
    // Points store the time since the previous one, so deltas 0, 1 and 2 lie at times 0, 1 and 3.
    // Points outside the view must be added too, or all later ones would shift.
    t += point.Delta;
    TMEnvVisPoint& v = vis[static_cast<std::size_t>(i)];
    v.X = E.TimeToX(t);
    // Values beyond the view are held at its edge rows. The inner max keeps the range valid for a
    // view of height 0.
    v.Y = std::clamp(E.ValueToY(point.Value), 0, std::max(P.H - 1, 0));
    // Points into the envelope's own vector, so the entry is good only until points are added,
    // removed or reallocated.
    v.Point = &point;
  }

  const bool disabled = Env.Enabled == EnvDisabled;
  const TEditorColors& colors = disabled ? E.GetFrozenColors() : P.Colors;
  // A copy of the pass's colours in which a disabled envelope replaces just the entries used here:
  // 0 and 1 for plain and grabbed segments, 3 and 4 for plain and grabbed points.
  TEditorColors use = P.Colors;
  if (disabled)
    for (const int k : {0, 1, 3, 4}) use[static_cast<std::size_t>(k)] = colors[static_cast<std::size_t>(k)];

  // The markers stay in sight while the points are hidden (frozen), as playback still follows them.
  for (int i = 0; i < count; ++i)
    DrawPointFlags(P, Env, i, static_cast<int>(vis[static_cast<std::size_t>(i)].X),
                   static_cast<int>(vis[static_cast<std::size_t>(i)].Y));

  // Both ends must name existing points before they index the list; a loop with either end unset
  // or past the last point is not tinted.
  if (Env.SustainLoopStart >= 0 && Env.SustainLoopEnd >= 0 && Env.SustainLoopStart < count &&
      Env.SustainLoopEnd < count) {
    const int a = static_cast<int>(vis[static_cast<std::size_t>(Env.SustainLoopStart)].X);
    const int b = static_cast<int>(vis[static_cast<std::size_t>(Env.SustainLoopEnd)].X);
    // The right edge is exclusive, so b + 1 takes in the end point's column, and a loop on a
    // single point still tints one column. The tint precedes the segments, which therefore stay on
    // top of it.
    P.Tint(TRect{a, P.Clip.Top, b + 1, P.Clip.Bottom}, SustainTint, TintNeutral);
  }

  // Segment i leads from point i - 1 to point i, so the first point has none. A HoverPart above 0
  // marks the segment as grabbed, while 0 marks the point itself.
  for (int i = 1; i < count; ++i) {
    const bool grabbed = P.HoverPart > 0 && i == P.Highlight;
    DrawSegment(P, Env, vis, i, SwapRB(use[grabbed ? 1 : 0]), grabbed);
  }

  if (!P.ShowPoints) return;
  for (int i = 0; i < count; ++i) {
    const auto& v = vis[static_cast<std::size_t>(i)];
    if (v.X < -OffViewMargin || v.X >= P.W + OffViewMargin) continue;
    const bool grabbed = P.HoverPart == 0 && i == P.Highlight;
    DrawPointDisc(P, static_cast<int>(v.X), static_cast<int>(v.Y), SwapRB(use[grabbed ? 4 : 3]),
                  grabbed ? GrabbedPointRadius : PointRadius);
  }
}

void TEditorViewPainter::DrawSegment(TPass& P, const TCustomMEnvelope& Env, TMEnvVisPoints& Vis, int I,
                                     std::uint32_t Color, bool Grabbed) {
  TMEnvVisPoint& q = Vis[static_cast<std::size_t>(I)];
  const TMEnvVisPoint& p = Vis[static_cast<std::size_t>(I - 1)];
  // Cleared before the early returns, so a segment that is out of view or shows no handle records
  // none.
  q.HandleX = q.HandleY = NoVisHandle;
  const double x0 = static_cast<double>(p.X), y0 = static_cast<double>(p.Y);
  const double x1 = static_cast<double>(q.X), y1 = static_cast<double>(q.Y);
  if (x1 < -OffViewMargin || x0 >= P.W + OffViewMargin) return;
  const TMEnvPoint& point = Env.Points[static_cast<std::size_t>(I)];
  const auto lineTo = [&](double ax, double ay, double bx, double by) {
    P.Image.LineAAFloat(P.DrawPass, Color, static_cast<float>(ax), static_cast<float>(ay),
                        static_cast<float>(bx), static_cast<float>(by));
  };

  // A level or vertical segment is one straight line whatever its shape. Taking it here also keeps
  // the zero width of a vertical one out of the division in rowAt.
  if (x1 == x0 || y1 == y0) {
    lineTo(std::max(x0, -static_cast<double>(OffViewMargin)), y0,
           std::min(x1, static_cast<double>(P.W + OffViewMargin)), y1);
  } else {
    // Turns a column into its share of the segment: between 100 and 200, column 150 gives U = 0.5.
    // The end column returns y1 directly, so the trace meets the point exactly.
    const auto rowAt = [&](double x) {
      if (x >= x1) return y1;
      return SegmentShape(point, 1 - (x1 - x) / (x1 - x0)) * (y1 - y0) + y0;
    };
    // Only columns near the clip are evaluated, which keeps a long segment cheap when zoomed in.
    // Starting from the curve's own row there makes a partial repaint follow the same path as a
    // full one.
    const double first = std::max(x0, static_cast<double>(P.Clip.Left - TraceMargin));
    const double last = std::min(x1, static_cast<double>(P.Clip.Right + TraceMargin));
    double previous = rowAt(first);
    for (double x = first + 1; x <= last; x += 1) {
      const double y = rowAt(x);
      lineTo(x - 1, previous, x, y);
      previous = y;
    }
  }

  // A held segment has no curve to bend and therefore gets no handle.
  if (!P.ShowPoints || point.Curve == pcHold) return;
  const double xm = (x0 + x1) / 2;
  if (xm < -OffViewMargin || xm >= P.W + OffViewMargin) return;
  // On stairs the handle sits halfway between the two points, since the stepped curve itself may
  // be off that middle.
  const double ym = point.Curve == pcStairs ? (y0 + y1) / 2 : SegmentShape(point, 0.5) * (y1 - y0) + y0;
  // The farther of the two points decides the fade. A level segment 16 pixels wide has its handle
  // 8 from both ends and draws it at opacity 0.4.
  const double d = std::max(std::hypot(xm - x0, ym - y0), std::hypot(xm - x1, ym - y1));
  const double opacity = d < HandleFadeStart ? 1 - (HandleFadeStart - d) * HandleFadeRate : 1;
  if (opacity > 0) {
    if (Grabbed)
      P.Image.DiscAA(Color, static_cast<float>(xm), static_cast<float>(ym), 0,
                     GrabbedHandleRadius + GrabbedHandleGrowth * std::fabs(point.Tension),
                     static_cast<float>(opacity));
    else
      P.Image.DiscAA(Color, static_cast<float>(xm), static_cast<float>(ym), HandleInner, HandleOuter,
                     static_cast<float>(opacity));
  }
  q.HandleX = std::llround(xm);
  q.HandleY = std::llround(ym);
}

void TEditorViewPainter::DrawPointDisc(TPass& P, int X, int Y, std::uint32_t Color, float R) {
  const auto x = static_cast<float>(X), y = static_cast<float>(Y);
  // The dot style puts a faint disc inside a solid ring. The other style draws a black disc one
  // pixel larger first, which remains as an outline round the coloured one.
  if (P.EnvFillStyle == DotFillStyle) {
    P.Image.DiscAA(Color, x, y, 0, R + DotRing, DotOpacity);
    P.Image.DiscAA(Color, x, y, R + DotRing, R + DotRingOuter, 1);
  } else {
    P.Image.DiscAA(0, x, y, 0, R + 1, 1);
    P.Image.DiscAA(Color, x, y, 0, R, 1);
  }
}

void TEditorViewPainter::DrawPointFlags(TPass& P, const TCustomMEnvelope& Env, int I, int X, int Y) {
  const TDIBmp* flags = P.Context.Flags;
  // The images are read as 8-bit maps for AddDIBMap, so a missing strip, another depth or too few
  // rows means no flags at all.
  if (!flags || flags->BitCount() != 8 || flags->Height() < FlagHeight) return;
  std::array<int, 5> images{};
  int n = 0;
  if (Env.DecayPoint == I) images[static_cast<std::size_t>(n++)] = FlagDecay;
  if (Env.SustainLoopStart == I) images[static_cast<std::size_t>(n++)] = FlagLoopStart;
  if (Env.SustainLoopEnd == I) images[static_cast<std::size_t>(n++)] = FlagLoopEnd;
  const int arp = Env.Points[static_cast<std::size_t>(I)].Arp;
  // A stored Arp value without a flag of its own shows none.
  if (arp > paNone && arp <= paNext) images[static_cast<std::size_t>(n++)] = FlagArpBase + arp;
  if (n == 0) return;
  const int top = P.H - FlagHeight;
  const auto draw = [&](int slot, int image) {
    // An image the strip is too narrow to hold is left out; its slot stays empty.
    if ((image + 1) * FlagWidth > flags->Width()) return;
    // Flags stand side by side from the column right of the point: at X = 100 the first covers 101
    // to 106 and the second 107 to 112.
    TRect r{X + 1 + slot * FlagWidth, top, X + 1 + (slot + 1) * FlagWidth, P.H};
    TPoint from{image * FlagWidth, 0};
    if (ClipRectWithOrigin(r, from, P.Clip)) AddDIBMap(P.Image, r, *flags, from, FlagTable.Bytes);
  };
  for (int k = 0; k < n; ++k) draw(k, images[static_cast<std::size_t>(k)]);
  if (X >= P.Clip.Left && X < P.Clip.Right) {
    // A bipolar view gets a stem over its full height; otherwise it starts just below the point,
    // but no lower than the flags' top. With P.H = 95 that top is 88, so a point at row 90 still
    // has a stem from 88.
    const int stemTop = std::min(P.Bipolar ? 0 : Y + 1, top);
    const TRect stem = Intersect(TRect{X, stemTop, X + 1, P.H}, P.Clip);
    if (!IsEmptyRect(stem)) BrightenDIBRect(P.Image, stem, FlagStemBrighten);
    draw(n, FlagStem);
  }
}

}  // namespace orv
