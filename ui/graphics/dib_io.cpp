// The stored forms of a bitmap: packed data, bitmap files, Targa and PNG files, the clipboard.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/image/bmp.h"
#include "platform/image/image_errors.h"
#include "platform/image/tga.h"
#include "platform/os/byte_reader.h"
#include "platform/os/utf16.h"
#include "platform/png/png.h"
#include "ui/graphics/dib.h"

namespace orv {
namespace {

// Reads from the current position until a read returns nothing, so short reads are fine, but
// anything stored after the bitmap is consumed too.
std::vector<std::uint8_t> ReadRest(TStream& Stream) {
  std::vector<std::uint8_t> bytes;
  std::array<std::byte, 65536> chunk{};
  for (;;) {
    const std::size_t got = Stream.Read(chunk);
    if (got == 0) break;
    const auto* first = reinterpret_cast<const std::uint8_t*>(chunk.data());
    bytes.insert(bytes.end(), first, first + got);
  }
  return bytes;
}

void WriteAll(TStream& Stream, std::span<const std::uint8_t> Bytes) { Stream.Write(std::as_bytes(Bytes)); }

std::vector<std::uint8_t> ReadFile(const std::string& FileName) {
  const std::u16string wide = Utf8ToUtf16(FileName);
  // Other programs may read the file meanwhile, but the open fails if one already has it open for
  // writing.
  const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw EInOutError("Cannot open file \"" + FileName + "\"");
  std::vector<std::uint8_t> bytes;
  LARGE_INTEGER size{};
  // The size is checked against the limit before memory is set aside for it.
  bool ok = GetFileSizeEx(file, &size) != 0 && size.QuadPart <= ImageMaxBytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file counts as read and gives an empty result; a read that stops short counts as a
    // failure.
    ok = bytes.empty() ||
         (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) != 0 &&
          read == bytes.size());
  }
  // Closed before the throw, so the failure path does not leak the handle.
  CloseHandle(file);
  if (!ok) throw EInOutError("Cannot read file \"" + FileName + "\"");
  return bytes;
}

// Gives the extension with its dot, in capitals: "a.b.png" gives ".PNG". A dot before the last
// slash belongs to a folder, so "dir.v2/pic" gives an empty string.
std::string UpperExtension(const std::string& FileName) {
  const std::size_t dot = FileName.find_last_of('.');
  const std::size_t slash = FileName.find_last_of("\\/");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = FileName.substr(dot);
  std::ranges::transform(ext, ext.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext;
}

// Channel x alpha / 255 rounded: a picture with transparency drawn over black.
std::uint8_t OverBlack(std::uint8_t Channel, std::uint8_t Alpha) {
  // Adding 127 before the division rounds to the nearest: channel 200 at alpha 128 is (25600 +
  // 127) / 255 = 100.
  return static_cast<std::uint8_t>((Channel * Alpha + 127) / 255);
}

}  // namespace

// Decodes into a local image first, so an exception while reading leaves the present picture as it
// was.
void TDIB::ReadData(TStream& Stream) {
  TPixelImage pixels;
  ReadPackedDIB(ReadRest(Stream), pixels);
  ReplaceWithPixels(std::move(pixels));
}

void TDIB::WriteData(TStream& Stream) {
  // An empty bitmap writes no bytes at all, not even a header.
  if (Empty()) return;
  WriteAll(Stream,
           WritePackedDIB(Image_->BitmapInfo, std::span(GetPBits(), static_cast<std::size_t>(Size_))));
}

void TDIB::LoadFromStream(TStream& Stream) {
  TPixelImage pixels;
  // When the reader returns false the present image stays and no error is raised.
  if (ReadBmpFile(ReadRest(Stream), pixels)) ReplaceWithPixels(std::move(pixels));
}

void TDIB::SaveToStream(TStream& Stream) {
  if (Empty()) return;
  WriteAll(Stream, WriteBmpFile(Image_->BitmapInfo, std::span(GetPBits(), static_cast<std::size_t>(Size_))));
}

