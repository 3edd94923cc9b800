/*
 * Builds the stored forms of a bitmap by joining header block and pixels unchanged; the file form
 * puts 14 bytes in front.
 */
#include "platform/image/bmp.h"

namespace orv {

std::vector<std::uint8_t> WritePackedDIB(std::span<const std::uint8_t> BitmapInfo,
                                         std::span<const std::uint8_t> Pixels) {
  std::vector<std::uint8_t> out(BitmapInfo.begin(), BitmapInfo.end());
  out.insert(out.end(), Pixels.begin(), Pixels.end());
  return out;
}

std::vector<std::uint8_t> WriteBmpFile(std::span<const std::uint8_t> BitmapInfo,
                                       std::span<const std::uint8_t> Pixels) {
  // Pixels start after both headers: a 40-byte block without a table gives 14 + 40 = 54.
  const std::uint32_t offset = BmpFileHeaderSize + static_cast<std::uint32_t>(BitmapInfo.size());
  const std::uint32_t fileSize = offset + static_cast<std::uint32_t>(Pixels.size());
  std::vector<std::uint8_t> out;
  auto put = [&](std::uint32_t V, int Bytes) {
    // Low byte first, whatever the machine's order: 0x4D42 is written as 0x42, 0x4D.
    for (int i = 0; i < Bytes; ++i) out.push_back(static_cast<std::uint8_t>(V >> (8 * i)));
  };
  put(BmpFileType, 2);
  put(fileSize, 4);
  put(0, 2);
  put(0, 2);
  put(offset, 4);
  const std::vector<std::uint8_t> packed = WritePackedDIB(BitmapInfo, Pixels);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

}  // namespace orv
