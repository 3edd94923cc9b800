// `TDIB`: the system's bitmap, a graphic whose pixels lie in one block that the drawing code addresses
// directly. Images are shared copy-on-write between bitmaps (`TDIBSharedImage`); an image is either a
// GDI section selected into a memory device context, so GDI can draw on it, or memory-only, which
// every loaded image is until something needs its device context. Palettes are shared by content
// (`TPaletteManager`). User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/graphic.h"
#include "platform/image/pixel_image.h"
#include "platform/os/stream.h"

namespace orv {

// GDI could not make a section for an image.
class EOutOfResources : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An area of an image as (left, top, width, height).
struct TDIBArea {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Palettes made from colour tables, one handle for byte-equal tables, counted by their users.
class TPaletteManager {
 public:
  TPaletteManager() = default;
  TPaletteManager(const TPaletteManager&) = delete;
  TPaletteManager& operator=(const TPaletteManager&) = delete;
  ~TPaletteManager();
  HPALETTE CreatePalette(std::span<const TRGBQuad> ColorTable);
  // Drops one reference of Handle and sets it to 0; the palette goes with the last one.
  void DeletePalette(HPALETTE& Handle);
  std::size_t Count() const { return Items_.size(); }

 private:
  struct TPaletteItem {
    std::uint32_t Checksum = 0;
    HPALETTE Palette = nullptr;
    int References = 0;
    std::vector<TRGBQuad> ColorTable;
  };
  std::vector<TPaletteItem> Items_;
};
TPaletteManager& PaletteManager();

// One image with its header, colour table and pixels; shared between bitmaps while nobody writes.
class TDIBSharedImage {
 public:
  TDIBSharedImage() = default;
  TDIBSharedImage(const TDIBSharedImage&) = delete;
  TDIBSharedImage& operator=(const TDIBSharedImage&) = delete;
  ~TDIBSharedImage();

  // Checks the shape (`CheckImageShape`'s errors), then makes zeroed pixels: a memory block, or a
  // section in a memory device context, whose failure raises "DIB cannot be made".
  static std::shared_ptr<TDIBSharedImage> NewImage(int Width, int Height, int BitCount,
                                                   const TDIBPixelFormat& PixelFormat,
                                                   const TColorTable& ColorTable, bool MemoryImage);
  // The image of a loader, memory-only, taking its pixels over.
  static std::shared_ptr<TDIBSharedImage> FromPixels(TPixelImage&& Pixels);
  // A copy with the same pixels; an empty source gives an empty image.
  static std::shared_ptr<TDIBSharedImage> Duplicate(const TDIBSharedImage& Source, bool MemoryImage);

  void SetColorTable(const TColorTable& Table);
  HPALETTE GetPalette();

  int BitCount = 0;
  std::vector<std::uint8_t> BitmapInfo;
  TColorTable ColorTable{};
  HDC DC = nullptr;
  HBITMAP Handle = nullptr;
  int Height = 0;
  int NextLine = 0;
  HGDIOBJ OldHandle = nullptr;
  HPALETTE Palette = nullptr;
  int PaletteCount = 0;
  std::uint8_t* PBits = nullptr;
  TDIBPixelFormat PixelFormat = PixelFormat888();
  int Size = 0;
  std::uint8_t* TopPBits = nullptr;
  int Width = 0;
  int WidthBytes = 0;
  bool ChangePalette = false;
  bool MemoryImage = true;

 private:
  std::vector<std::uint8_t> Memory_;  // the pixels of a memory-only image
};

class TDIB : public TGraphic {
 public:
  TDIB();
  TDIB(int Width, int Height, int BitCount, bool MemoryImage) : TDIB() {
    CreateSize(Width, Height, BitCount, MemoryImage);
  }
  ~TDIB() override;

  // A new zeroed image of that shape with the 8-8-8 format and an all-zero colour table.
  virtual void CreateSize(int Width, int Height, int BitCount, bool MemoryImage);
  void SetSize(int Width, int Height, int BitCount);
  void SetWidth(int Value);
  void SetHeight(int Value);
  void SetBitCount(int Value);
  void Clear();

  int Width() const override { return Width_; }
  int Height() const override { return Height_; }
  bool Empty() const override { return Size_ == 0; }
  int BitCount() const { return BitCount_; }
  int WidthBytes() const { return WidthBytes_; }
  int NextLine() const { return -WidthBytes_; }
  int Size() const { return Size_; }
  const TDIBPixelFormat& NowPixelFormat() const { return Image_->PixelFormat; }
  // The format that the next new image is made with.
  TDIBPixelFormat PixelFormat = PixelFormat888();
  const std::vector<std::uint8_t>& BitmapInfo() const { return Image_->BitmapInfo; }
  const TColorTable& ColorTable() const { return Image_->ColorTable; }
  const TDIBSharedImage& Image() const { return *Image_; }

  // Sharing.
  void SetImage(std::shared_ptr<TDIBSharedImage> Value);
  void Unique(bool KeepMemoryImage);
  void MakeDIBSection();
  void MakeMemoryImage();
  void Decompress() {}  // run-length images are decoded as they are read
  // Nil clears; a bitmap shares its image; other graphics are drawn into a 24-bit copy.
  virtual void Assign(TGraphic* Source);
  void AssignGraphic(TGraphic& Source);
  // A GDI bitmap, drawn into an image of its own depth: the colour table from a section's table or
  // from Palette, the masks of a section's bit fields between 9 and 23 bits.
  void AssignBitmap(HBITMAP Bitmap, HPALETTE Palette = nullptr);
  // The program's bitmap resource of that name; false, and the image as it was, when there is none.
  bool LoadFromResourceName(const char* Name);

