// The pixel effects that controls and the editor compose their off-screen pictures with: blending,
// copying, rotating, scaling, mapping, brightening, tinting, adding a map, and drawing premultiplied
// alpha and transparent strips. All work on 24-bit images (three bytes a pixel, rows from the top)
// unless said otherwise. Rect lies in the first image; the same-sized area of every other image starts
// at the given point. None clips: callers clip first, for instance with `ClipRectWithOrigin`.
// User-interface thread (any thread for images of its own).
#pragma once

#include <cstdint>
#include <span>

#include "platform/image/pixel_image.h"

namespace orv {

// Dest = B + (A - B) x Amount / 256 a channel; Amount 0..256 (256 gives A, 0 gives B).
void BlendDIBs(const TPixelSurface& A, const TRect& Rect, const TPixelSurface& B, const TPoint& BPoint,
               const TPixelSurface& Dest, const TPoint& DestPoint, int Amount);
void CopyDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X, int Y);
// Turned 90 degrees clockwise: column c, row r of Rect goes to Dest (X + height - 1 - r, Y + c).
void CopyDIBRectRotated(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X, int Y);
// Each channel times Factor, rounded, at most 255.
void ScaleDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X, int Y,
                  float Factor);
void MapDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X, int Y,
                std::span<const std::uint8_t, 256> Table);
// In place: each channel plus Amount (-255..255), clamped to 0..255.
void BrightenDIBRect(const TPixelSurface& Image, const TRect& Rect, int Amount);
// In place: each channel moved by the difference of the two colours (pixel order: the low byte goes
// with blue), clamped.
void TintDIBRect(const TPixelSurface& Image, const TRect& Rect, std::uint32_t NewColor,
                 std::uint32_t OldColor);
// In place: channel := Table[channel + map byte], from an 8-bit Map; Table has 511 entries.
void AddDIBMap(const TPixelSurface& Image, const TRect& Rect, const TPixelSurface& Map,
               const TPoint& MapPoint, std::span<const std::uint8_t, 511> Table);
// A 32-bit Src with premultiplied alpha drawn over Dest: channel := channel x (256 - alpha) / 256 +
// source channel, at most 255.
void AlphaBlendDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest,
                       const TPoint& Point);
// An 8-bit Src: index 0 is skipped, other indexes become their colour-table entry.
void TransparentDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest,
                        const TPoint& Point);

// Clips R to Clip and moves P by what R's left and top edges moved; true when R is not empty.
bool ClipRectWithOrigin(TRect& R, TPoint& P, const TRect& Clip);

}  // namespace orv
