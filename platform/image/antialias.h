// Anti-aliased drawing straight into the pixels of a 24-bit image: one-pixel and wider lines in 12-bit
// fixed point, discs and rings, and sector fills through an 8-bit mask for the wheels. Everything clips
// to the image's `ClipRect` (narrowed to the image itself), so coordinates far outside it, or not
// finite, draw nothing outside and cost no more than the visible part. Colours are in pixel order: the
// low byte is blue. User-interface thread (any thread for images of its own).
#pragma once

#include <cstdint>

#include "platform/image/pixel_image.h"

namespace orv {

// 4096 units a pixel; pixel X covers [X x 4096, X x 4096 + 4096).
inline constexpr int FixedOne = 4096;
inline constexpr int FixedShift = 12;
// Weights run 0..FixedOne.
void BlendPixel24(std::uint8_t* Address, std::uint32_t Color, int W);

// Includes the pixel of its first point and excludes that of its last, whichever way it runs.
void LineAA(const TPixelSurface& Image, int X1, int Y1, int X2, int Y2, std::uint32_t Color);
// Three pixels a step across the line.
void LineAAWide(const TPixelSurface& Image, int X1, int Y1, int X2, int Y2, std::uint32_t Color);
// Coordinates in pixels; Mode 2 draws the wider line, any other the one-pixel line.
void LineAAFloat(const TPixelSurface& Image, int Mode, std::uint32_t Color, float X1, float Y1, float X2,
                 float Y2);

// A filled disc about CX, CY (pixel X, Y stands at the integer point), or a ring when InnerRadius > 0.
void DiscAA(const TPixelSurface& Image, std::uint32_t Color, float CX, float CY, float InnerRadius,
            float Radius, float Opacity);
// Colours Image through an 8-bit Mask (aligned at the top-left corners) outside the sector from Angle1
// to Angle2 (radians; 0 points right, pi/2 up), with soft edges.
void ArcMaskAA(const TPixelSurface& Image, const TPixelSurface& Mask, std::uint32_t Color, float CX, float CY,
               float Angle1, float Angle2, float Opacity);
// The same coverage added into the bytes of an 8-bit Image, each at most 255.
void ArcMaskAdd8(const TPixelSurface& Image, const TPixelSurface& Mask, float CX, float CY, float Angle1,
                 float Angle2);

}  // namespace orv
