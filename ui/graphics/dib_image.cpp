/*
 * Builds the pixel storage behind bitmaps, either in plain memory or as a GDI DIB section kept
 * selected in its own device context. Both forms share one shape step that fills sizes, palette
 * count and header block, and both end with PBits at the buffer's start and TopPBits at its last
 * stored row. Palettes come from one manager that counts references, so images with equal colour
 * tables hold the same handle.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/image/image_errors.h"
#include "ui/graphics/dib.h"

namespace orv {
namespace {

// The stored header is followed by the colour masks, if there are any, and then by the colour
// table.
constexpr std::size_t ColorTablePosition(bool BitFields) {
  return DibHeaderSize + (BitFields ? DibMasksSize : 0);
}

// Shapes the fields that follow from width, height and depth, and the header block.
void Shape(TDIBSharedImage& I, int Width, int Height, int BitCount, const TDIBPixelFormat& PixelFormat,
           const TColorTable& ColorTable) {
  I.BitCount = BitCount;
  I.Width = Width;
  I.Height = Height;
  I.WidthBytes = static_cast<int>(WidthBytesOf(Width, BitCount));
  // Negative because walking down the picture means walking back through memory: with rows of 32
  // bytes and Height 4, the top row starts at PBits + 96 and the next at PBits + 64.
  I.NextLine = -I.WidthBytes;
  I.Size = I.WidthBytes * Height;
  I.PixelFormat = PixelFormat;
  I.PaletteCount = TPixelImage::PaletteCountOf(BitCount);
  I.ColorTable = ColorTable;
  I.BitmapInfo = BitmapInfoBytes(Width, Height, BitCount, PixelFormat, ColorTable);
}

}  // namespace

TDIBSharedImage::~TDIBSharedImage() {
  // A bitmap cannot be deleted while it is selected, so the old one goes back first and the
  // context goes last.
  if (Handle != nullptr) {
    SelectObject(DC, OldHandle);
    DeleteObject(Handle);
  }
  if (DC != nullptr) DeleteDC(DC);
  // Goes through the manager, not DeleteObject, because other images may hold the same palette.
  if (Palette != nullptr) PaletteManager().DeletePalette(Palette);
}

std::shared_ptr<TDIBSharedImage> TDIBSharedImage::NewImage(int Width, int Height, int BitCount,
                                                           const TDIBPixelFormat& PixelFormat,
                                                           const TColorTable& ColorTable, bool MemoryImage) {
  // Must come before Shape, whose row and size products are plain int arithmetic.
  CheckImageShape(Width, Height, BitCount, PixelFormat);
  auto image = std::make_shared<TDIBSharedImage>();
  Shape(*image, Width, Height, BitCount, PixelFormat, ColorTable);
  image->MemoryImage = MemoryImage;
  if (MemoryImage) {
    image->Memory_.assign(static_cast<std::size_t>(image->Size), 0);
    image->PBits = image->Memory_.data();
  } else {
    image->DC = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    image->Handle =
        image->DC == nullptr
            ? nullptr
            : CreateDIBSection(image->DC, reinterpret_cast<const BITMAPINFO*>(image->BitmapInfo.data()),
                               DIB_RGB_COLORS, &bits, nullptr, 0);
    // If no section was made, the throw drops the last reference and the destructor deletes the
    // context.
    if (image->Handle == nullptr || bits == nullptr) throw EOutOfResources("DIB cannot be made");
    image->OldHandle = SelectObject(image->DC, image->Handle);
    image->PBits = static_cast<std::uint8_t*>(bits);
    std::memset(image->PBits, 0, static_cast<std::size_t>(image->Size));
  }
  image->TopPBits = image->PBits + static_cast<std::ptrdiff_t>(Height - 1) * image->WidthBytes;
  return image;
}

std::shared_ptr<TDIBSharedImage> TDIBSharedImage::FromPixels(TPixelImage&& Pixels) {
  if (Pixels.Empty()) return EmptyImage();
  auto image = std::make_shared<TDIBSharedImage>();
  Shape(*image, Pixels.Width(), Pixels.Height(), Pixels.BitCount(), Pixels.PixelFormat(), Pixels.ColorTable);
  // The buffer is taken over, not copied, so PBits has to be read from Memory_ after the move.
  image->Memory_ = std::move(Pixels.Pixels);
  image->PBits = image->Memory_.data();
  image->TopPBits = image->PBits + static_cast<std::ptrdiff_t>(image->Height - 1) * image->WidthBytes;
  return image;
}

std::shared_ptr<TDIBSharedImage> TDIBSharedImage::Duplicate(const TDIBSharedImage& Source, bool MemoryImage) {
  if (Source.Size == 0) {
    // A fresh object, not EmptyImage(), because setting MemoryImage on the shared one would change
    // it for all its holders.
    auto empty = std::make_shared<TDIBSharedImage>();
    empty->MemoryImage = MemoryImage;
    return empty;
  }
  auto image = NewImage(Source.Width, Source.Height, Source.BitCount, Source.PixelFormat, Source.ColorTable,
                        MemoryImage);
  // GDI may still hold batched drawing for the section; without the flush the copy could miss it.
  if (Source.Handle != nullptr) GdiFlush();
  std::memcpy(image->PBits, Source.PBits, static_cast<std::size_t>(Source.Size));
  return image;
}

void TDIBSharedImage::SetColorTable(const TColorTable& Table) {
  ColorTable = Table;
  // The palette is not rebuilt here; GetPalette does that at its next call.
  ChangePalette = true;
  if (Size != 0 && PaletteCount > 0) {
    if (DC != nullptr) SetDIBColorTable(DC, 0, 256, reinterpret_cast<const RGBQUAD*>(ColorTable.data()));
    const std::size_t at = ColorTablePosition(BitCount == 16 || BitCount == 32);
    // The header must agree with the context's table, since it is what gets stored. With
    // PaletteCount 16 this copies 64 bytes.
    std::memcpy(BitmapInfo.data() + at, ColorTable.data(), sizeof(TRGBQuad) * PaletteCount);
  }
}

// Gives null for images without a palette. The manager keeps ownership, and the handle may change
// after SetColorTable, so fetch it again instead of storing it.
HPALETTE TDIBSharedImage::GetPalette() {
  if (PaletteCount < 1) return nullptr;
  if (ChangePalette || Palette == nullptr) {
    ChangePalette = false;
    PaletteManager().DeletePalette(Palette);
    Palette =
        PaletteManager().CreatePalette(std::span(ColorTable).first(static_cast<std::size_t>(PaletteCount)));
  }
  return Palette;
}

const std::shared_ptr<TDIBSharedImage>& EmptyImage() {
  static const std::shared_ptr<TDIBSharedImage> empty = std::make_shared<TDIBSharedImage>();
  return empty;
}

TPaletteManager::~TPaletteManager() {
  for (TPaletteItem& item : Items_) DeleteObject(item.Palette);
}

HPALETTE TPaletteManager::CreatePalette(std::span<const TRGBQuad> ColorTable) {
  // A quick filter: black and white give 2 + 0 + 765 = 767. Tables in another order share the sum,
  // so the full comparison decides.
  std::uint32_t checksum = static_cast<std::uint32_t>(ColorTable.size());
  for (const TRGBQuad& q : ColorTable) checksum += q.Red + q.Green + q.Blue;
  for (TPaletteItem& item : Items_) {
    if (item.Checksum == checksum && std::ranges::equal(item.ColorTable, ColorTable)) {
      ++item.References;
      return item.Palette;
    }
  }
  constexpr WORD LogPaletteVersion = 0x300;
  // LOGPALETTE with its entries after the two leading words.
  std::vector<std::uint8_t> block(offsetof(LOGPALETTE, palPalEntry) +
                                  sizeof(PALETTEENTRY) * ColorTable.size());
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = LogPaletteVersion;
  log->palNumEntries = static_cast<WORD>(ColorTable.size());
  auto* entries = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
  for (std::size_t i = 0; i < ColorTable.size(); ++i) {
    entries[i] = PALETTEENTRY{ColorTable[i].Red, ColorTable[i].Green, ColorTable[i].Blue, 0};
  }
  // The leading :: reaches the Windows function; without it the name would mean this method.
  TPaletteItem item{checksum, ::CreatePalette(log), 1,
                    std::vector<TRGBQuad>(ColorTable.begin(), ColorTable.end())};
  Items_.push_back(std::move(item));
  return Items_.back().Palette;
}

// Clears the caller's handle even when it is unknown here, and deletes the palette with its last
// reference.
void TPaletteManager::DeletePalette(HPALETTE& Handle) {
  if (Handle == nullptr) return;
  const auto it = std::ranges::find(Items_, Handle, &TPaletteItem::Palette);
  Handle = nullptr;
  if (it == Items_.end()) return;
  if (--it->References == 0) {
    DeleteObject(it->Palette);
    Items_.erase(it);
  }
}

TPaletteManager& PaletteManager() {
  static TPaletteManager manager;
  return manager;
}

}  // namespace orv
