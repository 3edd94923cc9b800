/*
 * Changes a bitmap by swapping the image it points to. Resizing, clearing, assigning and loading
 * each obtain an image and hand it to SetImage, which moves the canvas to the new device context
 * and refreshes the cached shape. Unique gives a bitmap its own copy before a write, and GetCanvas
 * makes a section first when the image is memory-only. One scratch bitmap is kept between paints
 * and lent out by acquire and release.
 */
#include "ui/graphics/dib.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>

#include "platform/forms/application.h"
#include "platform/image/antialias.h"
#include "platform/image/image_errors.h"
#include "platform/os/wide_path.h"

namespace orv {

TDIB::TDIB() : Image_(EmptyImage()) { UpdateFields(); }

TDIB::~TDIB() {
  // Members are destroyed in reverse order, so Image_ goes before Canvas_; the canvas must let go
  // of the image's device context first.
  if (Canvas_) Canvas_->SetHandle(nullptr);
}

void TDIB::UpdateFields() {
  const TDIBSharedImage& i = *Image_;
  BitCount_ = i.BitCount;
  Height_ = i.Height;
  Width_ = i.Width;
  WidthBytes_ = i.WidthBytes;
  Size_ = i.Size;
  // Each image swap ends here, so a PixelFormat or ClipRect set by the caller is replaced, even
  // when Unique merely copied the image.
  PixelFormat = i.PixelFormat;
  ClipRect = TRect{0, 0, Width_, Height_};
}

void TDIB::SetImage(std::shared_ptr<TDIBSharedImage> Value) {
  if (Value == Image_) return;
  // Detached before the assignment, which may destroy the old image and with it the device context
  // that the canvas uses.
  if (Canvas_) Canvas_->SetHandle(nullptr);
  Image_ = std::move(Value);
  if (Canvas_) Canvas_->SetHandle(Image_->DC);
  UpdateFields();
}

void TDIB::CreateSize(int Width, int Height, int BitCount, bool MemoryImage) {
  // 16 bits cannot be 8-8-8: they get 5-5-5, every other depth 8-8-8.
  SetImage(TDIBSharedImage::NewImage(Width, Height, BitCount, DefaultPixelFormat(BitCount), TColorTable{},
                                     MemoryImage));
  Changed();
}

void TDIB::SetSize(int Width, int Height, int BitCount) {
  // The format counts too: setting PixelFormat and asking for the same shape makes a new image.
  // With no change the pixels stay; otherwise they are blank and only the colour table and storage
  // kind carry over.
  if (Width == Width_ && Height == Height_ && BitCount == BitCount_ &&
      SameMasks(NowPixelFormat(), PixelFormat)) {
    return;
  }
  if (Width < 1 || Height < 1) {
    Clear();
    return;
  }
  SetImage(TDIBSharedImage::NewImage(Width, Height, BitCount, PixelFormat, Image_->ColorTable,
                                     Image_->MemoryImage));
  Changed();
}

void TDIB::SetWidth(int Value) {
  if (Value < 1) {
    Clear();
  } else if (Empty()) {
    SetSize(Value, std::max(Height_, 1), 8);
  } else {
    SetSize(Value, Height_, BitCount_);
  }
}

void TDIB::SetHeight(int Value) {
  if (Value < 1) {
    Clear();
  } else if (Empty()) {
    SetSize(std::max(Width_, 1), Value, 8);
  } else {
    SetSize(Width_, Value, BitCount_);
  }
}

void TDIB::SetBitCount(int Value) {
  if (Value < 1) {
    Clear();
  } else if (Empty()) {
    SetSize(std::max(Width_, 1), std::max(Height_, 1), Value);
  } else {
    ConvertBitCount(Value);
  }
}

void TDIB::Clear() {
  SetImage(EmptyImage());
  Changed();
}

void TDIB::Unique(bool KeepMemoryImage) {
  // Unique(false) asks for a section, so a memory-only image is converted even for a sole owner.
  // The second argument below never turns a section into a memory-only image.
  if (KeepMemoryImage == Image_->MemoryImage && Image_.use_count() < 2) return;
  SetImage(TDIBSharedImage::Duplicate(*Image_, KeepMemoryImage && Image_->MemoryImage));
}

void TDIB::MakeDIBSection() {
  if (Image_->MemoryImage && !Empty()) SetImage(TDIBSharedImage::Duplicate(*Image_, false));
}

void TDIB::MakeMemoryImage() {
  if (!Image_->MemoryImage) SetImage(TDIBSharedImage::Duplicate(*Image_, true));
}

void TDIB::Assign(TGraphic* Source) {
  if (Source == nullptr) {
    Clear();
  } else if (const auto* dib = dynamic_cast<const TDIB*>(Source)) {
    SetImage(dib->Image_);
    Changed();
  } else {
    AssignGraphic(*Source);
  }
}

void TDIB::AssignGraphic(TGraphic& Source) {
  SetSize(Source.Width(), Source.Height(), 24);
  if (Empty()) return;
  // SetSize may have kept the old image, which can be shared or memory-only and still holds its
  // pixels. Hence the private section and the clearing: what Source leaves unpainted is zero.
  Unique(false);
  std::memset(Image_->PBits, 0, static_cast<std::size_t>(Size_));
  GetCanvas().Draw(0, 0, Source);
  Changed();
}

namespace {

// A bitmap selected into a memory device context for as long as the scope lasts.
struct TSelectedBitmap {
  explicit TSelectedBitmap(HBITMAP Bitmap) : DC(CreateCompatibleDC(nullptr)), Old(SelectObject(DC, Bitmap)) {}
  TSelectedBitmap(const TSelectedBitmap&) = delete;
  TSelectedBitmap& operator=(const TSelectedBitmap&) = delete;
  ~TSelectedBitmap() {
    SelectObject(DC, Old);
    DeleteDC(DC);
  }
  HDC DC;
  HGDIOBJ Old;
};

}  // namespace

bool TDIB::LoadFromResourceName(const char* Name) {
  auto* bitmap = static_cast<HBITMAP>(
      LoadImageW(Application().Instance(), Wide(Name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return false;
  const std::unique_ptr<std::remove_pointer_t<HBITMAP>, decltype(&DeleteObject)> owned(bitmap, &DeleteObject);
  AssignBitmap(bitmap);
  return true;
}

void TDIB::AssignBitmap(HBITMAP Bitmap, HPALETTE Palette) {
  DIBSECTION section{};
  const int filled = GetObjectW(Bitmap, sizeof section, &section);
  if (filled == 0) throw EInvalidGraphic("Bitmap image is not valid");
  // GetObjectW fills the whole structure only for a section; a device-dependent bitmap fills just
  // its BITMAP part, so the masks stay zero.
  const bool isSection = filled == static_cast<int>(sizeof section) && section.dsBm.bmBits != nullptr;
  const BITMAP& bitmap = section.dsBm;
  const int bits = bitmap.bmBitsPixel * bitmap.bmPlanes;

  // GetDIBColorTable reads from the section selected into the context, so this comes first; the
  // blit below uses the same context as its source.
  const TSelectedBitmap selected(Bitmap);
  const HDC memory = selected.DC;
  TColorTable table{};
  if (isSection) {
    GetDIBColorTable(memory, 0, static_cast<UINT>(table.size()), reinterpret_cast<RGBQUAD*>(table.data()));
  } else if (Palette != nullptr) {
    std::array<PALETTEENTRY, 256> entries{};
    GetPaletteEntries(Palette, 0, static_cast<UINT>(entries.size()), entries.data());
    for (std::size_t i = 0; i < table.size(); ++i) {
      table[i] = TRGBQuad{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    }
  }
  if (isSection) {
    PixelFormat =
        bits >= 9 && bits <= 23
            ? MakeDIBPixelFormatMask(section.dsBitfields[0], section.dsBitfields[1], section.dsBitfields[2])
            : PixelFormat888();
  } else {
    PixelFormat = bits == 16 ? PixelFormat555() : PixelFormat888();
  }
  SetImage(TDIBSharedImage::NewImage(bitmap.bmWidth, bitmap.bmHeight, bits, PixelFormat, table, false));
  BitBlt(GetCanvas().Handle(), 0, 0, Width_, Height_, memory, 0, 0, SRCCOPY);
  Changed();
}

std::uint8_t* TDIB::GetPBits() {
  // GDI may batch its drawing, so without the flush a direct read could miss pixels already drawn
  // on the section.
  if (!Image_->MemoryImage) GdiFlush();
  return Image_->PBits;
}

std::uint8_t* TDIB::ScanLine(int Y) {
  if (!Image_->MemoryImage) GdiFlush();
  // Rows are stored bottom-up: with 32-byte rows, row 3 starts 96 bytes before TopPBits. Y is not
  // checked.
  return Image_->TopPBits - static_cast<std::ptrdiff_t>(Y) * WidthBytes_;
}

TColor TDIB::GetPixel(int X, int Y) { return Surface().GetPixel(X, Y); }

TPixelSurface TDIB::Surface() const {
  // The view points into the current image, so a later call that swaps the image, such as SetSize,
  // can leave it dangling. It does not copy a shared image: a writer that must not change other
  // bitmaps calls Unique before taking it.
  TPixelSurface s(Image_->PBits, Width_, Height_, BitCount_, Image_->ColorTable.data(), Image_->PixelFormat);
  s.ClipRect = ClipRect;
  return s;
}

void TDIB::LineAA(int X1, int Y1, int X2, int Y2, std::uint32_t Color) {
  orv::LineAA(Surface(), X1, Y1, X2, Y2, Color);
}
void TDIB::LineAAWide(int X1, int Y1, int X2, int Y2, std::uint32_t Color) {
  orv::LineAAWide(Surface(), X1, Y1, X2, Y2, Color);
}
void TDIB::LineAAFloat(int Mode, std::uint32_t Color, float X1, float Y1, float X2, float Y2) {
  orv::LineAAFloat(Surface(), Mode, Color, X1, Y1, X2, Y2);
}
void TDIB::DiscAA(std::uint32_t Color, float CX, float CY, float InnerRadius, float Radius, float Opacity) {
  orv::DiscAA(Surface(), Color, CX, CY, InnerRadius, Radius, Opacity);
}
void TDIB::ArcMaskAA(const TDIB& Mask, std::uint32_t Color, float CX, float CY, float Angle1, float Angle2,
                     float Opacity) {
  orv::ArcMaskAA(Surface(), Mask.Surface(), Color, CX, CY, Angle1, Angle2, Opacity);
}
void TDIB::ArcMaskAdd8(const TDIB& Mask, float CX, float CY, float Angle1, float Angle2) {
  orv::ArcMaskAdd8(Surface(), Mask.Surface(), CX, CY, Angle1, Angle2);
}

TCanvas& TDIB::GetCanvas() {
  if (Canvas_ && Canvas_->HandleAllocated()) return *Canvas_;
  // A memory-only image has no device context to draw on. The canvas object is rebuilt whenever it
  // has lost its handle, so a reference kept from an earlier call may be dead.
  MakeDIBSection();
  if (Canvas_) Canvas_->SetHandle(nullptr);
  Canvas_ = std::make_unique<TCanvas>();
  Canvas_->SetHandle(Image_->DC);
  // Drawing through the canvas first gets a private section, so shared images stay as they are.
  Canvas_->OnChanging = [this](TObject&) { Unique(false); };
  return *Canvas_;
}

void TDIB::DrawToDC(HDC DC, int X, int Y, const TDIBArea& Area) {
  if (Empty()) return;
  if (!Image_->MemoryImage) {
    BitBlt(DC, X, Y, Area.Width, Area.Height, Image_->DC, Area.Left, Area.Top, SRCCOPY);
  } else {
    // The source rectangle of a bottom-up image is given from its bottom edge: in a 100-row image,
    // an area at top 10 with height 20 starts at 100 - 20 - 10 = 70.
    SetDIBitsToDevice(DC, X, Y, static_cast<DWORD>(Area.Width), static_cast<DWORD>(Area.Height), Area.Left,
                      Height_ - Area.Height - Area.Top, 0, static_cast<UINT>(Height_), Image_->PBits,
                      reinterpret_cast<const BITMAPINFO*>(Image_->BitmapInfo.data()), DIB_RGB_COLORS);
  }
}

void TDIB::StretchDrawToDC(HDC DC, const TDIBArea& DestArea, const TDIBArea& SrcArea) {
  if (Empty()) return;
  if (Image_->MemoryImage) {
    StretchDIBits(DC, DestArea.Left, DestArea.Top, DestArea.Width, DestArea.Height, SrcArea.Left, SrcArea.Top,
                  SrcArea.Width, SrcArea.Height, Image_->PBits,
                  reinterpret_cast<const BITMAPINFO*>(Image_->BitmapInfo.data()), DIB_RGB_COLORS, SRCCOPY);
  } else {
    StretchBlt(DC, DestArea.Left, DestArea.Top, DestArea.Width, DestArea.Height, Image_->DC, SrcArea.Left,
               SrcArea.Top, SrcArea.Width, SrcArea.Height, SRCCOPY);
  }
}

void TDIB::Draw(TCanvas& Canvas, const TRect& Rect) {
  if (Empty()) return;
  const HDC dc = Canvas.Handle();
  HPALETTE oldPalette = nullptr;
  if (Image_->PaletteCount >= 1) {
    oldPalette = SelectPalette(dc, GetPalette(), FALSE);
    RealizePalette(dc);
  }
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  GdiFlush();
  const int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
  if (Image_->MemoryImage) {
    StretchDIBits(dc, Rect.Left, Rect.Top, w, h, 0, 0, Width_, Height_, Image_->PBits,
                  reinterpret_cast<const BITMAPINFO*>(Image_->BitmapInfo.data()), DIB_RGB_COLORS,
                  Canvas.CopyMode());
  } else {
    StretchBlt(dc, Rect.Left, Rect.Top, w, h, Image_->DC, 0, 0, Width_, Height_, Canvas.CopyMode());
  }
  SetStretchBltMode(dc, oldMode);
  if (oldPalette != nullptr) SelectPalette(dc, oldPalette, FALSE);
}

void TDIB::SetColorTable(const TColorTable& Table) {
  // The table lives in the shared image, so a copy is taken first and the other bitmaps keep their
  // colours.
  Unique(true);
  Image_->SetColorTable(Table);
  Changed();
}

void TDIB::SetPalette(HPALETTE Value) {
  std::array<PALETTEENTRY, 256> entries{};
  GetPaletteEntries(Value, 0, 256, entries.data());
  // The palette is taken over: the caller must not use Value afterwards. Entries it does not have
  // stay zero, so a 16-colour palette leaves 16 to 255 black.
  DeleteObject(Value);
  TColorTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = TRGBQuad{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  }
  SetColorTable(table);
}

void TDIB::ReplaceWithPixels(TPixelImage&& Pixels) {
  std::shared_ptr<TDIBSharedImage> image = TDIBSharedImage::FromPixels(std::move(Pixels));
  // Loaded pixels are memory-only; a bitmap that had a section gets one again, unless the result
  // is empty. SetImage comes last, so a failure here leaves the old image in place.
  if (!Image_->MemoryImage && image != EmptyImage()) image = TDIBSharedImage::Duplicate(*image, false);
  SetImage(std::move(image));
  Changed();
}

namespace {

struct TScratch {
  std::unique_ptr<TDIB> Image;
  bool InUse = false;
};

TScratch& Scratch() {
  PaletteManager();  // made first, so that it outlives the scratch image
  static TScratch scratch;
  return scratch;
}

}  // namespace

TDIB* AcquireScratchDIB(int Width, int Height) {
  // A side below 1 is made 1: emptying the shared image would leave it without a device context for
  // every later caller. The scratch is marked in use only once it has its size.
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  TScratch& s = Scratch();
  // A nested paint gets an image of its own, which ReleaseScratchDIB recognises by its address and
  // deletes.
  if (s.InUse) return std::make_unique<TDIB>(Width, Height, 24, false).release();
  if (!s.Image) {
    s.Image = std::make_unique<TDIB>(Width, Height, 24, false);
  } else if (Width > s.Image->Width() || Height > s.Image->Height()) {
    // Takes exactly the requested size: an 800x600 scratch asked for 900x100 becomes 900x100. When
    // both sides fit, the image may be larger than asked and still holds the last paint, so
    // callers go by their own size.
    s.Image->SetSize(Width, Height, 24);
  }
  s.InUse = true;
  return s.Image.get();
}

void ReleaseScratchDIB(TDIB* Image) {
  TScratch& s = Scratch();
  if (Image == s.Image.get()) {
    s.InUse = false;
  } else {
    std::unique_ptr<TDIB> owned(Image);
  }
}

}  // namespace orv
