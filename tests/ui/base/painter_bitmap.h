// A 32-bit top-down bitmap in a memory device context with a canvas on it, white at first, read back
// pixel by pixel as colours; it can be saved as a BMP file to be looked at.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/forms/canvas.h"

namespace orv::test {

// Owns the device context and the bitmap, hence no copying: two owners would delete the same
// handles.
class TPainterBitmap {
 public:
  TPainterBitmap(int Width, int Height) : Width_(Width), Height_(Height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = Width;
    // A negative height puts the top row first in memory, so pixel (X, Y) lies at Y * Width_ + X.
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    DC_ = CreateCompatibleDC(nullptr);
    // Bits_ points to the very memory that GDI paints into; it belongs to the bitmap and goes with
    // it.
    Bitmap_ = CreateDIBSection(DC_, &info, DIB_RGB_COLORS, &Bits_, nullptr, 0);
    // The previous bitmap is kept because ours must be selected out again before it can be
    // deleted.
    Old_ = SelectObject(DC_, Bitmap_);
    Clear(0xFFFFFF);
    Canvas.SetHandle(DC_);
  }
  TPainterBitmap(const TPainterBitmap&) = delete;
  TPainterBitmap& operator=(const TPainterBitmap&) = delete;
  ~TPainterBitmap() {
    // The canvas lets go of the device context first, while the handle is still valid.
    Canvas.SetHandle(nullptr);
    SelectObject(DC_, Old_);
    DeleteObject(Bitmap_);
    DeleteDC(DC_);
  }

  void Clear(TColor Color) {
    // GDI may hold drawing calls back in a batch; without the flush they could land on top of the
    // cleared pixels.
    GdiFlush();
    auto* pixels = static_cast<std::uint32_t*>(Bits_);
    // Swaps red and blue, since the bitmap stores 0x00RRGGBB: red, 0x0000FF, becomes 0xFF0000.
    const std::uint32_t pixel = (Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF);
    for (int i = 0; i < Width_ * Height_; ++i) pixels[i] = pixel;
  }
  // The pixel as a colour (0x00BBGGRR).
  TColor At(int X, int Y) const {
    // Makes pending drawing visible in memory before it is read. X and Y must lie inside the
    // bitmap.
    GdiFlush();
    const std::uint32_t pixel = static_cast<const std::uint32_t*>(Bits_)[Y * Width_ + X];
    return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
  }
  HDC DC() const { return DC_; }
  int Width() const { return Width_; }
  int Height() const { return Height_; }

  bool SaveBmp(const std::string& Path) const {
    GdiFlush();
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = Width_;
    // Negative again, so the rows can be written in the order they have in memory; at 32 bits a
    // pixel they need no padding.
    header.biHeight = -Height_;
    header.biPlanes = 1;
    header.biBitCount = 32;
    const DWORD bytes = static_cast<DWORD>(Width_) * static_cast<DWORD>(Height_) * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + bytes;
    FILE* out = std::fopen(Path.c_str(), "wb");
    if (!out) return false;
    std::fwrite(&file, sizeof(file), 1, out);
    std::fwrite(&header, sizeof(header), 1, out);
    std::fwrite(Bits_, bytes, 1, out);
    // Closing writes out what is still buffered, so a failure there is reported too.
    return std::fclose(out) == 0;
  }

  TCanvas Canvas;

 private:
  int Width_;
  int Height_;
  HDC DC_;
  HBITMAP Bitmap_;
  HGDIOBJ Old_;
  void* Bits_ = nullptr;
};

}  // namespace orv::test
