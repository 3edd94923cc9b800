// The helpers the drawing code measures and repaints rectangles with (`TRect` is the shared one of
// platform/os/geometry.h). Pure functions: any thread may call them.
#pragma once

#include <cstdint>

#include "platform/os/geometry.h"

namespace orv {

// 0 inside R or on its edge; the straight gap beside, above or below it; else the distance to the
// nearest corner.
float RectDistance(int X, int Y, const TRect& R);
// Touching rectangles do not overlap.
bool RectsOverlap(const TRect& A, const TRect& B);
// The area to repaint when a rectangle changes from R1 to R2: their union, narrowed to the strip
// that changed when the two share three edges. True when it was narrowed.
bool RectChangeArea(TRect& Dest, const TRect& R1, const TRect& R2);
// Coordinates wrap at the 32-bit limits.
void RectOffset(TRect& R, int DX, int DY);
// Left - DX, Top - DY, Right + DX, Bottom + DY: negative values shrink.
void RectInflate(TRect& R, int DX, int DY);
// Left >= Right or Top >= Bottom.
bool RectIsEmpty(const TRect& R);

}  // namespace orv