// The extension alone picks the reader; the content is not looked at. A name without one reaches
// LoadPictureFile, which throws.
void TDIB::LoadFromFile(const std::string& FileName) {
  const std::string ext = UpperExtension(FileName);
  if (ext == ".BMP") {
    TPixelImage pixels;
    if (ReadBmpFile(ReadFile(FileName), pixels)) ReplaceWithPixels(std::move(pixels));
  } else if (ext == ".PNG") {
    LoadPNGFile(FileName);
  } else if (ext == ".TGA") {
    LoadTGAFile(FileName);
  } else {
    LoadPictureFile(FileName);
  }
}

void TDIB::LoadPNGFile(const std::string& FileName) {
  TPngImage png;
  const PngError error = DecodePng(ReadFile(FileName), png);
  if (error != PngError::None) throw EInvalidGraphic(PngErrorText(error));
  // Just 8-bit RGBA files keep their alpha, as 32-bit pixels. Other kinds become 24-bit, with any
  // alpha flattened over black.
  const bool alpha = png.ColorType == PngColorRGBA && png.BitDepth == 8;
  TPixelImage image(png.Width, png.Height, alpha ? 32 : 24, PixelFormat888(), TColorTable{});
  const TPixelSurface s = image.Surface();
  for (int y = 0; y < png.Height; ++y) {
    const std::span<const std::uint8_t> row = png.Row(y);
    for (int x = 0; x < png.Width; ++x) {
      const std::uint8_t* p = &row[static_cast<std::size_t>(x) * PngBytesPerPixel];
      const std::uint8_t a = p[3];
      if (alpha) {
        std::uint8_t* d = s.PixelAddr32(x, y);
        // Stores colours already multiplied by alpha. The shift divides by 256, not 255: 200 at
        // alpha 128 gives 100, and 255 at alpha 255 gives 254. Channels keep their index, so the
        // decoded row must already be in the bitmap's channel order.
        for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((p[k] * a) >> 8);
        d[3] = a;
      } else {
        std::uint8_t* d = s.PixelAddr24(x, y);
        for (int k = 0; k < 3; ++k) d[k] = OverBlack(p[k], a);
      }
    }
  }
  ReplaceWithPixels(std::move(image));
  // Runs after the replacement because it converts whichever image is current.
  MakeMemoryImage();
}

void TDIB::LoadTGAFile(const std::string& FileName) {
  TPixelImage pixels;
  ReadTga(ReadFile(FileName), pixels);
  // FromPixels takes over the pixel buffer and hands back the shared empty image when there are no
  // pixels. Changed is called here because the image is set directly.
  SetImage(TDIBSharedImage::FromPixels(std::move(pixels)));
  Changed();
}

namespace {

// A picture that GDI draws for us: an icon or a metafile, sized in screen pixels.
class TGdiPicture final : public TGraphic {
 public:
  // The picture owns its handle. Each loader sets one of the two, and the other stays null.
  ~TGdiPicture() override {
    if (Icon_ != nullptr) DestroyIcon(Icon_);
    if (Metafile_ != nullptr) DeleteEnhMetaFile(Metafile_);
  }
  static std::unique_ptr<TGdiPicture> LoadIcon(const std::string& FileName);
  static std::unique_ptr<TGdiPicture> LoadEnhanced(const std::string& FileName);
  static std::unique_ptr<TGdiPicture> LoadPlaceable(const std::string& FileName);