  // Pixels: the first two flush GDI first.
  std::uint8_t* GetPBits();
  std::uint8_t* ScanLine(int Y);
  TColor GetPixel(int X, int Y);
  std::uint8_t* PixelAddr8(int X, int Y) const { return Surface().PixelAddr8(X, Y); }
  std::uint8_t* PixelAddr24(int X, int Y) const { return Surface().PixelAddr24(X, Y); }
  std::uint8_t* PixelAddr32(int X, int Y) const { return Surface().PixelAddr32(X, Y); }
  void SetPixel24(int X, int Y, std::uint32_t Color) const { Surface().SetPixel24(X, Y, Color); }
  std::uint32_t GetPixel24(int X, int Y) const { return Surface().GetPixel24(X, Y); }
  void VertLine24(int X, int Y, std::uint32_t Color, int Count) const {
    Surface().VertLine24(X, Y, Color, Count);
  }
  TRect ClipRect;
  bool ClipToImage(TRect& R) const { return Surface().ClipToImage(R); }
  // The view that the pixel effects and the anti-aliased drawing take, with `ClipRect`.
  TPixelSurface Surface() const;

  // The anti-aliased primitives, clipped to `ClipRect`.
  void LineAA(int X1, int Y1, int X2, int Y2, std::uint32_t Color);
  void LineAAWide(int X1, int Y1, int X2, int Y2, std::uint32_t Color);
  void LineAAFloat(int Mode, std::uint32_t Color, float X1, float Y1, float X2, float Y2);
  void DiscAA(std::uint32_t Color, float CX, float CY, float InnerRadius, float Radius, float Opacity);
  void ArcMaskAA(const TDIB& Mask, std::uint32_t Color, float CX, float CY, float Angle1, float Angle2,
                 float Opacity);
  void ArcMaskAdd8(const TDIB& Mask, float CX, float CY, float Angle1, float Angle2);

  // GDI.
  HDC GetDC() const { return Image_->DC; }
  TCanvas& GetCanvas();
  void DrawToDC(HDC DC, int X, int Y, const TDIBArea& Area);
  void StretchDrawToDC(HDC DC, const TDIBArea& DestArea, const TDIBArea& SrcArea);
  void Draw(TCanvas& Canvas, const TRect& Rect) override;

  // Colour table and palette.
  void SetColorTable(const TColorTable& Table);
  HPALETTE GetPalette() { return Image_->GetPalette(); }
  void SetPalette(HPALETTE Value);
  void ConvertBitCount(int NewBitCount);

  // Stored forms. A bad image raises its error and leaves the bitmap as it was.
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream);
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);
  void LoadFromFile(const std::string& FileName);
  void LoadPNGFile(const std::string& FileName);
  void LoadTGAFile(const std::string& FileName);
  void LoadPictureFile(const std::string& FileName);
  void LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette);
  void SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette);

 protected:
  void UpdateFields();

 private:
  void ReplaceWithPixels(TPixelImage&& Pixels);

  std::unique_ptr<TCanvas> Canvas_;
  std::shared_ptr<TDIBSharedImage> Image_;
  int BitCount_ = 0, Height_ = 0, Width_ = 0, WidthBytes_ = 0, Size_ = 0;
};

// A stream over a global memory block (the clipboard's), locked while the stream lives; the block
// stays its owner's.
class TGlobalMemoryStream final : public TStream {
 public:
  explicit TGlobalMemoryStream(HGLOBAL Handle);
  TGlobalMemoryStream(const TGlobalMemoryStream&) = delete;
  TGlobalMemoryStream& operator=(const TGlobalMemoryStream&) = delete;
  ~TGlobalMemoryStream() override;
  std::size_t Read(std::span<std::byte> Buffer) override;
  std::size_t Write(std::span<const std::byte> Buffer) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

 private:
  HGLOBAL Handle_;
  std::byte* Memory_;
  std::size_t Size_;
  std::size_t Position_ = 0;
};

// The one empty image that empty bitmaps share.
const std::shared_ptr<TDIBSharedImage>& EmptyImage();

// The shared 24-bit scratch image for painting, or a private one while it is in use. Every acquire is
// paired with one release.
TDIB* AcquireScratchDIB(int Width, int Height);
void ReleaseScratchDIB(TDIB* Image);

// The pair as a scope: the image goes back on every way out of a paint, unless `Release` hands it on
// to whoever releases it next.
class TScratchDIB {
 public:
  TScratchDIB(int Width, int Height) : Image_(AcquireScratchDIB(Width, Height)) {}
  // Takes over an image already acquired.
  explicit TScratchDIB(TDIB* Acquired) : Image_(Acquired) {}
  TScratchDIB(const TScratchDIB&) = delete;
  TScratchDIB& operator=(const TScratchDIB&) = delete;
  ~TScratchDIB() {
    if (Image_) ReleaseScratchDIB(Image_);
  }
  TDIB* Get() const { return Image_; }
  TDIB& operator*() const { return *Image_; }
  TDIB* operator->() const { return Image_; }
  TDIB* Release() {
    TDIB* image = Image_;
    Image_ = nullptr;
    return image;
  }

 private:
  TDIB* Image_;
};

}  // namespace orv
