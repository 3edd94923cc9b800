#include <array>
#include <utility>

#include "platform/png/png.h"

namespace orv {
namespace {

constexpr std::pair<PngError, const char*> ErrorTexts[] = {
    {PngError::None, "The PNG image was read."},
    {PngError::NotPng, "The file is not a PNG image."},
    {PngError::Truncated, "The PNG image is cut short."},
    {PngError::BadCrc, "The PNG image is damaged: a chunk does not match its check value."},
    {PngError::BadChunk, "The PNG image holds a malformed or unknown critical chunk."},
    {PngError::BadHeader, "The PNG image's header is invalid."},
    {PngError::BadChunkOrder, "The PNG image's chunks are out of order."},
    {PngError::BadPalette, "The PNG image's palette is invalid or missing."},
    {PngError::BadTransparency, "The PNG image's transparency is invalid."},
    {PngError::NoImageData, "The PNG image holds no image data."},
    {PngError::TooLarge, "The PNG image is too large."},
    {PngError::BadCompression, "The PNG image's data cannot be decompressed."},
    {PngError::ShortImageData, "The PNG image's data ends early."},
    {PngError::BadFilter, "The PNG image names an unknown filter."},
    {PngError::OutOfMemory, "There is not enough memory for the PNG image."},
};

}  // namespace

const char* PngErrorText(PngError error) {
  for (const auto& [code, text] : ErrorTexts) {
    if (code == error) return text;
  }
  return "The PNG image cannot be read.";
}

}  // namespace orv