  int Width() const override { return Width_; }
  int Height() const override { return Height_; }
  bool Empty() const override { return Icon_ == nullptr && Metafile_ == nullptr; }
  // Stretches the picture to Rect, whatever its own size is.
  void Draw(TCanvas& Canvas, const TRect& Rect) override {
    if (Icon_ != nullptr) {
      DrawIconEx(Canvas.Handle(), Rect.Left, Rect.Top, Icon_, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top,
                 0, nullptr, DI_NORMAL);
    } else if (Metafile_ != nullptr) {
      const RECT r{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
      PlayEnhMetaFile(Canvas.Handle(), Metafile_, &r);
    }
  }

 private:
  // Metafile frames are kept in hundredths of a millimetre.
  static int ScreenPixels(int Hundredths) {
    const HDC screen = ::GetDC(nullptr);
    const int perInch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // An inch is 2540 hundredths of a millimetre, so a frame 5080 wide at 96 pixels per inch gives
    // 192. The horizontal resolution serves for heights too.
    return MulDiv(Hundredths, perInch, 2540);
  }
  void TakeMetafile(HENHMETAFILE Metafile) {
    // Stored first, so the destructor frees the metafile from here on. The size comes from the
    // frame in its header, not from the caller.
    Metafile_ = Metafile;
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(Metafile, sizeof header, &header);
    Width_ = ScreenPixels(header.rclFrame.right - header.rclFrame.left);
    Height_ = ScreenPixels(header.rclFrame.bottom - header.rclFrame.top);
  }

  HICON Icon_ = nullptr;
  HENHMETAFILE Metafile_ = nullptr;
  int Width_ = 0;
  int Height_ = 0;
};

std::unique_ptr<TGdiPicture> TGdiPicture::LoadIcon(const std::string& FileName) {
  ReadFile(FileName);  // the file errors, as for every other picture
  const std::u16string wide = Utf8ToUtf16(FileName);
  auto picture = std::make_unique<TGdiPicture>();
  picture->Icon_ = static_cast<HICON>(
      LoadImageW(nullptr, reinterpret_cast<const wchar_t*>(wide.c_str()), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  if (picture->Icon_ == nullptr) throw EInvalidGraphic("Icon image is not valid");
  ICONINFO info{};
  // GetIconInfo makes new bitmaps that the caller must delete. If it fails, the size stays 0 by 0.
  if (GetIconInfo(picture->Icon_, &info) != 0) {
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof bitmap, &bitmap);
    picture->Width_ = bitmap.bmWidth;
    // An icon without a colour bitmap stacks two masks in one, so a mask of 32 by 64 means an icon
    // 32 high.
    picture->Height_ = info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2;
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  return picture;
}

std::unique_ptr<TGdiPicture> TGdiPicture::LoadEnhanced(const std::string& FileName) {
  const std::vector<std::uint8_t> bytes = ReadFile(FileName);
  // Windows makes its own copy of the bits, so the byte buffer may go when this method returns.
  const HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  if (metafile == nullptr) throw EInvalidGraphic("Metafile is not valid");
  auto picture = std::make_unique<TGdiPicture>();
  picture->TakeMetafile(metafile);
  return picture;
}

// A placeable metafile: a 22-byte header with the picture's bounds and units per inch before the
// records of an old-style metafile.
std::unique_ptr<TGdiPicture> TGdiPicture::LoadPlaceable(const std::string& FileName) {
  constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
  constexpr std::size_t kHeaderBytes = 22;
  const std::vector<std::uint8_t> bytes = ReadFile(FileName);
  ByteReader header(bytes);
  // The length test comes first, so the header reads below stay inside the file.
  if (header.Remaining() < kHeaderBytes || header.U32LE() != kPlaceableKey) {
    throw EInvalidGraphic("Metafile is not valid");
  }
  header.Skip(2);  // the handle, unused on disk
  // Bounds are signed 16-bit numbers: 0xFFFF on disk is -1, not 65535.
  const auto coordinate = [&header] { return static_cast<int>(static_cast<std::int16_t>(header.U16LE())); };
  // The reads must run in file order. Separate declarators guarantee that; arguments of one call
  // would not.
  const int left = coordinate(), top = coordinate(), right = coordinate(), bottom = coordinate();
  const int perInch = header.U16LE();
  // Zero units per inch would make the scaling below meaningless, and empty or reversed bounds
  // have no size.
  if (perInch == 0 || right <= left || bottom <= top) throw EInvalidGraphic("Metafile is not valid");
  // Converts file units to hundredths of a millimetre: a width of 2880 at 1440 per inch is two
  // inches, so 5080.
  METAFILEPICT mapping{MM_ANISOTROPIC, MulDiv(right - left, 2540, perInch),
                       MulDiv(bottom - top, 2540, perInch), nullptr};
  // The old-style records start right after the 22 header bytes, so both the pointer and the
  // length skip them.
  const HENHMETAFILE metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size() - kHeaderBytes),
                                                   bytes.data() + kHeaderBytes, nullptr, &mapping);
  if (metafile == nullptr) throw EInvalidGraphic("Metafile is not valid");
  auto picture = std::make_unique<TGdiPicture>();
  picture->TakeMetafile(metafile);
  return picture;
}

}  // namespace

// The pictures that are neither bitmaps, PNG nor Targa files: the device-independent bitmap files
// that this module registers, icons and metafiles. They come as a 24-bit copy, memory-only.
void TDIB::LoadPictureFile(const std::string& FileName) {
  const std::string ext = UpperExtension(FileName);
  if (ext == ".DIB") {
    TPixelImage pixels;
    // The file's pixels are used directly here, without the drawing step that icons and metafiles
    // go through.
    if (ReadBmpFile(ReadFile(FileName), pixels)) ReplaceWithPixels(std::move(pixels));
    MakeMemoryImage();
    return;
  }
  std::unique_ptr<TGdiPicture> picture;
  if (ext == ".ICO") {
    picture = TGdiPicture::LoadIcon(FileName);
  } else if (ext == ".EMF") {
    picture = TGdiPicture::LoadEnhanced(FileName);
  } else if (ext == ".WMF") {
    picture = TGdiPicture::LoadPlaceable(FileName);
  } else {
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  }
  // Drawing into a separate bitmap keeps the present image intact if a step throws. The result is
  // then shared by pointer, not copied again.
  TDIB copy;
  copy.AssignGraphic(*picture);
  copy.MakeMemoryImage();
  SetImage(copy.Image_);
  Changed();
}

// Size_ is worked out from Memory_, so Memory_ must be declared first in the class. A failed lock
// gives a stream of size 0 that reads and writes nothing.
TGlobalMemoryStream::TGlobalMemoryStream(HGLOBAL Handle)
    : Handle_(Handle),
      Memory_(static_cast<std::byte*>(GlobalLock(Handle))),
      Size_(Memory_ ? GlobalSize(Handle) : 0) {}

TGlobalMemoryStream::~TGlobalMemoryStream() {
  // Unlocks but does not free: the block stays with whoever passed the handle.
  if (Memory_ != nullptr) GlobalUnlock(Handle_);
}

std::size_t TGlobalMemoryStream::Read(std::span<std::byte> Buffer) {
  // Position_ never passes Size_, so the subtraction cannot wrap. With size 10, position 8 and a
  // buffer of 4, two bytes are read.
  const std::size_t count = std::min(Buffer.size(), Size_ - Position_);
  if (count > 0) std::memcpy(Buffer.data(), Memory_ + Position_, count);
  Position_ += count;
  return count;
}

// The block does not grow: bytes that do not fit are dropped, and the returned count shows how
// many were taken.
std::size_t TGlobalMemoryStream::Write(std::span<const std::byte> Buffer) {
  const std::size_t count = std::min(Buffer.size(), Size_ - Position_);
  if (count > 0) std::memcpy(Memory_ + Position_, Buffer.data(), count);
  Position_ += count;
  return count;
}

std::int64_t TGlobalMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t base = Origin == TSeekOrigin::soBeginning ? 0
                            : Origin == TSeekOrigin::soCurrent ? static_cast<std::int64_t>(Position_)
                                                               : static_cast<std::int64_t>(Size_);
  const std::int64_t target = base + Offset;
  // The end itself is a valid position. A target outside the block returns -1 and leaves the
  // position alone.
  if (target < 0 || target > static_cast<std::int64_t>(Size_)) return -1;
  Position_ = static_cast<std::size_t>(target);
  return target;
}

// The format and palette arguments are ignored; the data is read as a packed bitmap, which carries
// its own colour table.
void TDIB::LoadFromClipboardFormat(UINT, HANDLE Data, HPALETTE) {
  TGlobalMemoryStream stream(Data);
  ReadData(stream);
}

void TDIB::SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette) {
  Format = CF_DIB;
  Palette = nullptr;
  // Packed before the block is allocated, so an exception here leaves no handle behind.
  const std::vector<std::uint8_t> packed =
      Empty() ? std::vector<std::uint8_t>{}
              : WritePackedDIB(Image_->BitmapInfo, std::span(GetPBits(), static_cast<std::size_t>(Size_)));
  // Asks for at least one byte, because a movable block of size zero has no memory to lock. An
  // empty bitmap thus yields one zero byte.
  Data = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<std::size_t>(packed.size(), 1));
  if (Data == nullptr) throw std::bad_alloc();
  void* p = GlobalLock(Data);
  if (!packed.empty()) std::memcpy(p, packed.data(), packed.size());
  GlobalUnlock(Data);
}

}  // namespace orv
